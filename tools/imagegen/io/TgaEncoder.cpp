/*
 * Writes and reads the single TGA form the tool uses: an 18-byte header, then uncompressed pixels
 * in blue, green, red, alpha order with the bottom row first. The encoder flips rows from
 * top-first to bottom-first and reorders the channels. The decoder accepts only that header and
 * the exact matching length, then undoes both steps.
 */
#include "tools/imagegen/io/TgaEncoder.h"

#include <cstddef>

std::vector<uint8_t> EncodeTga32(const std::vector<Rgba8>& pixels, int width, int height) {
    std::vector<uint8_t> file;
    // The header stores each size in two little-endian bytes, so 65535 is the largest size it can
    // hold.
    if (width < 1 || width > 65535 || height < 1 || height > 65535) return file;
    // The product is taken in size_t, so even 65535 × 65535 does not overflow int.
    if (pixels.size() != static_cast<size_t>(width) * height) return file;
    file.assign(kTgaHeaderSize, 0);
    file[2] = 2;  // uncompressed true-colour
    file[12] = static_cast<uint8_t>(width & 0xFF);
    file[13] = static_cast<uint8_t>(width >> 8);
    file[14] = static_cast<uint8_t>(height & 0xFF);
    file[15] = static_cast<uint8_t>(height >> 8);
    file[16] = 32;
    file[17] = 8;  // 8 alpha bits; bits 4 and 5 clear: rows run from the bottom, left to right
    file.reserve(kTgaHeaderSize + pixels.size() * 4);
    // Image row height − 1 is written first. For a height of 64, the first pixels in the file are
    // image row 63.
    for (int row = height - 1; row >= 0; --row) {
        for (int x = 0; x < width; ++x) {
            const Rgba8& p = pixels[static_cast<size_t>(row) * width + x];
            file.push_back(p.b);
            file.push_back(p.g);
            file.push_back(p.r);
            file.push_back(p.a);
        }
    }
    return file;
}

bool DecodeTga32(const std::vector<uint8_t>& file, std::vector<Rgba8>* pixels, int* width,
                 int* height) {
    if (file.size() < static_cast<size_t>(kTgaHeaderSize)) return false;
    // Little-endian: the bytes 0x00, 0x01 give a width of 256.
    const int w = file[12] | file[13] << 8;
    const int h = file[14] | file[15] << 8;
    // A zero ID length and colour-map type mean the pixels follow the header directly. Bits 4 and
    // 5 of byte 17 give the origin, and any origin other than bottom-left is refused.
    const bool form =
        file[0] == 0 && file[1] == 0 && file[2] == 2 && file[16] == 32 && (file[17] & 0x30) == 0;
    // Requiring the exact length refuses truncated files and also any bytes after the pixels.
    if (!form || w < 1 || h < 1 || file.size() != kTgaHeaderSize + static_cast<size_t>(w) * h * 4) {
        return false;
    }
    pixels->resize(static_cast<size_t>(w) * h);
    const uint8_t* p = file.data() + kTgaHeaderSize;
    for (int row = h - 1; row >= 0; --row) {
        for (int x = 0; x < w; ++x, p += 4) {
            (*pixels)[static_cast<size_t>(row) * w + x] = {p[2], p[1], p[0], p[3]};
        }
    }
    *width = w;
    *height = h;
    return true;
}
