/*
 * Writes a palette picture as a single LZW-compressed GIF image. WriteHeader emits the fixed
 * blocks and starts the encoder, WriteRows feeds it rows, and WriteTrailer flushes it and closes
 * the file. Compressed bytes collect in the encoder until Drain hands them to Put, and a nonzero
 * status from Put ends the running call.
 */
#include "imagelib/codecs/gif_writer.h"

#include <algorithm>

int32_t GifWriter::WriteHeader() {
    if (bits_ != 8 || width_ <= 0 || height_ <= 0 || width_ > 0xFFFF || height_ > 0xFFFF) return kWriteFailed;
    int tableBits = 1;
    while ((1 << tableBits) < colorCount_ && tableBits < 8) ++tableBits;
    // GIF has no LZW code size of 1, so a two-colour table still gets 2 while mask_ keeps a single
    // bit.
    const int codeSize = std::max(tableBits, 2);
    mask_ = static_cast<uint8_t>((1 << tableBits) - 1);

    uint8_t head[13] = {'G', 'I', 'F', '8', '7', 'a'};
    head[6] = static_cast<uint8_t>(width_);
    head[7] = static_cast<uint8_t>(width_ >> 8);
    head[8] = static_cast<uint8_t>(height_);
    head[9] = static_cast<uint8_t>(height_ >> 8);
    // Five colours give tableBits 3 and the byte 0x80 | 0x20 | 0x02 = 0xA2: eight entries, of
    // which the last three stay black.
    head[10] = static_cast<uint8_t>(0x80 | (tableBits - 1) << 4 | (tableBits - 1));
    if (int32_t status = Put(head, sizeof head)) return status;

    uint8_t table[256 * 3] = {};
    const int entries = 1 << tableBits;
    for (int i = 0; i < entries && i < colorCount_; ++i) {
        table[i * 3] = colors_[i].red;
        table[i * 3 + 1] = colors_[i].green;
        table[i * 3 + 2] = colors_[i].blue;
    }
    if (int32_t status = Put(table, static_cast<size_t>(entries) * 3)) return status;

    uint8_t descriptor[11] = {','};
    descriptor[5] = static_cast<uint8_t>(width_);
    descriptor[6] = static_cast<uint8_t>(width_ >> 8);
    descriptor[7] = static_cast<uint8_t>(height_);
    descriptor[8] = static_cast<uint8_t>(height_ >> 8);
    descriptor[10] = static_cast<uint8_t>(codeSize);
    if (int32_t status = Put(descriptor, sizeof descriptor)) return status;
    encoder_.Start(codeSize);
    return Drain();
}

int32_t GifWriter::WriteRows(int n) {
    for (int i = 0; i < n && rowsWritten_ < height_; ++i) {
        encoder_.Add(SourceRow(rowsWritten_), width_, mask_);
        ++rowsWritten_;
        if (int32_t status = Drain()) return status;
    }
    return 0;
}

int32_t GifWriter::WriteTrailer() {
    encoder_.Finish();
    if (int32_t status = Drain()) return status;
    // The zero-length block ends the image data, so it must follow the last drained bytes.
    const uint8_t tail[2] = {0, ';'};
    return Put(tail, sizeof tail);
}

int32_t GifWriter::Drain() {
    std::vector<uint8_t>& out = encoder_.Output();
    if (out.empty()) return 0;
    const int32_t status = Put(out.data(), out.size());
    // Cleared even when Put fails, so that no bytes are sent twice.
    out.clear();
    return status;
}
