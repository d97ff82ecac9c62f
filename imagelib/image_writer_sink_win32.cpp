// Writer sinks on Windows: a file, or a COM IStream.
#include "imagelib/image_writer.h"

bool ImageWriter::CreateFileSink() {
    CloseFileSink();
    // Share mode 0 keeps others from opening the file while it is written; CREATE_ALWAYS empties
    // an existing one.
    file_ = ::CreateFileA(fileName_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file_ != INVALID_HANDLE_VALUE;
}

bool ImageWriter::FileWrite(const void* data, size_t count) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (count > 0) {
        // WriteFile takes a 32-bit count, so larger blocks go out in pieces of at most 1 GiB: 2.5
        // GiB takes at least three passes.
        const DWORD chunk = static_cast<DWORD>(count > 0x40000000u ? 0x40000000u : count);
        DWORD written = 0;
        // Success with nothing written counts as failure; otherwise the loop would never end.
        if (!::WriteFile(file_, p, chunk, &written, nullptr) || written == 0) return false;
        p += written;
        count -= written;
    }
    return true;
}

void ImageWriter::CloseFileSink() {
    // The closed state is INVALID_HANDLE_VALUE, not null, and is restored so that repeated calls
    // do nothing.
    if (file_ != INVALID_HANDLE_VALUE) ::CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
}

bool ImageWriter::StreamWrite(const void* data, size_t count) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (count > 0) {
        const ULONG chunk = static_cast<ULONG>(count > 0x40000000u ? 0x40000000u : count);
        ULONG written = 0;
        // A stream may accept fewer bytes than offered, so the loop advances by the reported
        // count.
        if (FAILED(stream_->Write(p, chunk, &written)) || written == 0) return false;
        p += written;
        count -= written;
    }
    return true;
}

bool ImageWriter::StreamCommit() { return SUCCEEDED(stream_->Commit(STGC_DEFAULT)); }
void ImageWriter::AddRefStream(WriterStream* stream) { stream->AddRef(); }
void ImageWriter::ReleaseStream(WriterStream* stream) { stream->Release(); }
