#include "platform/d3dx9/d3dx9_image.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on
#include <png.h>
#include <stb_image.h>
#include <stb_image_resize.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>

// The guards below that stand in front of stb_image were each written against a fault of one
// version of it, stb_image 2.27 (Debian 12's libstb-dev). cmake/StbImageVersion.cmake reads
// the version from the stb_image.h the build finds, stops the configuration when it is another
// one, and hands the version it found to this file, which refuses to compile without it; a new
// version means reviewing each guard (the header comment of that file tells what to look at).
#if !defined(DF_STB_IMAGE_VERSION) || DF_STB_IMAGE_VERSION != 227
#error "the guards in front of stb_image are written for 2.27: cmake/StbImageVersion.cmake"
#endif

namespace d3dx9 {

namespace {

// The formats, told apart by their signatures as stb_image tells them apart. PNG and JPEG data
// goes to libpng and libjpeg, GIF, Photoshop and PIC data is refused, and only the rest reaches
// stb_image, which then takes it for nothing but the format named here: a TGA header has no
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

// The fewest bytes a complete file of one of the stb formats holds a width x height picture
// in, from what each format must store for every pixel (or run). stb_image reads zeros, or
// leaves memory as it was, for whatever lies beyond the end of the data, so a header that
// claims a large picture in a small file would otherwise cost the whole picture's time and
// memory. (libpng and libjpeg refuse data that ends before the picture is filled, having
// decoded only what the data holds.)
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
        case Format::Hdr:
            // Four bytes per pixel, or per scanline and component runs of at most 127 values
            // from two bytes.
            return pixels / 16;
        default:
            return 0;
    }
}

// Pixels stb_image allocated, given back to it however the scope is left.
struct StbFree {
    void operator()(void* pixels) const { stbi_image_free(pixels); }
};
using StbPixels = std::unique_ptr<void, StbFree>;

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
    const StbPixels owner(decoded);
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
    return ok;
}

// Sizes a decoder's output: width x height RGBA pixels, left as the memory was (the decoder
// writes every byte). False when the memory cannot be had.
bool AllocatePixels(unsigned width, unsigned height, RgbaImage* image) noexcept {
    try {
        image->pixels.resize(static_cast<std::size_t>(width) * height * 4);
    } catch (const std::bad_alloc&) {
        return false;
    }
    image->width = width;
    image->height = height;
    return true;
}

// What the libraries' readers share: the header's size against the caller's limits, and
// whether the pixels are wanted at all (image null: the header alone).
struct Request {
    const std::uint8_t* data;
    std::size_t size;
    unsigned maxWidth;
    unsigned maxHeight;
    RgbaImage* image;
    unsigned* width;
    unsigned* height;
};

// ----- JPEG through libjpeg-turbo -----
//
// libjpeg reports a fault by calling error_exit, which must not return; ours jumps back to
// ReadJpeg, which destroys the decompressor (freeing all the memory libjpeg took) and reports
// the data invalid. Warnings are taken as faults as well: libjpeg warns where the data is
// corrupt or ends early (a premature end of the data or the file, a bad Huffman code, bytes
// where a marker should be, a progression out of order) and then goes on decoding made-up
// pixels, for the whole picture a header claims; its authors leave it to the application to
// treat warnings as fatal where that matters, and a texture of made-up pixels is a fault.
// Nothing libjpeg would print is printed.

struct JpegErrors {
    jpeg_error_mgr manager;  // first, so that the decompressor's err pointer is this too
    std::jmp_buf jump;
};

// More scans than this in one file are refused. Every scan of a progressive JPEG may pass over
// every block of the picture, whatever few bytes it takes, so the count bounds the work a
// file may ask for; encoders write about ten.
constexpr int kMaxJpegScans = 256;

[[noreturn]] void JpegFault(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void JpegMessage(j_common_ptr info, int level) {
    if (level < 0) JpegFault(info);  // a warning; higher levels are traces
}

void JpegSilence(j_common_ptr) {}

void JpegProgress(j_common_ptr info) {
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxJpegScans)
        JpegFault(info);
}

// No object with a destructor lives in this frame: libjpeg's faults leave it by longjmp.
DecodeResult ReadJpeg(const Request& request) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    jpeg_progress_mgr progress{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegFault;
    errors.manager.emit_message = JpegMessage;
    errors.manager.output_message = JpegSilence;
    progress.progress_monitor = JpegProgress;
    if (setjmp(errors.jump)) {
        const bool outOfMemory = errors.manager.msg_code == JERR_OUT_OF_MEMORY;
        jpeg_destroy_decompress(&info);
        return outOfMemory ? DecodeResult::kOutOfMemory : DecodeResult::kInvalidData;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    jpeg_mem_src(&info, request.data, static_cast<unsigned long>(request.size));
    jpeg_read_header(&info, TRUE);
    // libjpeg-turbo turns grey, YCbCr and RGB into RGBA. CMYK and YCCK (Adobe's four-channel
    // JPEGs) it leaves as they are, and its word for a four-channel file's inverted or plain
    // ink is a guess; they are refused, as is any other number of components.
    if (info.jpeg_color_space != JCS_GRAYSCALE && info.jpeg_color_space != JCS_YCbCr &&
        info.jpeg_color_space != JCS_RGB) {
        jpeg_destroy_decompress(&info);
        return DecodeResult::kInvalidData;
    }
    *request.width = info.image_width;
    *request.height = info.image_height;
    if (info.image_width > request.maxWidth || info.image_height > request.maxHeight) {
        jpeg_destroy_decompress(&info);
        return DecodeResult::kTooLarge;
    }
    if (!request.image) {
        jpeg_destroy_decompress(&info);
        return DecodeResult::kDecoded;
    }
    info.out_color_space = JCS_EXT_RGBA;  // alpha 255
    jpeg_start_decompress(&info);
    if (info.output_width != info.image_width || info.output_height != info.image_height ||
        info.output_components != 4) {
        jpeg_destroy_decompress(&info);
        return DecodeResult::kInvalidData;
    }
    if (!AllocatePixels(info.output_width, info.output_height, request.image)) {
        jpeg_destroy_decompress(&info);
        return DecodeResult::kOutOfMemory;
    }
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = request.image->pixels.data() + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    // Reads on to the end-of-image marker: a file cut short after its last scan is refused too.
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return DecodeResult::kDecoded;
}

// ----- PNG through libpng -----
//
// libpng reports a fault through the error function, which must not return; ours jumps back
// to ReadPng through libpng's own jump buffer, and ReadPng destroys the reader and reports the
// data invalid. Warnings (about ancillary chunks, which libpng skips) are not printed. The
// reader serves libpng from memory and ends with a fault where the data ends.

struct PngSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};

[[noreturn]] void PngFault(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep out, std::size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->size - source->at) png_error(png, "the file ends early");
    std::memcpy(out, source->data + source->at, length);
    source->at += length;
}

// No object with a destructor lives in this frame: libpng's faults leave it by longjmp.
DecodeResult ReadPng(const Request& request) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFault, PngWarning);
    if (!png) return DecodeResult::kOutOfMemory;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return DecodeResult::kOutOfMemory;
    }
    PngSource source{request.data, request.size, 0};
    png_set_read_fn(png, &source, PngRead);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return DecodeResult::kInvalidData;
    }
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    *request.width = width;
    *request.height = height;
    if (width > request.maxWidth || height > request.maxHeight) {
        png_destroy_read_struct(&png, &info, nullptr);
        return DecodeResult::kTooLarge;
    }
    if (!request.image) {
        png_destroy_read_struct(&png, &info, nullptr);
        return DecodeResult::kDecoded;
    }
    // Every kind of pixel to 8-bit RGBA: palettes to their colours, grey below 8 bits scaled up,
    // a transparency chunk to alpha (palette entries past the chunk's end stay opaque), 16-bit
    // samples to their high byte (as a 16-bit PNM's are), grey to all three colours, and an
    // opaque alpha where the file has none. No gamma or colour profile is applied: the samples
    // are taken as stored, as stb_image took them.
    const int colorType = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4 ||
        png_get_bit_depth(png, info) != 8 || png_get_channels(png, info) != 4)
        png_error(png, "not RGBA after the transformations");
    if (!AllocatePixels(width, height, request.image)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return DecodeResult::kOutOfMemory;
    }
    // An interlaced image is read in seven passes over all its rows, each pass setting only its
    // own pixels of a row; together they set every pixel once.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, request.image->pixels.data() + y * stride, nullptr);
    // Reads on to the IEND chunk: a file cut short after its image data is refused too.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return DecodeResult::kDecoded;
}

// ----- TGA, BMP, PNM and HDR through stb_image -----

// The header's size, behind the guards; false for what they or stb_image refuse.
bool ReadStbSize(Format format, const std::uint8_t* bytes, std::size_t size, unsigned* width,
                 unsigned* height) {
    if (size > static_cast<std::size_t>(INT_MAX)) return false;
    // Before the decoder reads any of it: reading the header may already go wrong.
    if (format == Format::Pnm && !ReadPnmHeader(bytes, size).numbersInRange) return false;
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

// The pixels of a file whose header ReadStbSize believed at width x height.
bool DecodeStb(Format format, const std::uint8_t* bytes, std::size_t size, unsigned width,
               unsigned height, RgbaImage* image) {
    if (format == Format::Pnm)
        return DecodePnm(bytes, static_cast<int>(size), width, height, image);
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels) return false;
    const StbPixels owner(pixels);
    // The size checked before decoding is the size decoded.
    const bool sameSize = static_cast<unsigned>(w) == width && static_cast<unsigned>(h) == height;
    if (sameSize) {
        image->width = width;
        image->height = height;
        image->pixels.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    }
    return sameSize;
}

DecodeResult Decode(const Request& request) {
    if (!request.data || request.size == 0) return DecodeResult::kInvalidData;
    const Format format = Identify(request.data, request.size);
    switch (format) {
        case Format::Png:
            return ReadPng(request);
        case Format::Jpeg:
            return ReadJpeg(request);
        // The image files of Direct3D's texture loader are BMP, JPEG, PNG, TGA, PNM and HDR,
        // among others no library here reads. The other formats stb_image reads are not taken;
        // Photoshop files among them, whose colours stb_image takes out of a white matte by a
        // division that leaves the range of a byte for a colour that was never matted.
        case Format::Gif:
        case Format::Psd:
        case Format::Pic:
            return DecodeResult::kInvalidData;
        default:
            break;
    }
    if (!ReadStbSize(format, request.data, request.size, request.width, request.height))
        return DecodeResult::kInvalidData;
    if (*request.width > request.maxWidth || *request.height > request.maxHeight)
        return DecodeResult::kTooLarge;
    if (!request.image) return DecodeResult::kDecoded;
    try {
        if (!DecodeStb(format, request.data, request.size, *request.width, *request.height,
                       request.image))
            return DecodeResult::kInvalidData;
    } catch (const std::bad_alloc&) {
        return DecodeResult::kOutOfMemory;
    }
    return DecodeResult::kDecoded;
}

}  // namespace

bool ReadImageSize(const void* data, std::size_t size, unsigned* width, unsigned* height) {
    unsigned w = 0, h = 0;
    const Request request{
        static_cast<const std::uint8_t*>(data), size, UINT_MAX, UINT_MAX, nullptr, &w, &h};
    if (Decode(request) != DecodeResult::kDecoded) return false;
    *width = w;
    *height = h;
    return true;
}

DecodeResult DecodeImage(const void* data, std::size_t size, unsigned maxWidth, unsigned maxHeight,
                         RgbaImage* image) {
    unsigned width = 0, height = 0;
    RgbaImage decoded;
    const Request request{static_cast<const std::uint8_t*>(data),
                          size,
                          maxWidth,
                          maxHeight,
                          &decoded,
                          &width,
                          &height};
    const DecodeResult result = Decode(request);
    *image = result == DecodeResult::kDecoded ? std::move(decoded) : RgbaImage{};
    return result;
}

bool DecodeImage(const void* data, std::size_t size, RgbaImage* image) {
    return DecodeImage(data, size, UINT_MAX, UINT_MAX, image) == DecodeResult::kDecoded;
}

RgbaImage Resize(const RgbaImage& image, unsigned width, unsigned height) {
    RgbaImage out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    std::fill(out.pixels.begin(), out.pixels.end(), std::uint8_t{0});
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
