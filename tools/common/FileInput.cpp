/*
 * Reads a file into memory in 64 KiB chunks, stopping once it would pass a byte limit. A failed
 * read or an oversized file leaves *bytes empty and a message naming the path in *error.
 */
#include "tools/common/FileInput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool ReadWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>* bytes,
                   std::string* error) {
    // Cleared first so that no earlier contents survive, even on failure.
    bytes->clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    uint8_t chunk[65536];
    bool tooLarge = false;
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        // Checked before appending, so *bytes never exceeds limit; a file of exactly limit bytes
        // is accepted.
        if (bytes->size() + got > limit) {
            tooLarge = true;
            break;
        }
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    const bool failed = std::ferror(file) != 0;
    // errno is saved before fclose, which may change it.
    const int readErrno = errno;
    std::fclose(file);
    if (failed || tooLarge) {
        *error = failed ? path + ": cannot read: " + std::strerror(readErrno)
                        : path + ": larger than " + std::to_string(limit) + " bytes";
        // No partial contents are returned on failure.
        bytes->clear();
        return false;
    }
    return true;
}
