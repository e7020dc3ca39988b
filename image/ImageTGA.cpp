#include "image/ImageTGA.h"

#include <algorithm>
#include <cstddef>

#include "image/ByteToUnit.h"

namespace {

constexpr std::size_t kHeaderSize = 18;
constexpr std::size_t kWidthOffset = 12;
constexpr std::size_t kHeightOffset = 14;

// Pixels taken from the file by one read.
constexpr std::size_t kBlockPixels = 4096;

int ReadLittleEndian16(const unsigned char* bytes) {
    return bytes[0] | (bytes[1] << 8);
}

// The pixel of the channel bytes blue, green, red, alpha.
FloatColor FromChannels(const unsigned char* c) {
    return FloatColor{c[2] * kByteToUnit, c[1] * kByteToUnit, c[0] * kByteToUnit,
                      c[3] * kByteToUnit};
}

}  // namespace

bool ImageTGA::Load(std::FILE* file) {
    if (file == nullptr) {
        Release();
        return false;
    }

    unsigned char header[kHeaderSize];
    if (std::fread(header, kHeaderSize, 1, file) != 1) {
        // Without a complete header the size of the image is unknown.
        Release();
        std::fclose(file);
        return false;
    }
    const int width = ReadLittleEndian16(header + kWidthOffset);
    const int height = ReadLittleEndian16(header + kHeightOffset);
    // Every pixel is written below, from the file or, once it has ended, with the colour it
    // ended on, so the array is not filled beforehand.
    if (!Allocate(width, height)) {
        std::fclose(file);
        return false;
    }

    // The result is that of one read per channel byte, in file order blue, green, red, alpha,
    // where a byte the file does not deliver leaves its channel as it was: a short file repeats
    // the last value of each channel (0 for one never read), and once a read has failed none
    // is tried again. The bytes are taken in blocks of whole pixels, never beyond the pixel
    // data; the first block that comes back short is where the file ended, and every pixel
    // after it is the same colour, which is filled in without reading.
    const std::size_t columns = static_cast<std::size_t>(width);
    if (columns == 0 || height == 0) {
        // No pixels, so nothing is read.
        std::fclose(file);
        return true;
    }
    unsigned char c[4] = {0, 0, 0, 0};
    unsigned char block[kBlockPixels * 4];
    for (int i = 0; i < height; ++i) {
        // File row i is image row height - 1 - i.
        FloatColor* row = m_pixels + static_cast<std::size_t>(height - 1 - i) * columns;
        for (std::size_t x = 0; x < columns;) {
            const std::size_t wanted = std::min(kBlockPixels, columns - x);
            const std::size_t got = std::fread(block, 1, wanted * 4, file);
            const std::size_t whole = got / 4;
            for (std::size_t k = 0; k < whole; ++k) row[x + k] = FromChannels(block + k * 4);
            x += whole;
            if (whole > 0) std::copy(block + (whole - 1) * 4, block + whole * 4, c);
            if (got == wanted * 4) continue;

            // The file ended: the bytes of a last partial pixel go to their channels, which
            // otherwise keep the values of the last whole pixel read.
            std::copy(block + whole * 4, block + got, c);
            const FloatColor rest = FromChannels(c);
            std::fill(row + x, row + columns, rest);
            // The image rows above this one come from the file rows after it.
            std::fill(m_pixels, row, rest);
            std::fclose(file);
            return true;
        }
    }
    std::fclose(file);
    return true;
}
