// libFuzzer target over the TGA reader, ImageTGA::Load, reading from a memory stream. Any input
// must load without a sanitizer report, close its stream (a stream left open is a leak), and
// give exactly the image that reading one channel byte at a time gives: the header's size,
// and every pixel from the file's bytes in order, a byte the file does not hold leaving its
// channel as the last byte read for it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "image/ByteToUnit.h"
#include "image/ImageTGA.h"

namespace {

// The reader's array follows the header's claim, not the file: a header of a few bytes may
// rightly ask for up to 2^28 pixels. Claims beyond this many pixels are left out, so that runs
// spend their time in the reader rather than in filling memory.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 16;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

bool SameBits(const FloatColor& a, const FloatColor& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int width = 0, height = 0;
    if (size >= 18) {
        width = data[12] | data[13] << 8;
        height = data[14] | data[15] << 8;
        if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxPixels)
            return -1;
    }
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    Check(file != nullptr);

    ImageTGA image;
    Check(image.Create(2, 3));  // what the image held before is given back by Load
    const bool loaded = image.Load(file);
    Check(loaded == (size >= 18));
    if (!loaded) {
        Check(image.m_pixels == nullptr && image.m_width == 0 && image.m_height == 0);
        return 0;
    }
    Check(image.m_width == width && image.m_height == height);

    unsigned char c[4] = {0, 0, 0, 0};
    std::size_t at = 18;
    for (int i = 0; i < height; ++i) {
        for (int x = 0; x < width; ++x) {
            for (unsigned char& channel : c)
                if (at < size) channel = data[at++];
            const FloatColor want{c[2] * kByteToUnit, c[1] * kByteToUnit, c[0] * kByteToUnit,
                                  c[3] * kByteToUnit};
            Check(SameBits(image.m_pixels[static_cast<std::size_t>(height - 1 - i) * width + x],
                           want));
        }
    }
    return 0;
}
