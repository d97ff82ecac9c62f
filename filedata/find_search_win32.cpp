/*
 * Walks folders depth first and collects the paths of files that match the request's terms. Each
 * folder is announced, messages are pumped, and a stop or an earlier visit ends it there.
 * Otherwise its entries are read and tested, the kept ones are sorted, matching files are added,
 * and only then are sub-folders entered. The flags, results and stop request live in the caller's
 * FindRequest, which is how a message handled by the pump can end the walk.
 */
#include "filedata/find_images.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "common/options.h"
#include "filedata/description_file.h"
#include "filedata/description_table.h"
#include "filedata/find_terms.h"
#include "filedata/visited_folders.h"
#include "imagelib/image_kind_platform.h"
#include "common/path_helpers.h"

namespace {

// Looks at the last dot only and ignores case: photo.LNK counts, a.lnk.jpg doesn't.
bool HasLinkExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && lstrcmpiA(name.c_str() + dot, ".lnk") == 0;
}

int TypeRank(FolderEntry::Type type) { return type == FolderEntry::Parent ? 0 : type == FolderEntry::Folder ? 1 : 2; }

// A folder that can't be read gives an empty list, so the search passes over it without an error.
// The parent entry is kept and marked, because an order function may want to place it.
std::vector<FolderEntry> ReadEntries(const std::string& folder) {
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileExA((folder + "\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) return entries;
    do {
        if (std::strcmp(data.cFileName, ".") == 0) continue;
        FolderEntry entry;
        entry.name = data.cFileName;
        entry.attributes = data.dwFileAttributes;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            entry.type = entry.name == ".." ? FolderEntry::Parent : FolderEntry::Folder;
        entry.isContainer = entry.type != FolderEntry::File;
        if (entry.type == FolderEntry::File && HasLinkExtension(entry.name)) {
            const std::string path = folder + "\\" + entry.name;
            // A link file that doesn't resolve stays a plain file. One whose target is missing or
            // is a file is a shortcut but no container, so it is matched by its own name.
            if (kindtext::ResolveShortcut(path.c_str(), &entry.target)) {
                entry.isShortcut = true;
                const DWORD target = GetFileAttributesA(entry.target.c_str());
                entry.isContainer = target != INVALID_FILE_ATTRIBUTES && (target & FILE_ATTRIBUTE_DIRECTORY);
            }
        }
        entries.push_back(std::move(entry));
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return entries;
}

// The folder's path with every link resolved, so that a folder reached
// twice by different paths is known as one; its full path when the system
// cannot say.
std::string FinalFolderPath(const std::string& folder) {
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    // Backup semantics are required to open a folder rather than a file.
    HANDLE handle = CreateFileA(folder.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        char path[MAX_PATH * 2] = {};
        const DWORD length =
            GetFinalPathNameByHandleA(handle, path, sizeof path, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        CloseHandle(handle);
        // A length at or above the buffer size is the size needed, not a path, so that case falls
        // through to the full path below.
        if (length > 0 && length < sizeof path) {
            // Tested before the shorter prefix, which would match as well: \\?\UNC\server\share
            // becomes \\server\share, and \\?\C:\a becomes C:\a.
            if (std::strncmp(path, "\\\\?\\UNC\\", 8) == 0) return std::string("\\\\") + (path + 8);
            if (std::strncmp(path, "\\\\?\\", 4) == 0) return path + 4;
            return path;
        }
    }
    char full[MAX_PATH] = {};
    const DWORD length = GetFullPathNameA(folder.c_str(), sizeof full, full, nullptr);
    return length > 0 && length < sizeof full ? std::string(full) : folder;
}

// One object serves one search. visited_ spans all sources, so with sub-folders on, C:\a followed
// by C:\a\b doesn't list the files of b twice.
class ImageSearch {
public:
    ImageSearch(FindRequest* request, const FindSettings& settings, const SearchObserver& observer)
        : request_(*request),
          settings_(settings),
          observer_(observer),
          matcher_(request->patterns, request->keywords, SystemLower) {}

    int Run() {
        request_.results.clear();
        for (const std::string& source : request_.sources) {
            if (request_.stopRequested) break;
            SearchFolder(source);
        }
        // A stop returns -1, but the files found until then stay in results.
        return request_.stopRequested ? -1 : static_cast<int>(request_.results.size());
    }

private:
    void SearchFolder(const std::string& folder) {
        if (observer_.enteringFolder) observer_.enteringFolder(folder, request_.results.size());
        if (observer_.progress) observer_.progress(0);
        // Handles messages before the folder is read, so a stop asked for here leaves it unread
        // and unmarked.
        if (observer_.pump) observer_.pump();
        if (request_.stopRequested) return;
        // Marked before the descent, so a link leading back to this folder or one above it ends
        // here.
        if (!visited_.Add(FinalFolderPath(folder))) return;

        std::vector<FolderEntry> entries = ReadEntries(folder);
        DescriptionTable descriptions(std::max<size_t>(entries.size(), 1));
        // Only keywords look at descriptions.
        if (!request_.keywords.empty()) {
            const std::string file = JoinedPath(folder, kDescriptionFileName);
            DescriptionFile::ReadFolder(file.c_str(), settings_.oemConvertDesc, &descriptions);
        }

        // Entries that give a result or lead on; only these need the list's
        // order, which decides the order of the results and of the descent.
        std::vector<FolderEntry> kept;
        int shownPercent = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            FolderEntry& entry = entries[i];
            if (Visible(entry)) {
                if (entry.isContainer) {
                    // Containers are kept whatever their name, since the terms apply to files and
                    // not to the folders on the way.
                    kept.push_back(std::move(entry));
                } else {
                    const DescriptionRecord* record = descriptions.Find(entry.name.c_str());
                    if (matcher_.MatchesRequest(entry.name, entry.type == FolderEntry::File,
                                                record ? &record->text : nullptr))
                        kept.push_back(std::move(entry));
                }
            }
            // Counts hidden and rejected entries too, so the last one gives 100. Three entries
            // report 33, 66 and 100; with 400 entries the first three stay at 0 and the fourth
            // reports 1.
            const int percent = static_cast<int>((i + 1) * 100 / entries.size());
            if (percent != shownPercent && observer_.progress) observer_.progress(percent);
            shownPercent = percent;
        }
        if (settings_.order) settings_.order(&kept);
        // Files go in before any descent, so a folder's own matches come ahead of those in its
        // sub-folders.
        for (const FolderEntry& entry : kept) {
            if (!entry.isContainer) request_.results.push_back(JoinedPath(folder, entry.name));
        }

        if (!request_.flags[kFindSubFolders]) return;
        const bool followLinks = request_.flags[kFindFollowLinks] != 0;
        for (const FolderEntry& entry : kept) {
            if (request_.stopRequested) return;
            // The parent entry is a container too; entering it would lead the search up out of the
            // source.
            if (!entry.isContainer || entry.type == FolderEntry::Parent) continue;
            if (entry.isShortcut && !followLinks) continue;
            // A shortcut is entered through its target, so results below it carry the target's
            // path and not the link's.
            SearchFolder(entry.isShortcut ? entry.target : JoinedPath(folder, entry.name));
        }
    }

    bool Visible(const FolderEntry& entry) const {
        return settings_.showHidden || !(entry.attributes & FILE_ATTRIBUTE_HIDDEN);
    }

    // Falls back to plain joining when JoinPath reports failure for the 520-byte buffer.
    static std::string JoinedPath(const std::string& folder, const std::string& name) {
        char path[MAX_PATH * 2];
        if (JoinPath(path, sizeof path, folder.c_str(), name.c_str())) return path;
        return folder + "\\" + name;
    }

    FindRequest& request_;
    const FindSettings& settings_;
    const SearchObserver& observer_;
    FindMatcher matcher_;
    VisitedFolders visited_;
};

}  // namespace

// Builds keys that point into entries, sorts them, then moves the entries out in key order. The
// vector must not be resized before that, or the pointers would dangle.
void SortByName(std::vector<FolderEntry>* entries) {
    // One sort key per name instead of a locale comparison per pair: keys
    // compare as bytes the way the strings compare.
    constexpr DWORD kFlags = LCMAP_SORTKEY | NORM_IGNORECASE | SORT_STRINGSORT;
    struct Keyed {
        int rank;
        std::string key;
        FolderEntry* entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries->size());
    for (FolderEntry& entry : *entries) {
        std::string key;
        // The first call only asks for the key's size.
        const int needed = LCMapStringA(LOCALE_USER_DEFAULT, kFlags, entry.name.c_str(), -1, nullptr, 0);
        int length = 0;
        if (needed > 0) {
            key.resize(static_cast<size_t>(needed));
            length = LCMapStringA(LOCALE_USER_DEFAULT, kFlags, entry.name.c_str(), -1, &key[0], needed);
        }
        if (length <= 0) {
            // When no key can be made, the name's own bytes serve, so the entry still gets a
            // place.
            key = entry.name;
        } else {
            key.resize(static_cast<size_t>(length));
        }
        keyed.push_back({TypeRank(entry.type), std::move(key), &entry});
    }
    // Rank comes first, so a folder z precedes a file a.jpg. Names that differ only in case have
    // equal keys and keep the order they came in.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.key < b.key;
    });
    std::vector<FolderEntry> sorted;
    sorted.reserve(entries->size());
    for (Keyed& k : keyed) sorted.push_back(std::move(*k.entry));
    entries->swap(sorted);
}

// Leaves order at its default; RunFindImages replaces it when the caller gives one.
FindSettings FindSettingsFrom(const Options& options) {
    FindSettings settings;
    settings.showHidden = options.ShowHidden != 0;
    settings.oemConvertDesc = options.OemConvertDesc != 0;
    return settings;
}

std::string SystemLower(const std::string& text) {
    std::string lowered = text;
    // Converts in place by length; the guard avoids passing an empty buffer.
    if (!lowered.empty()) CharLowerBuffA(&lowered[0], static_cast<DWORD>(lowered.size()));
    return lowered;
}

int SearchImages(FindRequest* request, const FindSettings& settings, const SearchObserver& observer) {
    ImageSearch search(request, settings, observer);
    return search.Run();
}
