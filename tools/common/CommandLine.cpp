/*
 * Holds the strict parsing and error helpers the tools' command lines share. Numbers must fill the
 * whole argument, option values are taken by stepping the caller's index, and unknown arguments
 * get the usage and exit code 2.
 */
#include "tools/common/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

bool ParseNumber(const char* text, double* value) {
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // end == text refuses empty or non-numeric text, and *end refuses trailing characters.
    // isfinite refuses "inf" and "nan", and errno catches overflow.
    if (end == text || *end != '\0' || errno != 0 || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

bool ParseSpread(const char* text, double* spread) {
    double v = 0.0;
    // Zero and negative spreads are refused.
    if (!ParseNumber(text, &v) || !(v > 0.0)) return false;
    *spread = v;
    return true;
}

const char* OptionValue(const char* tool, int argc, char** argv, int* index) {
    if (*index + 1 >= argc) {
        std::fprintf(stderr, "%s: %s needs a value\n", tool, argv[*index]);
        return nullptr;
    }
    // The index is left on the value, so the caller's loop increment steps past it.
    return argv[++*index];
}

int RefuseArgument(const char* tool, const char* argument, void (*printUsage)(std::FILE*)) {
    std::fprintf(stderr, "%s: unknown argument '%s'\n", tool, argument);
    printUsage(stderr);
    return 2;
}
