// Images decoded from files for textures: 8-bit RGBA pixels, rows from the top, and the box
// filter that makes each smaller mip level from the one above it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace d3dx9 {

struct RgbaImage {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<std::uint8_t> pixels;  // r, g, b, a per pixel
};

// The width and height an image file held in memory gives in its header, read without
// decoding. False for data that is not an image of a format DecodeImage takes, and for a
// header that claims more pixels than the data can hold: its size is then not to be believed.
bool ReadImageSize(const void* data, std::size_t size, unsigned* width, unsigned* height);

// Decodes an image file held in memory: BMP, JPEG, PNG, TGA, PNM or HDR. False for data that is
// not a complete image of one of these formats, including what ReadImageSize refuses, so a
// header that lies about its size costs no more than reading the header.
bool DecodeImage(const void* data, std::size_t size, RgbaImage* image);

// Scales to another size (only used when a caller asks for a size other than the file's).
RgbaImage Resize(const RgbaImage& image, unsigned width, unsigned height);

// The next mip level: half the size (at least 1) with every pixel the average of the 2 × 2
// (or, at an odd or unit size, 2 × 1 and 1 × 2) block above it, rounded to nearest.
RgbaImage BoxDownsample(const RgbaImage& image);

// Makes pixels of exactly the colour key (0xAARRGGBB) transparent black; 0 keys nothing.
void ApplyColorKey(RgbaImage* image, std::uint32_t colorKey);

}  // namespace d3dx9
