// What the tools' command lines share: strict numbers, option values and the error tail.
#pragma once

#include <cstdio>

// Reads the whole of `text` as a finite number; refuses "", "1.5x", "nan" and overflow.
bool ParseNumber(const char* text, double* value);

// Reads a distance-field spread: a finite number above zero, the whole of `text`.
bool ParseSpread(const char* text, double* spread);

// The value of the option at argv[*index], stepping past it; nullptr (with "TOOL: NAME needs a
// value" on standard error) when the command line ends there.
const char* OptionValue(const char* tool, int argc, char** argv, int* index);

// Reports an argument that no option takes, with the usage, and gives the exit code for it.
int RefuseArgument(const char* tool, const char* argument, void (*printUsage)(std::FILE*));
