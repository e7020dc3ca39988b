// Unpacking gzip data (as in .svgz files) with a bound on what it unpacks to.
#pragma once

#include <cstddef>
#include <string>

enum class GunzipResult { kDone, kTooLarge, kCorrupt };

// Unpacks every gzip member of `packed` into *text. Stops with kTooLarge as soon as more than
// `limit` bytes come out, so that a small file cannot fill the memory; kCorrupt says why in
// *error.
GunzipResult Gunzip(const std::string& packed, size_t limit, std::string* text, std::string* error);
