// Reading whole input files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads the whole file at `path` into *bytes. Returns false with a message naming the file in
// *error when it cannot be opened or read, or holds more than `limit` bytes.
bool ReadWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>* bytes,
                   std::string* error);
