/*
 * Inflates gzip data chunk by chunk into a growing string and checks the size bound after each
 * chunk, so output stops soon after it passes the limit. When one member ends and input remains,
 * the stream is reset and the next member is inflated onto the same text.
 */
#include "tools/imagegen/svg/Gunzip.h"

#include <zlib.h>

GunzipResult Gunzip(const std::string& packed, size_t limit, std::string* text,
                    std::string* error) {
    text->clear();
    z_stream stream{};
    // 16 + the largest window: a gzip header and trailer around deflate data.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        *error = "cannot start zlib";
        return GunzipResult::kCorrupt;
    }
    // The cast is needed only because next_in is declared non-const; inflate reads the input
    // through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    char chunk[65536];
    GunzipResult result = GunzipResult::kDone;
    while (true) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        const int status = inflate(&stream, Z_NO_FLUSH);
        text->append(chunk, sizeof chunk - stream.avail_out);
        // The check comes after the append, so on kTooLarge the text may hold up to one chunk
        // (65536 bytes) more than limit.
        if (text->size() > limit) {
            result = GunzipResult::kTooLarge;
            break;
        }
        if (status == Z_STREAM_END) {
            // Further members follow when input remains.
            if (stream.avail_in == 0) break;
            // inflateReset keeps the gzip window setting from inflateInit2, so the next member is
            // read as gzip too.
            inflateReset(&stream);
            continue;
        }
        if (status != Z_OK) {
            *error = stream.msg != nullptr ? stream.msg : "damaged data";
            result = GunzipResult::kCorrupt;
            break;
        }
        // All input is used up but the chunk was not filled, so inflate is waiting for bytes that
        // the data does not have. A full chunk instead loops again, because more output may still
        // be pending.
        if (stream.avail_in == 0 && stream.avail_out != 0) {
            *error = "the data ends early";
            result = GunzipResult::kCorrupt;
            break;
        }
    }
    // Runs on every path once init has succeeded, so zlib's state is always freed.
    inflateEnd(&stream);
    return result;
}
