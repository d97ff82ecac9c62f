// Writer sinks without Windows: a POSIX file or a WriterStream.
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "imagelib/image_writer.h"

bool ImageWriter::CreateFileSink() {
    // Closes a file still held from an earlier open, whose descriptor would otherwise leak.
    CloseFileSink();
    file_ = ::open(fileName_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return file_ >= 0;
}

bool ImageWriter::FileWrite(const void* data, size_t count) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (count > 0) {
        const ssize_t n = ::write(file_, p, count);
        // An interrupted call wrote nothing and is repeated. A short write is normal too: p and
        // count move on by n and the loop sends the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

void ImageWriter::CloseFileSink() {
    // Resetting file_ to -1 makes a second call harmless and keeps a reused descriptor number from
    // being closed.
    if (file_ >= 0) ::close(file_);
    file_ = -1;
}

bool ImageWriter::StreamWrite(const void* data, size_t count) { return stream_->Write(data, count); }
bool ImageWriter::StreamCommit() { return stream_->Commit(); }
void ImageWriter::AddRefStream(WriterStream* stream) { stream->AddRef(); }
void ImageWriter::ReleaseStream(WriterStream* stream) { stream->Release(); }
