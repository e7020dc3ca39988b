/*
 * Encodes 8-bit grey or RGBA pixels as a PNG held in memory. stb_image_write streams the
 * compressed file in pieces through Append, which grows the vector passed to it as the context.
 */
#include "tools/imagegen/io/PngEncoder.h"

#include <stb_image_write.h>

namespace {

void Append(void* context, void* data, int size) {
    auto* file = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    file->insert(file->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> EncodePng(const uint8_t* pixels, int width, int height, int channels) {
    std::vector<uint8_t> file;
    // Rows are passed packed, width × channels bytes apart. A zero return from the writer means
    // failure, and any bytes already appended are dropped so that callers only ever see an empty
    // vector.
    if (pixels == nullptr || width < 1 || height < 1) return file;
    if (channels != 1 && channels != 4) return file;
    if (stbi_write_png_to_func(Append, &file, width, height, channels, pixels, width * channels) ==
        0) {
        file.clear();
    }
    return file;
}
