/*
 * Builds image files for tests and takes them apart again. `MakePng` turns the synthetic `Ramps`
 * picture into a PNG of a chosen kind and also records the RGBA a decoder should produce from it.
 * `MakeJpeg` encodes a picture with libjpeg under `JpegOptions`. The remaining functions rewrite
 * or inspect those files: PNG work goes through `ForEachChunk`, `AppendChunk` and `Crc32`, and
 * JPEG work through `WalkJpeg`'s segment and entropy callbacks. Both writers catch library faults
 * with setjmp, so their frames hold only plain structs and raw pointers, and every buffer they
 * need is built by their callers.
 */
#include "ImageFixtures.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace imagefixtures {

namespace {

// Pixels are row-major at four bytes each, and `c` picks R, G, B or A as 0 to 3; nothing here
// checks the bounds.
std::uint8_t Channel(const Picture& picture, unsigned x, unsigned y, unsigned c) {
    return picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4 + c];
}

// ----- PNG -----

void PngAppend(png_structp png, png_bytep data, std::size_t size) {
    // libpng write callback: the io pointer is the `Bytes` handed to `png_set_write_fn`, and each
    // block libpng emits is appended to it.
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// The output is an in-memory vector, so there is nothing to flush.
void PngNoFlush(png_structp) {}

// The writer's faults jump back here; no object with a destructor lives in this frame.
bool WritePng(Bytes* out, unsigned width, unsigned height, int bitDepth, int colorType,
              bool interlaced, const png_color* palette, int paletteSize, const png_byte* trnsAlpha,
              int trnsCount, const png_color_16* trnsColour, png_bytep* rows) {
    // With null error callbacks libpng uses its default handlers, which longjmp to `png_jmpbuf` on
    // a fault.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // `setjmp` returns nonzero when a libpng fault jumps back. That path frees the structs and
    // reports failure.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, PngAppend, PngNoFlush);
    png_set_IHDR(png, info, width, height, bitDepth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette) png_set_PLTE(png, info, palette, paletteSize);
    // Palette images use `trnsAlpha` as per-index alpha, with `trnsCount` entries. RGB images use
    // `trnsColour` as a colour key.
    if (trnsAlpha || trnsColour) png_set_tRNS(png, info, trnsAlpha, trnsCount, trnsColour);
    png_write_info(png, info);
    // `rows` must hold `height` pointers, each to a row of the packed size for the bit depth and
    // colour type.
    png_write_image(png, rows);  // all passes of an interlaced image
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The reflected CRC-32 with polynomial 0xEDB88320, which is the one PNG uses. `0u - (crc & 1u)` is
// all ones only when the low bit is set, so the polynomial is XORed in without a branch. The
// inversions at entry and exit let a previous result be passed back in to continue.
std::uint32_t Crc32(const unsigned char* data, std::size_t size, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Big-endian 32-bit read; the caller keeps `at + 3` inside `b`.
std::uint32_t Be32(const Bytes& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
           std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

void PutBe32(Bytes& b, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(static_cast<unsigned char>(value >> shift));
}

// A chunk is length, four-byte type, data, then a CRC over type and data, hence `size + 4`. The
// type's offset is kept rather than a pointer because the inserts may reallocate `out`.
void AppendChunk(Bytes& out, const char* type, const unsigned char* data, std::size_t size) {
    PutBe32(out, static_cast<std::uint32_t>(size));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    PutBe32(out, Crc32(&out[typeAt], size + 4));
}

// Calls chunk(type, data offset, length) for each chunk after the signature.
void ForEachChunk(const Bytes& png,
                  const std::function<void(const std::string&, std::size_t, std::size_t)>& chunk) {
    // Starts after the 8-byte signature and stops when fewer than 12 bytes remain, the size of an
    // empty chunk. The data offset handed on is `at + 8`, and the length is taken as stored.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = Be32(png, at);
        chunk(std::string(png.begin() + at + 4, png.begin() + at + 8), at + 8, length);
        at += 12 + length;
    }
}

// ----- JPEG -----

struct JpegWriterErrors {
    // `manager` must be the first member: libjpeg passes back a pointer to it in `info->err`, and
    // `JpegWriterFault` casts that pointer to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces libjpeg's `error_exit`, which would otherwise end the process, with a jump back into
// `WriteJpeg`.
[[noreturn]] void JpegWriterFault(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegWriterErrors*>(info->err)->jump, 1);
}

// The writer's faults jump back here; no object with a destructor lives in this frame.
bool WriteJpeg(const Picture& picture, const JpegOptions& options, JSAMPROW* rows,
               unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct info;
    JpegWriterErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegWriterFault;
    // The jump target is set before `jpeg_create_compress`, so a fault anywhere after it returns
    // false.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // `jpeg_mem_dest` allocates `*buffer` itself and sets `*size` when compression finishes.
    // `MakeJpeg` frees the buffer with `std::free`.
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = picture.width;
    info.image_height = picture.height;
    // `grey` wins over `ink`. `MakeJpeg` chooses the component count in the same order, and the
    // two must agree.
    if (options.grey) {
        info.input_components = 1;
        info.in_color_space = JCS_GRAYSCALE;
    } else if (options.ink != JpegOptions::Ink::kNone) {
        info.input_components = 4;
        info.in_color_space = JCS_CMYK;
    } else {
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
    }
    // `jpeg_set_defaults` derives its choices from `in_color_space`, so the colour space must be
    // set first. CMYK input stays CMYK unless YCCK is asked for.
    jpeg_set_defaults(&info);
    if (options.ink == JpegOptions::Ink::kYcck) jpeg_set_colorspace(&info, JCS_YCCK);
    // TRUE limits the quantization tables to baseline values.
    jpeg_set_quality(&info, options.quality, TRUE);
    // Setting component 0 to 1×1 sampling puts the chroma at the same resolution as luma, with no
    // subsampling.
    if (options.fullChroma) {
        info.comp_info[0].h_samp_factor = 1;
        info.comp_info[0].v_samp_factor = 1;
    }
    if (options.progressive) jpeg_simple_progression(&info);
    // The interval counts MCUs, and 0 writes no restart markers.
    info.restart_interval = static_cast<unsigned>(options.restartInterval);
    jpeg_start_compress(&info, TRUE);
    // Writes every row in one call. `rows` holds `picture.height` pointers, each with `width ×
    // input_components` samples.
    jpeg_write_scanlines(&info, rows, picture.height);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

unsigned Be16(const Bytes& b, std::size_t at) {
    return static_cast<unsigned>(b[at] << 8 | b[at + 1]);
}

// Walks a JPEG from its start-of-image marker: segment(marker, offset of the 0xFF, length of
// the whole segment with its marker) for each marker segment, and entropy(offset, length) for
// the entropy-coded data after each scan header, which runs to the next marker that is neither
// a stuffed 0xFF 0x00 nor a restart marker. Stops after the end-of-image marker.
void WalkJpeg(const Bytes& jpeg,
              const std::function<void(unsigned, std::size_t, std::size_t)>& segment,
              const std::function<void(std::size_t, std::size_t)>& entropy) {
    // Starts at 2 to skip the start-of-image marker. The walk ends at the first segment boundary
    // that does not begin with 0xFF.
    std::size_t at = 2;
    while (at + 1 < jpeg.size() && jpeg[at] == 0xFF) {
        const unsigned marker = jpeg[at + 1];
        // End-of-image has no length field, so its segment is just the two marker bytes.
        if (marker == 0xD9) {
            segment(marker, at, 2);
            return;
        }
        // The stored length counts itself but not the marker. For example, a stored 67 gives a
        // 69-byte segment.
        const std::size_t length = 2 + Be16(jpeg, at + 2);
        segment(marker, at, length);
        at += length;
        // Only a start-of-scan segment (0xDA) is followed by entropy-coded data.
        if (marker != 0xDA) continue;
        std::size_t end = at;
        // Stuffed 0xFF 0x00 pairs and RST0–RST7 markers stay inside the entropy span, so
        // `RestartMarkers` finds them there.
        while (end + 1 < jpeg.size() && !(jpeg[end] == 0xFF && jpeg[end + 1] != 0x00 &&
                                          !(jpeg[end + 1] >= 0xD0 && jpeg[end + 1] <= 0xD7)))
            ++end;
        entropy(at, end - at);
        at = end;
    }
}

}  // namespace

// The top-left 6×4 block is the constant (10, 20, 30, 255). Elsewhere red rises with x, green with
// y, blue cycles through 128–159, and alpha rises along the diagonal; at width 16, x = 8 gives red
// 136. The divisions need width and height of at least 2.
Picture Ramps(unsigned width, unsigned height) {
    Picture picture{width, height, {}};
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            if (x < 6 && y < 4) {
                picture.rgba.insert(picture.rgba.end(), {10, 20, 30, 255});
                continue;
            }
            picture.rgba.push_back(static_cast<std::uint8_t>(x * 255 / (width - 1)));
            picture.rgba.push_back(static_cast<std::uint8_t>(y * 255 / (height - 1)));
            picture.rgba.push_back(static_cast<std::uint8_t>(128 + (x + y) % 32));
            picture.rgba.push_back(static_cast<std::uint8_t>((x + y) * 255 / (width + height - 2)));
        }
    }
    return picture;
}

// `expected` is the RGBA a decoder should give for each pixel of the written file, so it follows
// each kind's reduction of the picture, not the picture itself.
PngFixture MakePng(PngKind kind, unsigned width, unsigned height) {
    const Picture picture = Ramps(width, height);
    PngFixture fixture;
    fixture.width = width;
    fixture.height = height;
    // `rowBytes` is the packed row size. For example, 2-bit grey at width 10 gives (20 + 7) / 8 =
    // 3 bytes.
    int bitDepth = 8, colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    std::size_t rowBytes = 0;
    std::vector<png_color> palette;
    std::vector<png_byte> trnsAlpha;
    png_color_16 trnsColour{};
    bool colourKey = false;
    switch (kind) {
        case PngKind::kRgba8:
        case PngKind::kRgba8Interlaced:
            rowBytes = width * 4;
            break;
        case PngKind::kRgb16:
            bitDepth = 16, colorType = PNG_COLOR_TYPE_RGB, rowBytes = width * 6;
            break;
        case PngKind::kGreyAlpha8:
            colorType = PNG_COLOR_TYPE_GRAY_ALPHA, rowBytes = width * 2;
            break;
        case PngKind::kGreyAlpha16:
            bitDepth = 16, colorType = PNG_COLOR_TYPE_GRAY_ALPHA, rowBytes = width * 4;
            break;
        case PngKind::kGrey2:
            bitDepth = 2, colorType = PNG_COLOR_TYPE_GRAY, rowBytes = (width * 2 + 7) / 8;
            break;
        case PngKind::kPalette4Trns:
            bitDepth = 4, colorType = PNG_COLOR_TYPE_PALETTE, rowBytes = (width * 4 + 7) / 8;
            for (int i = 0; i < 16; ++i)
                palette.push_back({static_cast<png_byte>(i * 17),
                                   static_cast<png_byte>(255 - i * 17),
                                   static_cast<png_byte>((i * 53) & 255)});
            trnsAlpha = {0, 50, 100, 150, 200};
            break;
        case PngKind::kRgbTrns:
            colorType = PNG_COLOR_TYPE_RGB, rowBytes = width * 3, colourKey = true;
            // The key is pixel (0, 0), inside Ramps' constant block (10, 20, 30). Blue is at least
            // 128 everywhere else, so exactly those 24 pixels match.
            trnsColour.red = Channel(picture, 0, 0, 0);
            trnsColour.green = Channel(picture, 0, 0, 1);
            trnsColour.blue = Channel(picture, 0, 0, 2);
            break;
    }
    // Rows start zeroed because the packed kinds OR their bits into place.
    std::vector<std::vector<png_byte>> rows(height, std::vector<png_byte>(rowBytes, 0));
    for (unsigned y = 0; y < height; ++y) {
        png_byte* row = rows[y].data();
        for (unsigned x = 0; x < width; ++x) {
            const std::uint8_t r = Channel(picture, x, y, 0), g = Channel(picture, x, y, 1),
                               b = Channel(picture, x, y, 2), a = Channel(picture, x, y, 3);
            // 16-bit samples: the 8-bit value in the high byte, something else in the low one.
            const auto wide = [](png_byte* at, std::uint8_t v) {
                at[0] = v;
                at[1] = static_cast<png_byte>(255 - v);
            };
            // By default a pixel is expected to decode as its own RGB, fully opaque; each kind
            // below overrides what it changes.
            std::uint8_t out[4] = {r, g, b, 255};
            switch (kind) {
                case PngKind::kRgba8:
                case PngKind::kRgba8Interlaced:
                    // The picture's own RGBA bytes are written unchanged.
                    std::memcpy(row + x * 4, &picture.rgba[(y * width + x) * 4], 4);
                    out[3] = a;
                    break;
                case PngKind::kRgb16:
                    wide(row + x * 6, r), wide(row + x * 6 + 2, g), wide(row + x * 6 + 4, b);
                    break;
                case PngKind::kGreyAlpha8:
                    row[x * 2] = r, row[x * 2 + 1] = a;
                    out[1] = out[2] = r, out[3] = a;
                    break;
                case PngKind::kGreyAlpha16:
                    wide(row + x * 4, r), wide(row + x * 4 + 2, a);
                    out[1] = out[2] = r, out[3] = a;
                    break;
                case PngKind::kGrey2: {
                    // Keeps red's top two bits, packed most significant first. It decodes to v ×
                    // 85; for example, red 200 gives v = 3, which decodes to 255.
                    const unsigned v = r >> 6;
                    row[x / 4] |= static_cast<png_byte>(v << (6 - 2 * (x % 4)));
                    out[0] = out[1] = out[2] = static_cast<std::uint8_t>(v * 85);
                    break;
                }
                case PngKind::kPalette4Trns: {
                    // Indices repeat every 16 along a diagonal pattern. Two pixels share a byte,
                    // with even x in the high nibble.
                    const unsigned index = (x + 3 * y) % 16;
                    row[x / 2] |= static_cast<png_byte>(index << (x % 2 ? 0 : 4));
                    out[0] = palette[index].red, out[1] = palette[index].green,
                    out[2] = palette[index].blue;
                    out[3] = index < trnsAlpha.size() ? trnsAlpha[index] : 255;
                    break;
                }
                case PngKind::kRgbTrns:
                    row[x * 3] = r, row[x * 3 + 1] = g, row[x * 3 + 2] = b;
                    // Only an exact match with the key decodes as transparent.
                    out[3] = r == trnsColour.red && g == trnsColour.green && b == trnsColour.blue
                                 ? 0
                                 : 255;
                    break;
            }
            fixture.expected.insert(fixture.expected.end(), out, out + 4);
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    // A failed write leaves `file` empty while `expected` stays filled.
    if (!WritePng(&fixture.file, width, height, bitDepth, colorType,
                  kind == PngKind::kRgba8Interlaced, palette.empty() ? nullptr : palette.data(),
                  static_cast<int>(palette.size()), trnsAlpha.empty() ? nullptr : trnsAlpha.data(),
                  static_cast<int>(trnsAlpha.size()), colourKey ? &trnsColour : nullptr,
                  pointers.data()))
        fixture.file.clear();
    return fixture;
}

// Gathers the data of every IDAT chunk, then rebuilds the file. Other chunks are copied with fresh
// CRCs, and at the first IDAT all the data is written as chunks of the given sizes. The last size
// is ignored and takes the remainder, so 1000 bytes with sizes {100, 0, 5} give chunks of 100, 0
// and 900. Empty `sizes` writes no IDAT, and the sizes before the last must not add up to more
// than the data.
Bytes SplitImageData(const Bytes& png, const std::vector<std::size_t>& sizes) {
    Bytes data;
    ForEachChunk(png, [&](const std::string& type, std::size_t at, std::size_t length) {
        if (type == "IDAT") data.insert(data.end(), png.begin() + at, png.begin() + at + length);
    });
    Bytes out(png.begin(), png.begin() + 8);
    bool written = false;
    ForEachChunk(png, [&](const std::string& type, std::size_t at, std::size_t length) {
        if (type != "IDAT") {
            AppendChunk(out, type.c_str(), png.data() + at, length);
            return;
        }
        if (written) return;
        written = true;
        std::size_t from = 0;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const std::size_t take = i + 1 == sizes.size() ? data.size() - from : sizes[i];
            AppendChunk(out, "IDAT", data.data() + from, take);
            from += take;
        }
    });
    return out;
}

// Rewrites each chunk's CRC in place to match its current type and data. The loop stops at a chunk
// whose length runs past the end, leaving the rest untouched.
Bytes WithChunkCrcs(Bytes png) {
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = Be32(png, at);
        if (at + 12 + length > png.size()) break;
        const std::uint32_t crc = Crc32(&png[at + 4], length + 4);
        for (int i = 0; i < 4; ++i)
            png[at + 8 + length + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
    return png;
}

// IDAT lengths in file order.
std::vector<std::size_t> ImageDataChunkSizes(const Bytes& png) {
    std::vector<std::size_t> sizes;
    ForEachChunk(png, [&](const std::string& type, std::size_t, std::size_t length) {
        if (type == "IDAT") sizes.push_back(length);
    });
    return sizes;
}

Bytes MakeJpeg(const Picture& picture, const JpegOptions& options) {
    // The same precedence as `WriteJpeg`: `grey` first, then `ink`.
    const unsigned components = options.grey ? 1 : options.ink != JpegOptions::Ink::kNone ? 4 : 3;
    std::vector<std::vector<JSAMPLE>> rows(picture.height);
    std::vector<JSAMPROW> pointers;
    for (unsigned y = 0; y < picture.height; ++y) {
        for (unsigned x = 0; x < picture.width; ++x) {
            const std::uint8_t r = Channel(picture, x, y, 0), g = Channel(picture, x, y, 1),
                               b = Channel(picture, x, y, 2);
            if (components == 1) rows[y].push_back(r);
            if (components == 3) rows[y].insert(rows[y].end(), {r, g, b});
            // CMYK samples are 255 minus each RGB channel, with black always 0.
            if (components == 4)
                rows[y].insert(rows[y].end(),
                               {static_cast<JSAMPLE>(255 - r), static_cast<JSAMPLE>(255 - g),
                                static_cast<JSAMPLE>(255 - b), 0});
        }
        pointers.push_back(rows[y].data());
    }
    // A null buffer and zero size let `jpeg_mem_dest` allocate. `std::free` runs on both paths and
    // accepts null.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    Bytes file;
    if (WriteJpeg(picture, options, pointers.data(), &buffer, &size))
        file.assign(buffer, buffer + size);
    std::free(buffer);
    return file;
}

// Each run of consecutive DHT segments becomes one DHT segment holding all their tables; `at + 4`
// skips the marker and length. The new segment is written when the next other segment arrives.
// Entropy data is copied unchanged, and nothing after end-of-image is kept.
Bytes JoinHuffmanSegments(const Bytes& jpeg) {
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    Bytes tables;
    const auto flush = [&]() {
        if (tables.empty()) return;
        const std::size_t length = tables.size() + 2;
        out.insert(out.end(), {0xFF, 0xC4, static_cast<unsigned char>(length >> 8),
                               static_cast<unsigned char>(length)});
        out.insert(out.end(), tables.begin(), tables.end());
        tables.clear();
    };
    WalkJpeg(
        jpeg,
        [&](unsigned marker, std::size_t at, std::size_t length) {
            if (marker == 0xC4) {
                tables.insert(tables.end(), jpeg.begin() + at + 4, jpeg.begin() + at + length);
                return;
            }
            flush();
            out.insert(out.end(), jpeg.begin() + at, jpeg.begin() + at + length);
        },
        [&](std::size_t at, std::size_t length) {
            out.insert(out.end(), jpeg.begin() + at, jpeg.begin() + at + length);
        });
    return out;
}

int MostTablesInOneHuffmanSegment(const Bytes& jpeg) {
    int most = 0;
    WalkJpeg(
        jpeg,
        [&](unsigned marker, std::size_t at, std::size_t length) {
            if (marker != 0xC4) return;
            int count = 0;
            // Each table is one class/id byte, 16 code counts and then the codes. For example,
            // counts summing to 12 make a 29-byte table.
            for (std::size_t table = at + 4; table < at + length; ++count) {
                std::size_t codes = 0;
                for (std::size_t i = 1; i <= 16; ++i) codes += jpeg[table + i];
                table += 17 + codes;
            }
            if (count > most) most = count;
        },
        [](std::size_t, std::size_t) {});
    return most;
}

// Counts RST0–RST7 markers inside the entropy-coded spans, where `WalkJpeg` leaves them.
int RestartMarkers(const Bytes& jpeg) {
    int count = 0;
    WalkJpeg(
        jpeg, [](unsigned, std::size_t, std::size_t) {},
        [&](std::size_t at, std::size_t length) {
            for (std::size_t i = at; i + 1 < at + length; ++i)
                if (jpeg[i] == 0xFF && jpeg[i + 1] >= 0xD0 && jpeg[i + 1] <= 0xD7) ++count;
        });
    return count;
}

bool IsProgressive(const Bytes& jpeg) {
    bool progressive = false;
    WalkJpeg(
        jpeg,
        [&](unsigned marker, std::size_t, std::size_t) {
            // 0xC2 is the start-of-frame marker for progressive DCT.
            if (marker == 0xC2) progressive = true;
        },
        [](std::size_t, std::size_t) {});
    return progressive;
}

}  // namespace imagefixtures
