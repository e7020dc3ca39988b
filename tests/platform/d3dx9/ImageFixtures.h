// Small PNG and JPEG files made at test time by libpng's and libjpeg-turbo's own writers (and,
// where a writer never lays a file out so, by moving its chunks or marker segments about), for
// the decoder table test. Each comes with the picture it was made from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace imagefixtures {

using Bytes = std::vector<unsigned char>;

// An 8-bit RGBA picture, rows from the top.
struct Picture {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<std::uint8_t> rgba;
};

// Smooth colour ramps with some flat areas and an alpha ramp: content a JPEG keeps closely.
Picture Ramps(unsigned width, unsigned height);

// ----- PNG (libpng's writer) -----

enum class PngKind {
    kRgba8,            // colour type 6, 8 bits
    kRgba8Interlaced,  // the same, Adam7
    kRgb16,            // colour type 2, 16 bits; samples (v << 8) | (255 - v)
    kGreyAlpha8,       // colour type 4: grey = red, alpha = alpha
    kGreyAlpha16,      // colour type 4, 16 bits
    kGrey2,            // colour type 0, 2 bits: grey = red >> 6
    kPalette4Trns,     // colour type 3, 4 bits, 16 entries, tRNS for the first 5
    kRgbTrns,          // colour type 2, 8 bits, tRNS naming one colour of the picture
};

// The file and the RGBA pixels it must decode to.
struct PngFixture {
    Bytes file;
    std::vector<std::uint8_t> expected;
    unsigned width = 0;
    unsigned height = 0;
};

PngFixture MakePng(PngKind kind, unsigned width, unsigned height);

// The file with its image data (its IDAT chunks joined) split again into chunks of the given
// sizes, in order; a size of 0 is an empty IDAT, and the last chunk takes what is left.
Bytes SplitImageData(const Bytes& png, const std::vector<std::size_t>& sizes);

// The file with the CRC of every chunk made right again (after a chunk's data was changed).
Bytes WithChunkCrcs(Bytes png);

// The lengths of the file's IDAT chunks, in order.
std::vector<std::size_t> ImageDataChunkSizes(const Bytes& png);

// ----- JPEG (libjpeg-turbo's writer) -----

struct JpegOptions {
    int quality = 90;
    bool progressive = false;  // jpeg_simple_progression
    int restartInterval = 0;   // MCUs between restart markers; 0 for none
    bool grey = false;         // one component, the picture's red
    bool fullChroma = false;   // 4:4:4 (otherwise libjpeg's default 4:2:0)
    enum class Ink { kNone, kCmyk, kYcck } ink = Ink::kNone;
};

Bytes MakeJpeg(const Picture& picture, const JpegOptions& options);

// The file with every run of consecutive DHT segments joined into one segment holding all of
// their tables (libjpeg writes each table in a segment of its own).
Bytes JoinHuffmanSegments(const Bytes& jpeg);

// The largest number of Huffman tables that one DHT segment of the file holds.
int MostTablesInOneHuffmanSegment(const Bytes& jpeg);

// How many restart markers (0xFFD0 to 0xFFD7) stand in the file's entropy-coded data.
int RestartMarkers(const Bytes& jpeg);

// Whether the file's frame is progressive (SOF2).
bool IsProgressive(const Bytes& jpeg);

}  // namespace imagefixtures
