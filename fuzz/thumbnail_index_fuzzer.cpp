// libFuzzer target for the thumbnail database's "Index" stream: decoded,
// encoded again and decoded once more, which must give the same entries;
// the input also serves as a folder path and file name for the storage
// naming rules.
#include <cstddef>
#include <cstdint>
#include <string>

#include "filedata/storage_names.h"
#include "filedata/thumbnail_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ThumbnailTable table;
    DecodeIndex(data, size, &table);
    const std::vector<uint8_t> encoded = EncodeIndex(table);
    ThumbnailTable again;
    if (DecodeIndex(encoded.data(), encoded.size(), &again) != table.Count()) __builtin_trap();
    table.ForEach([&again](const ThumbnailEntry& e) {
        if (e.name.find('\0') != std::string::npos) return;  // never a file's name; looked up by C string
        const ThumbnailEntry* back = again.Lookup(e.name.c_str());
        if (!back || back->stamp != e.stamp || back->kind != e.kind || back->description != e.description) {
            __builtin_trap();
        }
    });

    const std::string text(reinterpret_cast<const char*>(data), size);
    ElementNameAnsi(text.c_str());
    MakeStorageKey(text.c_str(), size % 2 ? VolumeClass::Removable : VolumeClass::Fixed, text.c_str() + size / 2,
                   static_cast<uint32_t>(size));
    return 0;
}
