#include "platform/d3dx9/d3dx9_image.h"

#include <stb_image.h>
#include <stb_image_resize.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace d3dx9 {

namespace {

// The formats the decoder reads, told apart as it tells them apart. A TGA header has no
// signature and is tried last, so data that starts with none of the others' is a TGA or
// nothing; and no TGA starts with any of them (its second byte, the colour-map type, is 0 or 1).
enum class Format { Jpeg, Png, Gif, Bmp, Psd, Pic, Pnm, Hdr, Tga };

bool StartsWith(const std::uint8_t* data, std::size_t size, const char* signature) {
    const std::size_t length = std::strlen(signature);
    return size >= length && std::memcmp(data, signature, length) == 0;
}

Format Identify(const std::uint8_t* data, std::size_t size) {
    // A JPEG starts with its start-of-image marker, 0xD8, after one or more 0xFF bytes.
    std::size_t fill = 0;
    while (fill < size && data[fill] == 0xFF) ++fill;
    if (fill > 0 && fill < size && data[fill] == 0xD8) return Format::Jpeg;
    if (StartsWith(data, size, "\x89PNG\r\n\x1a\n")) return Format::Png;
    if (StartsWith(data, size, "GIF8")) return Format::Gif;
    if (StartsWith(data, size, "BM")) return Format::Bmp;
    if (StartsWith(data, size, "8BPS")) return Format::Psd;
    if (StartsWith(data, size, "\x53\x80\xF6\x34")) return Format::Pic;
    if (StartsWith(data, size, "P5") || StartsWith(data, size, "P6")) return Format::Pnm;
    if (StartsWith(data, size, "#?")) return Format::Hdr;
    return Format::Tga;
}

// Byte and little-endian numbers at an offset; 0 where the data has ended.
std::uint64_t Byte(const std::uint8_t* data, std::size_t size, std::size_t at) {
    return at < size ? data[at] : 0;
}

std::uint64_t Le16(const std::uint8_t* data, std::size_t size, std::size_t at) {
    return Byte(data, size, at) | Byte(data, size, at + 1) << 8;
}

std::uint64_t Le32(const std::uint8_t* data, std::size_t size, std::size_t at) {
    return Le16(data, size, at) | Le16(data, size, at + 2) << 16;
}

// What the header of a binary PNM (P5 or P6) gives: the signature, width, height and largest
// value, separated by white space and comments, then the one character that ends the largest
// value, after which the samples begin.
struct PnmHeader {
    std::size_t dataStart = 0;
    std::uint64_t maximum = 0;
    // Every number at most 2^24. stb_image 2.27 reads the numbers into an int without a
    // bound, which overflows; a larger size is refused anyway, and so is a largest value
    // above 65535.
    bool numbersInRange = true;
};

PnmHeader ReadPnmHeader(const std::uint8_t* data, std::size_t size) {
    PnmHeader header;
    std::size_t at = 2;
    const auto next = [&]() -> int { return at < size ? data[at++] : 0; };
    const auto isSpace = [](int c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    int c = next();
    std::uint64_t value = 0;
    for (int field = 0; field < 3; ++field) {
        for (;;) {
            while (at < size && isSpace(c)) c = next();
            if (at >= size || c != '#') break;
            while (at < size && c != '\n' && c != '\r') c = next();
        }
        value = 0;
        while (at < size && c >= '0' && c <= '9') {
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
            if (value > (std::uint64_t{1} << 24)) {
                header.numbersInRange = false;
                value = std::uint64_t{1} << 24;
            }
            c = next();
        }
    }
    header.maximum = value;
    header.dataStart = at;
    return header;
}

// Whether a JPEG's Huffman tables are sound for the decoder: every table has at most 256 codes,
// as a table of byte values must, and every table a scan decodes with was defined before it.
// stb_image 2.27 checks neither: it builds a table from its sixteen counts without checking
// their sum, writing past its arrays when they add up to more, and it searches a table that
// was never built past the end of its arrays. The marker segments are walked from the start of
// the image to its end as the decoder meets them: a 0xFF, any further 0xFF fill bytes, then
// the marker, with bytes between segments and the entropy-coded data of scans (where 0xFF 0x00
// stands for 0xFF and restart markers have no segment) stepped over. The tables of a
// define-Huffman-table segment are read one after the other while its length lasts, as the
// decoder reads them. A scan of a sequential frame decodes with the DC and AC tables of each
// of its components; one of a progressive frame with the DC tables when it is the first scan of
// the DC coefficients, with the AC tables when it codes AC coefficients, and with none when it
// refines the DC coefficients.
bool JpegHuffmanTablesSound(const std::uint8_t* data, std::size_t size) {
    bool defined[2][4] = {};  // DC, AC
    bool progressive = false;
    std::size_t at = 0;
    while (at < size) {
        if (data[at++] != 0xFF) continue;
        while (at < size && data[at] == 0xFF) ++at;
        if (at >= size) break;
        const std::uint8_t marker = data[at++];
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
        if (marker == 0xD9) break;  // end of image
        const std::size_t length =
            static_cast<std::size_t>(Byte(data, size, at) << 8 | Byte(data, size, at + 1));
        // A segment shorter than its own length field is refused by the decoder there.
        if (length < 2) break;
        if (marker == 0xC2) progressive = true;
        if (marker == 0xC4) {
            std::size_t table = at + 2;
            for (std::size_t left = length - 2; left > 0;) {
                const std::uint64_t kind = Byte(data, size, table) >> 4;
                const std::uint64_t id = Byte(data, size, table) & 15;
                std::size_t codes = 0;
                for (std::size_t i = 1; i <= 16; ++i) codes += Byte(data, size, table + i);
                if (codes > 256) return false;
                if (kind <= 1 && id <= 3) defined[kind][id] = true;
                if (17 + codes >= left) break;
                left -= 17 + codes;
                table += 17 + codes;
            }
        }
        if (marker == 0xDA) {
            const std::uint64_t components = Byte(data, size, at + 2);
            const std::size_t after = at + 3 + 2 * static_cast<std::size_t>(components);
            const std::uint64_t spectralStart = Byte(data, size, after);
            const std::uint64_t approximationHigh = Byte(data, size, after + 2) >> 4;
            const bool usesDc = !progressive || (spectralStart == 0 && approximationHigh == 0);
            const bool usesAc = !progressive || spectralStart != 0;
            for (std::uint64_t c = 0; c < components; ++c) {
                const std::uint64_t tables = Byte(data, size, at + 4 + 2 * c);
                const std::uint64_t dc = tables >> 4, ac = tables & 15;
                if (usesDc && dc <= 3 && !defined[0][dc]) return false;
                if (usesAc && ac <= 3 && !defined[1][ac]) return false;
            }
        }
        at += length;
    }
    return true;
}

// Whether a PNG's first image data chunk holds data. stb_image 2.27 allocates its buffer for
// the compressed data with the first chunk that brings some, and copies an empty first chunk
// to an offset from a null pointer, which C leaves undefined. An empty chunk carries nothing,
// and no encoder begins the image data with one. The chunks are walked by their lengths, as
// the decoder reads them, from after the signature to the first image data or the end.
bool PngFirstDataChunkHoldsData(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 8;
    while (at + 8 <= size) {
        const std::uint64_t length = Byte(data, size, at) << 24 | Byte(data, size, at + 1) << 16 |
                                     Byte(data, size, at + 2) << 8 | Byte(data, size, at + 3);
        const std::uint8_t* type = data + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0) return length > 0;
        if (std::memcmp(type, "IEND", 4) == 0 || length > size - at) break;
        at += 12 + static_cast<std::size_t>(length);
    }
    return true;
}

// Whether the decoder's reading of a Radiance HDR file's run-length scanlines comes to an end.
// stb_image 2.27 takes a count of 0 for a literal run as a run of nothing and reads it again
// for ever, as it does once the data has ended (where it reads zeros), so a file with such a
// count, or cut short inside its scanlines, would never finish decoding. The header's lines
// are read as the decoder reads them (the signature, lines up to an empty one, the size), then
// each scanline of a width the decoder codes in runs: a marker 2, 2 and the width, and four
// components of runs (a count above 128 and one value) and literal runs (a count and that many
// values) that fill the width. Whatever else the decoder refuses or reads as flat pixels, which
// come to an end.
bool HdrRunsEnd(const std::uint8_t* data, std::size_t size, std::uint64_t width,
                std::uint64_t height) {
    if (width < 8 || width >= 32768) return true;  // flat pixels
    std::size_t at = 0;
    const auto next = [&]() -> std::uint64_t { return at < size ? data[at++] : 0; };
    // One header line; whether the decoder takes it for a line with text (its first
    // character read and not 0).
    const auto line = [&]() {
        std::size_t length = 0;
        std::uint64_t c = next(), first = c;
        while (at < size && c != '\n') {
            if (++length == 1023) {
                while (at < size && next() != '\n') {
                }
                break;
            }
            c = next();
        }
        return length > 0 && first != 0;
    };
    line();
    while (line()) {
    }
    line();
    for (std::uint64_t row = 0; row < height; ++row) {
        const std::uint64_t c1 = next(), c2 = next(), high = next();
        if (c1 != 2 || c2 != 2 || (high & 0x80)) return true;
        if ((high << 8 | next()) != width) return true;
        for (int component = 0; component < 4; ++component) {
            for (std::uint64_t filled = 0; filled < width;) {
                std::uint64_t count = next();
                if (count > 128) {
                    count -= 128;
                    next();
                } else {
                    if (count == 0) return false;
                    at = std::min(size, at + static_cast<std::size_t>(count));
                }
                if (count > width - filled) return true;
                filled += count;
            }
        }
    }
    return true;
}

// The fewest bytes a complete file of the format holds a width x height picture in, from what
// each format must store for every pixel (or for every 8 x 8 block, or run). Decoding reads
// zeros, or leaves memory as it was, for whatever lies beyond the end of the data, so a header
// that claims a large picture in a small file would otherwise cost the whole picture's time
// and memory. 0 for a PNG, whose decoder refuses pixel data that falls short before it fills
// a picture, and for the formats that are not decoded at all.
std::uint64_t MinimumFileSize(Format format, const std::uint8_t* data, std::size_t size,
                              std::uint64_t width, std::uint64_t height) {
    const std::uint64_t pixels = width * height;
    switch (format) {
        case Format::Tga: {
            // The 18-byte header and the image ID (its length in byte 0), then, after any
            // colour map (not counted), pixels of the depth in byte 16: stored one after
            // another, or from image type 8 on in run-length packets of a count byte and at
            // least one pixel, which stand for at most 128 pixels.
            const std::uint64_t start = 18 + Byte(data, size, 0);
            const std::uint64_t pixelBytes = (Byte(data, size, 16) + 7) / 8;
            if (Byte(data, size, 2) >= 8) return start + (pixels + 127) / 128 * (1 + pixelBytes);
            return start + pixels * pixelBytes;
        }
        case Format::Bmp: {
            // Uncompressed rows (the decoder takes no other kind) of the depth the information
            // header gives, at offset 24 in the 12-byte old form and 28 in the others.
            const std::uint64_t infoSize = Le32(data, size, 14);
            const std::uint64_t depth =
                std::max<std::uint64_t>(1, Le16(data, size, infoSize == 12 ? 24 : 28));
            return 14 + infoSize + height * ((width * depth + 7) / 8);
        }
        case Format::Pnm: {
            // One sample per pixel (P5) or three (P6), of two bytes above a largest value of
            // 255, right after the header.
            const PnmHeader header = ReadPnmHeader(data, size);
            const std::uint64_t samples = data[1] == '6' ? 3 : 1;
            return header.dataStart + pixels * samples * (header.maximum > 255 ? 2 : 1);
        }
        case Format::Jpeg:
            // Every 8 x 8 block of a scan codes its DC coefficient in at least one bit, and a
            // scan has a block for each 32 x 32 pixels at least (a component sampled at a
            // quarter of the rate across and down).
            return pixels / (32 * 32 * 8);
        case Format::Hdr:
            // Four bytes per pixel, or per scanline and component runs of at most 127 values
            // from two bytes.
            return pixels / 16;
        case Format::Png:
        case Format::Gif:
        case Format::Psd:
        case Format::Pic:
            return 0;
    }
    return 0;
}

// A binary PNM's samples as RGBA; false when the decoder refuses them. stb_image 2.27 is not
// asked for four channels here: it would widen a 16-bit PNM's samples with its 8-bit converter
// and then read twice the bytes that made, past the end of its buffer. Nor are its 8-bit
// samples taken from a 16-bit file, which it makes of each sample's low byte (it keeps the
// file's big-endian samples as they lie in memory); the high byte, first in the file, is taken.
bool DecodePnm(const stbi_uc* data, int size, unsigned width, unsigned height, RgbaImage* image) {
    const bool wide = stbi_is_16_bit_from_memory(data, size) != 0;
    int w = 0, h = 0, channels = 0;
    void* decoded =
        wide ? static_cast<void*>(stbi_load_16_from_memory(data, size, &w, &h, &channels, 0))
             : static_cast<void*>(stbi_load_from_memory(data, size, &w, &h, &channels, 0));
    if (!decoded) return false;
    const bool ok = static_cast<unsigned>(w) == width && static_cast<unsigned>(h) == height &&
                    (channels == 1 || channels == 3);
    if (ok) {
        const std::size_t count = static_cast<std::size_t>(width) * height;
        const std::size_t sampleBytes = wide ? 2 : 1;
        const auto* samples = static_cast<const std::uint8_t*>(decoded);
        const std::size_t green = channels == 3 ? 1 : 0, blue = channels == 3 ? 2 : 0;
        image->width = width;
        image->height = height;
        image->pixels.resize(count * 4);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* in = samples + i * static_cast<std::size_t>(channels) * sampleBytes;
            std::uint8_t* out = &image->pixels[i * 4];
            out[0] = in[0];
            out[1] = in[green * sampleBytes];
            out[2] = in[blue * sampleBytes];
            out[3] = 255;
        }
    }
    stbi_image_free(decoded);
    return ok;
}

}  // namespace

bool ReadImageSize(const void* data, std::size_t size, unsigned* width, unsigned* height) {
    if (!data || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return false;
    const auto* bytes = static_cast<const stbi_uc*>(data);
    const Format format = Identify(bytes, size);
    // The image files of Direct3D's texture loader that the decoder reads: BMP, JPEG, PNG, TGA,
    // PNM and HDR. Its other formats are not taken; Photoshop files among them, whose colours
    // the decoder takes out of a white matte by a division that leaves the range of a byte for
    // a colour that was never matted.
    if (format == Format::Gif || format == Format::Psd || format == Format::Pic) return false;
    // Before the decoder reads any of it: reading the header may already go wrong.
    if (format == Format::Jpeg && !JpegHuffmanTablesSound(bytes, size)) return false;
    if (format == Format::Pnm && !ReadPnmHeader(bytes, size).numbersInRange) return false;
    if (format == Format::Png && !PngFirstDataChunkHoldsData(bytes, size)) return false;
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels)) return false;
    // Beyond the decoder's own limit of 2^24 across and down.
    if (w <= 0 || h <= 0 || w > (1 << 24) || h > (1 << 24)) return false;
    if (size < MinimumFileSize(format, bytes, size, static_cast<std::uint64_t>(w),
                               static_cast<std::uint64_t>(h)))
        return false;
    if (format == Format::Hdr &&
        !HdrRunsEnd(bytes, size, static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h)))
        return false;
    *width = static_cast<unsigned>(w);
    *height = static_cast<unsigned>(h);
    return true;
}

bool DecodeImage(const void* data, std::size_t size, RgbaImage* image) {
    unsigned headerWidth = 0, headerHeight = 0;
    if (!ReadImageSize(data, size, &headerWidth, &headerHeight)) return false;
    const auto* bytes = static_cast<const stbi_uc*>(data);
    if (Identify(bytes, size) == Format::Pnm)
        return DecodePnm(bytes, static_cast<int>(size), headerWidth, headerHeight, image);
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 4);
    if (!pixels) return false;
    // The size checked before decoding is the size decoded.
    const bool sameSize = static_cast<unsigned>(width) == headerWidth &&
                          static_cast<unsigned>(height) == headerHeight;
    if (sameSize) {
        image->width = headerWidth;
        image->height = headerHeight;
        image->pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    }
    stbi_image_free(pixels);
    return sameSize;
}

RgbaImage Resize(const RgbaImage& image, unsigned width, unsigned height) {
    RgbaImage out;
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    stbir_resize_uint8(image.pixels.data(), static_cast<int>(image.width),
                       static_cast<int>(image.height), 0, out.pixels.data(),
                       static_cast<int>(width), static_cast<int>(height), 0, 4);
    return out;
}

RgbaImage BoxDownsample(const RgbaImage& image) {
    RgbaImage out;
    out.width = image.width > 1 ? image.width / 2 : 1;
    out.height = image.height > 1 ? image.height / 2 : 1;
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    const unsigned sx = image.width > 1 ? 2 : 1;
    const unsigned sy = image.height > 1 ? 2 : 1;
    for (unsigned y = 0; y < out.height; ++y) {
        for (unsigned x = 0; x < out.width; ++x) {
            for (unsigned c = 0; c < 4; ++c) {
                unsigned sum = 0;
                for (unsigned j = 0; j < sy; ++j)
                    for (unsigned i = 0; i < sx; ++i)
                        sum += image.pixels[((static_cast<std::size_t>(y) * sy + j) * image.width +
                                             x * sx + i) *
                                                4 +
                                            c];
                const unsigned n = sx * sy;
                out.pixels[(static_cast<std::size_t>(y) * out.width + x) * 4 + c] =
                    static_cast<std::uint8_t>((sum + n / 2) / n);
            }
        }
    }
    return out;
}

void ApplyColorKey(RgbaImage* image, std::uint32_t colorKey) {
    if (colorKey == 0) return;
    const std::uint8_t key[4] = {
        static_cast<std::uint8_t>(colorKey >> 16), static_cast<std::uint8_t>(colorKey >> 8),
        static_cast<std::uint8_t>(colorKey), static_cast<std::uint8_t>(colorKey >> 24)};
    for (std::size_t i = 0; i + 3 < image->pixels.size(); i += 4) {
        std::uint8_t* p = &image->pixels[i];
        if (p[0] == key[0] && p[1] == key[1] && p[2] == key[2] && p[3] == key[3])
            p[0] = p[1] = p[2] = p[3] = 0;
    }
}

}  // namespace d3dx9
