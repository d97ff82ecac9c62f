// The decoder's source I/O over the four source types. Offsets inside a
// slice, a memory block or a resource are checked against the data actually
// there; a file is read and positioned by the system.
#include <algorithm>
#include <cstring>

#include "imagelib/image_decoder.h"
#include "imagelib/image_decoder_io.h"

// Acquires the source, rewinds position_ and returns whatever ReadHeader reports. It may be called
// again: a file handle or resource left from an earlier call is released before the next one is
// acquired.
bool ImageDecoder::Open() {
    switch (sourceType_) {
        case SourceType::FileName:
            if (fileOpen_) decoder_io::CloseFile(file_);
            fileOpen_ = false;
            if (!decoder_io::OpenForRead(fileName_.c_str(), &file_)) return Fail(imgerr::kBadHeader);
            fileOpen_ = true;
            // An unknown size does not fail the open, because Read and Seek leave a plain file's
            // limits to the system and do not consult length_.
            if (!decoder_io::FileSize(file_, &length_)) length_ = 0;
            break;
        case SourceType::FileSlice:
            if (length_ < 0 || !decoder_io::SeekFile(file_, base_, 0, nullptr)) return Fail(imgerr::kSeekFailure);
            break;
        case SourceType::Memory:
            base_ = 0;
            if (!memory_ || length_ < 0) return Fail(imgerr::kBadHeader);
            break;
        case SourceType::Resource: {
            if (resource_) decoder_io::FreeRcData(resource_);
            resource_ = nullptr;
            memory_ = nullptr;
            // A nonzero id takes precedence; the name is passed only when the id is 0.
            const char* name = resourceId_ ? nullptr : resourceName_.c_str();
            if (!decoder_io::LoadRcData(module_, name, resourceId_, &resource_, &memory_, &length_))
                return Fail(imgerr::kBadHeader);
            break;
        }
        default:
            return Fail(imgerr::kInvalidOperation);
    }
    position_ = 0;
    return ReadHeader();
}

// Gives up only what Open acquired. A memory block takes the default branch, since Open merely
// checks it.
void ImageDecoder::Close() {
    switch (sourceType_) {
        case SourceType::FileName:
            if (fileOpen_) decoder_io::CloseFile(file_);
            fileOpen_ = false;
            file_ = decoder_io::InvalidFile();
            break;
        case SourceType::FileSlice:
            position_ = 0;  // the handle belongs to the caller
            break;
        case SourceType::Resource:
            if (resource_) decoder_io::FreeRcData(resource_);
            resource_ = nullptr;
            // This pointer was filled in together with the resource just freed; once it is null,
            // Read fails with kReadFailure instead of touching released data.
            memory_ = nullptr;
            break;
        default:
            break;
    }
}

// Asks for the current file position (offset 0 from origin 1) and seeks only if it differs. With
// base_ 100 and position 20, a handle already at 120 is left alone. The check is needed because
// the caller owns the handle and may move it between reads.
bool ImageDecoder::SliceSeekTo(int64_t position) {
    int64_t at = -1;
    if (decoder_io::SeekFile(file_, 0, 1, &at) && at == base_ + position) return true;
    return decoder_io::SeekFile(file_, base_ + position, 0, nullptr);
}

// A short read both delivers data and fails. With length_ 100, position_ 90 and count 20 on a
// memory block, 10 bytes are copied, *got is 10, position_ becomes 100 and the result is
// kTruncated. On the other failures *got stays 0 and position_ does not move.
bool ImageDecoder::Read(void* buffer, size_t count, size_t* got) {
    if (got) *got = 0;
    size_t arrived = 0;
    switch (sourceType_) {
        case SourceType::FileName:
            if (!fileOpen_ || !decoder_io::ReadFile(file_, buffer, count, &arrived)) return Fail(imgerr::kReadFailure);
            position_ += static_cast<int64_t>(arrived);
            break;
        case SourceType::FileSlice: {
            if (!SliceSeekTo(position_)) return Fail(imgerr::kSeekFailure);
            // Clamped at 0 so that a position at or beyond the end asks for no bytes.
            const int64_t left = std::max<int64_t>(0, length_ - position_);
            const size_t wanted = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(count)));
            if (wanted > 0 && !decoder_io::ReadFile(file_, buffer, wanted, &arrived))
                return Fail(imgerr::kReadFailure);
            position_ += static_cast<int64_t>(arrived);
            break;
        }
        case SourceType::Memory:
        case SourceType::Resource: {
            if (!memory_) return Fail(imgerr::kReadFailure);
            const int64_t left = std::max<int64_t>(0, length_ - position_);
            arrived = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(count)));
            if (arrived > 0) std::memcpy(buffer, memory_ + position_, arrived);
            position_ += static_cast<int64_t>(arrived);
            break;
        }
        default:
            return Fail(imgerr::kInvalidOperation);
    }
    if (got) *got = arrived;
    if (arrived < count) return Fail(imgerr::kTruncated);
    return Succeed();
}

bool ImageDecoder::Seek(int64_t offset, int origin, int64_t* newPosition) {
    if (sourceType_ == SourceType::FileName) {
        int64_t at = 0;
        if (!fileOpen_ || !decoder_io::SeekFile(file_, offset, origin, &at)) return Fail(imgerr::kSeekFailure);
        // The system's reported position is taken over, as offset may be relative to the current
        // position or the end.
        position_ = at;
        if (newPosition) *newPosition = at;
        return Succeed();
    }
    if (sourceType_ != SourceType::FileSlice && sourceType_ != SourceType::Memory &&
        sourceType_ != SourceType::Resource)
        return Fail(imgerr::kInvalidOperation);

    // Inside the block: a target at or past the end is refused, except that
    // seeking 0 from the end lands exactly on it.
    int64_t target = 0;
    switch (origin) {
        case 0:
            if (offset < 0 || offset >= length_) return Fail(imgerr::kSeekFailure);
            target = offset;
            break;
        case 1:
            // Comparing offset with the distances to both ends avoids adding it to position_
            // before it is known to fit. With length_ 100 and position_ 40, offsets -40 to 59
            // pass.
            if (offset < -position_ || offset >= length_ - position_) return Fail(imgerr::kSeekFailure);
            target = position_ + offset;
            break;
        case 2:
            if (offset > 0 || offset <= -length_) return Fail(imgerr::kSeekFailure);
            // Offsets from the end are zero or negative: with length_ 100, -10 gives 90 and 0
            // gives 100.
            target = length_ + offset;
            break;
        default:
            return Fail(imgerr::kSeekFailure);
    }
    // The file moves before position_ does, so a failed seek leaves position_ as it was.
    if (sourceType_ == SourceType::FileSlice && !decoder_io::SeekFile(file_, base_ + target, 0, nullptr))
        return Fail(imgerr::kSeekFailure);
    position_ = target;
    if (newPosition) *newPosition = target;
    return Succeed();
}
