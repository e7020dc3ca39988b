// Images decoded from files for textures: 8-bit RGBA pixels, rows from the top, and the box
// filter that makes each smaller mip level from the one above it.
//
// PNG files are decoded by libpng and JPEG files by libjpeg-turbo, the distribution's
// maintained libraries; TGA, BMP, binary PNM and Radiance HDR files, which no library of ours
// reads, by stb_image, behind guards against the faults of the version the build checks for
// (cmake/StbImageVersion.cmake).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>

namespace d3dx9 {

// The bytes of an image's pixels: an array whose resize leaves new bytes as the allocation
// gives them. A decoder writes every byte of the pixels it allocates, so a fill beforehand
// would be a second pass over them and, for a header that claims more than its data holds,
// would touch all the memory the header claims before the data runs out; allocated but
// untouched, that memory costs nothing. (A vector with an allocator that leaves elements
// unset would still walk over each of them in an unoptimised build.)
class PixelBytes {
public:
    using value_type = std::uint8_t;
    using size_type = std::size_t;
    using iterator = std::uint8_t*;
    using const_iterator = const std::uint8_t*;

    PixelBytes() = default;
    PixelBytes(std::initializer_list<std::uint8_t> bytes) { assign(bytes.begin(), bytes.end()); }
    PixelBytes(const PixelBytes& other) { assign(other.begin(), other.end()); }
    PixelBytes(PixelBytes&& other) noexcept = default;
    PixelBytes& operator=(const PixelBytes& other) {
        if (this != &other) assign(other.begin(), other.end());
        return *this;
    }
    PixelBytes& operator=(PixelBytes&& other) noexcept = default;

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::uint8_t* data() { return m_bytes.get(); }
    const std::uint8_t* data() const { return m_bytes.get(); }
    iterator begin() { return data(); }
    iterator end() { return data() + m_size; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + m_size; }
    std::uint8_t& operator[](std::size_t i) { return m_bytes[i]; }
    const std::uint8_t& operator[](std::size_t i) const { return m_bytes[i]; }

    // Keeps the first min(size(), count) bytes; the bytes after them are not set. Throws
    // std::bad_alloc when the memory cannot be had, leaving the array as it was.
    void resize(std::size_t count) {
        if (count == m_size) return;
        std::unique_ptr<std::uint8_t[]> bytes(count ? new std::uint8_t[count] : nullptr);
        if (count && m_size) std::memcpy(bytes.get(), m_bytes.get(), std::min(count, m_size));
        m_bytes = std::move(bytes);
        m_size = count;
    }
    template <typename It>
    void assign(It first, It last) {
        PixelBytes copy;
        copy.resize(static_cast<std::size_t>(std::distance(first, last)));
        std::copy(first, last, copy.begin());
        *this = std::move(copy);
    }
    void clear() {
        m_bytes.reset();
        m_size = 0;
    }

    friend bool operator==(const PixelBytes& a, const PixelBytes& b) {
        return a.m_size == b.m_size && std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator!=(const PixelBytes& a, const PixelBytes& b) { return !(a == b); }

private:
    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::size_t m_size = 0;
};

struct RgbaImage {
    unsigned width = 0;
    unsigned height = 0;
    PixelBytes pixels;  // r, g, b, a per pixel
};

// How decoding a file ended.
enum class DecodeResult {
    kDecoded,
    // Not a complete image of a format the decoder takes: unknown or refused formats (GIF,
    // Photoshop, PIC; CMYK and YCCK JPEGs), malformed or truncated data, a header claiming
    // more pixels than the data holds.
    kInvalidData,
    // The header's width or height is over the limit the caller gave; nothing was decoded.
    kTooLarge,
    // The pixel array could not be allocated.
    kOutOfMemory,
};

// The width and height an image file held in memory gives in its header, read without
// decoding the pixels. False for data that is not an image of a format DecodeImage takes, and
// for a header that the guards of the stb formats find claiming more pixels than the data can
// hold. A PNG's or JPEG's header claiming more is only found out by decoding.
bool ReadImageSize(const void* data, std::size_t size, unsigned* width, unsigned* height);

// Decodes an image file held in memory: BMP, JPEG, PNG, TGA, PNM or HDR. The header is read
// once: a width over maxWidth or a height over maxHeight ends there with kTooLarge, before any
// pixel is decoded. A PNG or JPEG file cut short anywhere before its end (its IEND chunk, its
// end-of-image marker) is kInvalidData, as is every fault libpng or libjpeg finds and every
// warning libjpeg gives about corrupt data; TGA, BMP, PNM and HDR files are refused as far as
// the guards in front of stb_image and stb_image itself find them wrong or short. On anything
// but kDecoded the image is left empty.
DecodeResult DecodeImage(const void* data, std::size_t size, unsigned maxWidth, unsigned maxHeight,
                         RgbaImage* image);

// The same without a limit: true when the image decoded.
bool DecodeImage(const void* data, std::size_t size, RgbaImage* image);

// Scales to another size (only used when a caller asks for a size other than the file's).
RgbaImage Resize(const RgbaImage& image, unsigned width, unsigned height);

// The next mip level: half the size (at least 1) with every pixel the average of the 2 × 2
// (or, at an odd or unit size, 2 × 1 and 1 × 2) block above it, rounded to nearest.
RgbaImage BoxDownsample(const RgbaImage& image);

// Makes pixels of exactly the colour key (0xAARRGGBB) transparent black; 0 keys nothing.
void ApplyColorKey(RgbaImage* image, std::uint32_t colorKey);

}  // namespace d3dx9
