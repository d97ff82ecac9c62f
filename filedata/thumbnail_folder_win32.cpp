// The open folder of the thumbnail database: its index and thumbnail streams.
#include <windows.h>

#include <memory>

#include "filedata/thumbnail_database.h"
#include "imagelib/codecs/bmp_writer.h"
#include "imagelib/codecs/gif_writer.h"
#include "imagelib/codecs/jpeg_writer.h"
#include "imagelib/image.h"
#include "imagelib/image_document.h"

namespace {

constexpr DWORD kStreamMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr wchar_t kIndexName[] = L"Index";
// No index or thumbnail of a folder comes near this; a larger stream is not
// read into memory.
constexpr ULONGLONG kMaxStream = 64ull << 20;

// Reads a whole stream into bytes. The stream is opened for exclusive use and released on return,
// so the same element can be opened again afterwards.
HRESULT ReadStream(IStorage* storage, const wchar_t* name, std::vector<uint8_t>* bytes) {
    ComPtr<IStream> stream;
    HRESULT hr = storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Receive());
    if (FAILED(hr)) return hr;
    STATSTG stat{};
    hr = stream->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr)) return hr;
    // Checked before the resize, so a damaged size cannot cause a huge allocation. It also keeps
    // the size within the ULONG that Read takes.
    if (stat.cbSize.QuadPart > kMaxStream) return STG_E_DOCFILECORRUPT;
    bytes->resize(static_cast<size_t>(stat.cbSize.QuadPart));
    ULONG read = 0;
    if (!bytes->empty()) {
        hr = stream->Read(bytes->data(), static_cast<ULONG>(bytes->size()), &read);
        if (FAILED(hr)) return hr;
    }
    // Read may succeed with fewer bytes than asked for; the unread tail of zeros is cut off so
    // that decoders see only real data.
    bytes->resize(read);
    return S_OK;
}

// Writes bytes as the whole stream of name: a longer old stream is cut.
HRESULT WriteStream(IStorage* storage, const wchar_t* name, const std::vector<uint8_t>& bytes) {
    ComPtr<IStream> stream;
    HRESULT hr = storage->CreateStream(name, STGM_CREATE | kStreamMode, 0, 0, stream.Receive());
    if (FAILED(hr)) return hr;
    ULONG written = 0;
    hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    if (FAILED(hr)) return hr;
    return written == bytes.size() ? S_OK : STG_E_WRITEFAULT;
}

// The quality is tested before the colour depth. Quality 75 gives JPEG for an 8-bit thumbnail and
// GIF for a 4-bit one, while quality 0 gives BMP for both.
std::unique_ptr<ImageWriter> WriterFor(const Image& thumbnail, int quality) {
    if (quality <= 0) return std::make_unique<BmpWriter>();
    if (thumbnail.Bits() >= 5) {
        JpegOptions options;
        options.quality = quality;
        return std::make_unique<JpegWriter>(options);
    }
    return std::make_unique<GifWriter>();
}

}  // namespace

ThumbnailFolder::~ThumbnailFolder() { Close(); }

HRESULT ThumbnailFolder::LoadIndex() {
    // DecodeIndex adds to the table, so entries of an earlier load would otherwise survive.
    // Clearing first also leaves the table empty when the stream cannot be read.
    table_.Clear();
    if (!Storage()) return E_UNEXPECTED;
    std::vector<uint8_t> bytes;
    const HRESULT hr = ReadStream(Storage(), kIndexName, &bytes);
    if (FAILED(hr)) return hr;
    // The number of entries read is not passed on: a stream that breaks off after some records
    // still gives S_OK with those records in the table.
    DecodeIndex(bytes.data(), bytes.size(), &table_);
    return S_OK;
}

// Hands out a copy because the table's own entry can be overwritten by Store or destroyed by
// Clear. On false, the caller's entry is left as it was.
bool ThumbnailFolder::Lookup(const char* name, ThumbnailEntry* entry) const {
    const ThumbnailEntry* found = table_.Lookup(name);
    if (!found) return false;
    *entry = *found;
    return true;
}

void ThumbnailFolder::Store(const ThumbnailEntry& entry) { table_.Store(entry); }

HRESULT ThumbnailFolder::SaveIndex() {
    if (!Storage()) return E_UNEXPECTED;
    // The stream is replaced as a whole, but it lasts only once Close has committed the chain up
    // to the root.
    return WriteStream(Storage(), kIndexName, EncodeIndex(table_));
}

HRESULT ThumbnailFolder::ReadThumbnail(const char* name, const ThumbnailRead& request, Image* thumbnail) {
    if (!Storage()) return E_UNEXPECTED;
    const std::wstring element = ElementName(name);
    if (element.empty()) return STG_E_INVALIDNAME;
    std::vector<uint8_t> bytes;
    HRESULT hr = ReadStream(Storage(), element.c_str(), &bytes);
    if (FAILED(hr)) return hr;

    ImageDocument document(bytes.data(), bytes.size());
    if (!document.Identify()) return E_FAIL;
    // Both sides must fall short for a refusal. With a 70 x 50 box, a stored 70 x 30 image is
    // accepted and a 60 x 40 one is refused. The test needs only Identify, so a refused image is
    // not decoded.
    if (document.NativeWidth(0) < request.width && document.NativeHeight(0) < request.height) {
        return kThumbnailTooSmall;
    }
    LoadRequest load;
    load.maxWidth = request.width;
    load.maxHeight = request.height;
    load.gamma = request.gamma;
    load.ditherMode = request.ditherMode;
    load.dither16 = request.dither16;
    load.displayBits = request.displayBits;
    if (!document.LoadAll(load)) return E_FAIL;
    // Decoding goes into a local image, so a failure leaves the caller's thumbnail unchanged.
    Image decoded;
    if (!decoded.FromPage(document) || decoded.Empty()) return E_FAIL;
    *thumbnail = std::move(decoded);
    return S_OK;
}

HRESULT ThumbnailFolder::WriteThumbnail(const char* name, const Image& thumbnail, int quality) {
    if (!Storage()) return E_UNEXPECTED;
    const std::wstring element = ElementName(name);
    if (element.empty()) return STG_E_INVALIDNAME;
    // Tested before CreateStream, because STGM_CREATE discards an existing stream of the same
    // name.
    if (thumbnail.Empty()) return E_INVALIDARG;
    ComPtr<IStream> stream;
    HRESULT hr = Storage()->CreateStream(element.c_str(), STGM_CREATE | kStreamMode, 0, 0, stream.Receive());
    if (FAILED(hr)) return hr;

    std::unique_ptr<ImageWriter> writer = WriterFor(thumbnail, quality);
    bool ok = writer->SetSourceImage(thumbnail);
    if (ok) {
        writer->SetStream(stream.get());
        ok = writer->Open() == 0 && writer->Write(thumbnail.Height()) == 0;
        // Close stands on the left of && so that it runs even when Open or Write failed; its own
        // failure also makes the thumbnail invalid.
        ok = writer->Close() == 0 && ok;
    }
    // The writer was given a plain pointer to the stream, so it goes first. Both are gone before
    // DestroyElement removes the half-written element.
    writer.reset();
    stream.Reset();
    if (!ok) {
        Storage()->DestroyElement(element.c_str());
        return E_FAIL;
    }
    return S_OK;
}

HRESULT ThumbnailFolder::RemoveThumbnail(const char* name) {
    if (!Storage()) return E_UNEXPECTED;
    const std::wstring element = ElementName(name);
    // WriteThumbnail refuses such a name, so there can be no stream to remove. S_FALSE marks
    // "nothing done" and still passes SUCCEEDED.
    if (element.empty()) return S_FALSE;
    const HRESULT hr = Storage()->DestroyElement(element.c_str());
    return hr == STG_E_FILENOTFOUND ? S_FALSE : hr;
}

HRESULT ThumbnailFolder::RenameThumbnail(const char* oldName, const char* newName) {
    if (!Storage()) return E_UNEXPECTED;
    const std::wstring from = ElementName(oldName);
    const std::wstring to = ElementName(newName);
    if (to.empty()) return RemoveThumbnail(oldName);  // the new name can hold no stream
    // The old name could not have had a stream, so there is nothing to rename.
    if (from.empty()) return S_FALSE;
    Storage()->DestroyElement(to.c_str());
    const HRESULT hr = Storage()->RenameElement(from.c_str(), to.c_str());
    return hr == STG_E_FILENOTFOUND ? S_FALSE : hr;
}

// Works from the folder up to the root, because an inner level's changes must be in its parent
// before the parent commits. A second call finds an empty chain and returns S_OK, so the
// destructor may follow an explicit Close. Afterwards the methods that need a storage return
// E_UNEXPECTED.
HRESULT ThumbnailFolder::Close() {
    HRESULT result = S_OK;
    while (!chain_.empty()) {
        const HRESULT hr = chain_.back()->Commit(STGC_DEFAULT);
        // Keeps the first error but goes on, so that the remaining levels are still committed and
        // released.
        if (FAILED(hr) && SUCCEEDED(result)) result = hr;
        chain_.pop_back();
    }
    table_.Clear();
    return result;
}
