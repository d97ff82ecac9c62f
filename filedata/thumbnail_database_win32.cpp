/*
 * Opens the thumbnail database as a transacted compound file and hands out folders as chains of
 * open storages. OpenFile must succeed before OpenFolder; it fills root_ only once the file has
 * proved to be a database or has been created with its marker and top storages. OpenFolder finds
 * out the kind of drive, turns the path into element names and opens one storage per name. An open
 * folder holds its own reference to the root, so CloseFile alone does not release the file while
 * folders are open.
 */
#include "filedata/thumbnail_database.h"

#include <windows.h>

#include "filedata/storage_names.h"

namespace {

// Only the root is opened as transacted, so what is written in the levels below waits for the
// root's Commit before it reaches the disk.
constexpr DWORD kFileMode = STGM_NOSCRATCH | STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr DWORD kElementMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kInfoValue = 100;
constexpr wchar_t kInfoName[] = L"Info";
constexpr wchar_t kLocalName[] = L"Local";
constexpr wchar_t kRemovableName[] = L"Removable";

std::wstring WidePath(const char* path) {
    // With -1 as the input length the count includes the terminating zero, which is cut off again
    // below: "ab" gives 3, then a string of 2.
    const int length = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path, -1, &wide[0], length);
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

// Opens the storage of name under parent, creating it when missing; where
// writing is refused it is opened for reading only.
HRESULT OpenLevel(IStorage* parent, const wchar_t* name, ComPtr<IStorage>* level) {
    HRESULT hr = parent->OpenStorage(name, nullptr, kElementMode, nullptr, 0, level->put());
    if (hr == STG_E_FILENOTFOUND) {
        hr = parent->CreateStorage(name, kElementMode, 0, 0, level->put());
    } else if (hr == STG_E_ACCESSDENIED) {
        hr = parent->OpenStorage(name, nullptr, STGM_READ | STGM_SHARE_DENY_NONE, nullptr, 0, level->put());
    }
    return hr;
}

// Reads the 4-byte "Info" of an existing file; false when it has none.
bool HasInfo(IStorage* root) {
    ComPtr<IStream> info;
    if (FAILED(root->OpenStream(kInfoName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, info.put()))) {
        return false;
    }
    uint32_t value = 0;
    ULONG read = 0;
    // A stream shorter than four bytes counts as no marker. The value itself is not compared with
    // kInfoValue.
    return SUCCEEDED(info->Read(&value, sizeof value, &read)) && read == sizeof value;
}

HRESULT WriteInfo(IStorage* root) {
    ComPtr<IStream> info;
    HRESULT hr = root->CreateStream(kInfoName, STGM_CREATE | kElementMode, 0, 0, info.put());
    if (FAILED(hr)) return hr;
    const uint32_t value = kInfoValue;  // stored little-endian, as x86 holds it
    ULONG written = 0;
    hr = info->Write(&value, sizeof value, &written);
    return FAILED(hr) ? hr : (written == sizeof value ? S_OK : STG_E_WRITEFAULT);
}

VolumeClass VolumeOf(const char* folder, std::string* label, uint32_t* serial) {
    // Paths without a drive letter, network paths among them, count as fixed. Testing folder[0]
    // first keeps an empty path from being read past its end.
    if (!folder[0] || folder[1] != ':') return VolumeClass::Fixed;
    const char root[4] = {folder[0], ':', '\\', '\0'};
    const UINT type = GetDriveTypeA(root);
    if (type != DRIVE_REMOVABLE && type != DRIVE_CDROM) return VolumeClass::Fixed;
    char name[256] = {};
    DWORD number = 0;
    // If the volume cannot be read, the label stays empty and the serial 0, and the key then
    // begins with 00000000.
    if (GetVolumeInformationA(root, name, sizeof name, &number, nullptr, nullptr, nullptr, 0)) {
        *label = name;
        *serial = number;
    }
    return VolumeClass::Removable;
}

}  // namespace

std::wstring ElementName(const char* name) {
    const std::string ansi = ElementNameAnsi(name);
    if (ansi.empty()) return std::wstring();
    std::wstring wide = WidePath(ansi.c_str());
    // A name of 33 single-byte characters passes the byte limit but gives 33 units, and is refused
    // here.
    if (wide.size() > kMaxElementName) wide.clear();
    return wide;
}

ThumbnailDatabase::~ThumbnailDatabase() { CloseFile(); }

HRESULT ThumbnailDatabase::OpenFile(const char* path) {
    CloseFile();
    const std::wstring widePath = WidePath(path);
    if (widePath.empty()) return E_INVALIDARG;
    ComPtr<IStorage> root;
    HRESULT hr = StgOpenStorage(widePath.c_str(), nullptr, kFileMode, nullptr, 0, root.put());
    if (SUCCEEDED(hr)) {
        // Tested before the top storages are opened, since OpenLevel would create them in a
        // foreign file.
        if (!HasInfo(root.get())) return STG_E_FILEALREADYEXISTS;  // another program's compound file
    } else {
        // Only a file that is not there is made; anything else is someone's.
        if (hr != STG_E_FILENOTFOUND || GetFileAttributesW(widePath.c_str()) != INVALID_FILE_ATTRIBUTES) return hr;
        hr = StgCreateDocfile(widePath.c_str(), kFileMode, 0, root.put());
        if (FAILED(hr)) return hr;
        hr = WriteInfo(root.get());
        if (FAILED(hr)) return hr;
    }
    for (const wchar_t* name : {kLocalName, kRemovableName}) {
        ComPtr<IStorage> storage;
        hr = OpenLevel(root.get(), name, &storage);
        if (FAILED(hr)) return hr;
    }
    // Without a commit, a transacted root drops its changes when it is released, and a new file
    // would lose its marker.
    hr = root->Commit(STGC_DEFAULT);
    if (FAILED(hr)) return hr;
    root_ = std::move(root);
    return S_OK;
}

HRESULT ThumbnailDatabase::CloseFile() {
    if (!root_) return S_FALSE;
    const HRESULT hr = root_->Commit(STGC_DEFAULT);
    root_.reset();
    return hr;
}

HRESULT ThumbnailDatabase::OpenFolder(const char* folderPath, std::unique_ptr<ThumbnailFolder>* folder) {
    folder->reset();
    if (!root_) return E_UNEXPECTED;
    std::string label;
    uint32_t serial = 0;
    const VolumeClass volume = VolumeOf(folderPath, &label, &serial);
    const StorageKey key = MakeStorageKey(folderPath, volume, label.c_str(), serial);

    std::unique_ptr<ThumbnailFolder> opened(new ThumbnailFolder());
    // Assigning through put() adds no reference, so the one that the new ComPtr will release is
    // added here.
    root_->AddRef();
    ComPtr<IStorage> root;
    *root.put() = root_.get();
    opened->chain_.push_back(std::move(root));
    const std::wstring top = key.removable ? kRemovableName : kLocalName;
    std::vector<std::wstring> names{top};
    // The names are converted before any level is opened, so a path with an overlong component
    // creates no storages.
    for (const std::string& component : key.components) {
        names.push_back(ElementName(component.c_str()));
        if (names.back().empty()) return STG_E_INVALIDNAME;
    }
    for (const std::wstring& name : names) {
        ComPtr<IStorage> level;
        const HRESULT hr = OpenLevel(opened->Storage(), name.c_str(), &level);
        if (FAILED(hr)) {
            opened->chain_.clear();  // nothing of a half-built chain is committed
            return hr;
        }
        opened->chain_.push_back(std::move(level));
    }
    *folder = std::move(opened);
    return S_OK;
}

std::string ThumbnailDatabase::PathFor(const char* imageDbSetting) {
    if (imageDbSetting && *imageDbSetting) return imageDbSetting;
    char program[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
    // A length of MAX_PATH means the path was cut. The bare file name is used then, relative to
    // the current directory.
    if (length == 0 || length >= MAX_PATH) return "image_db.qid";
    std::string path(program, length);
    const size_t cut = path.find_last_of("\\/");
    path.erase(cut == std::string::npos ? 0 : cut + 1);
    return path + "image_db.qid";
}
