// Looks into a compound file directly, past the database code: whether a
// stream exists at a path of storages and how long it is.
#pragma once

#include <windows.h>

#include <objbase.h>

#include <string>
#include <vector>

#include "common/handles.h"

// path: storage names from the root, then the stream's name.
inline bool StoredStreamSize(const std::string& file, const std::vector<std::wstring>& path, ULONGLONG* size) {
    const DWORD mode = STGM_READ | STGM_SHARE_EXCLUSIVE;
    std::wstring wide(file.size() + 1, L'\0');
    wide.resize(static_cast<size_t>(
        MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, &wide[0], static_cast<int>(wide.size())) - 1));
    ComPtr<IStorage> root;
    if (FAILED(StgOpenStorage(wide.c_str(), nullptr, mode, nullptr, 0, root.put()))) return false;
    std::vector<ComPtr<IStorage>> levels;
    IStorage* at = root.get();
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        ComPtr<IStorage> next;
        if (FAILED(at->OpenStorage(path[i].c_str(), nullptr, mode, nullptr, 0, next.put()))) return false;
        at = next.get();
        levels.push_back(std::move(next));
    }
    ComPtr<IStream> stream;
    if (FAILED(at->OpenStream(path.back().c_str(), nullptr, mode, 0, stream.put()))) return false;
    STATSTG stat{};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return false;
    *size = stat.cbSize.QuadPart;
    return true;
}

inline bool HasStoredStream(const std::string& file, const std::vector<std::wstring>& path) {
    ULONGLONG size = 0;
    return StoredStreamSize(file, path, &size);
}
