/*
 * Works out target names and transfer steps from strings and flags alone, keeping no state between
 * calls. Whether a name is taken is asked through the caller's ExistsTest, so a name reported free
 * is not reserved and can be taken before the transfer starts. The naming functions build on the
 * small join and split helpers further down, and both path comparisons go through one folded form.
 */
#include "filedata/transfer_rules.h"

#include <cstdio>
#include <cstring>

#include "common/path_helpers.h"

std::string AutoRenameTarget(const std::string& target, char separator, const ExistsTest& exists, size_t maxLength) {
    return NextFreeName(target, separator, exists, maxLength);
}

OverwriteStep DecideOverwrite(const OverwriteCase& c) {
    if (!c.targetExists || !c.checking || c.action == OverwriteAction::Replace) return OverwriteStep::Transfer;
    if (c.action == OverwriteAction::Skip) return OverwriteStep::Skip;
    // Tested before Rename, so an identical file gets no numbered duplicate. Only 1 counts as
    // identical: an unreadable pair (negative) falls through to Rename or Ask.
    if (c.skipIdentical && c.identical == 1) return OverwriteStep::SkipIdentical;
    if (c.action == OverwriteAction::Rename) return OverwriteStep::TransferRenamed;
    return OverwriteStep::Ask;
}

namespace {

// wvsprintf-style "%s" / "%d" formats from the string table, filled here
// without trusting them: only the first %d and %s are replaced.
std::string FillFormat(const std::string& format, int number, const std::string& text) {
    // Inserted text is not scanned again, so "(%d) %s" with 3 and "a%d.txt" gives "(3) a%d.txt". A
    // second %d or %s, or a lone %, is copied as it stands.
    std::string out;
    bool numberDone = false, textDone = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            const char kind = format[i + 1];
            if (kind == 'd' && !numberDone) {
                out += std::to_string(number);
                numberDone = true;
                ++i;
                continue;
            }
            if (kind == 's' && !textDone) {
                out += text;
                textDone = true;
                ++i;
                continue;
            }
            if (kind == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

}  // namespace

std::string CopyOntoItselfName(const std::string& folder, const std::string& name, const std::string& copyOf,
                               const std::string& copyNOf, const ExistsTest& exists, size_t maxLength) {
    // The 0 matters only if copyOf holds a %d.
    std::string candidate = FillFormat(copyOf, 0, name);
    // Bounded like the automatic renaming: a folder cannot hold more.
    for (int n = 2; n < 100000; ++n) {
        // The limit applies to the joined path, though only the name is returned. The candidate
        // tested in each round was built in the round before: the unnumbered one at n = 2, number
        // 2 at n = 3.
        const std::string path = JoinFolder(folder, candidate);
        if (path.size() > maxLength) return std::string();
        if (!exists(path)) return candidate;
        candidate = FillFormat(copyNOf, n, name);
    }
    return std::string();
}

std::string ShortcutFileName(const std::string& source) {
    std::string base;
    // Both "C:" and "C:\" count as a drive root and give "(C).lnk"; a colon cannot stay in a file
    // name.
    if (source.size() >= 2 && source[1] == ':' && (source.size() == 2 || (source.size() == 3 && source[2] == '\\'))) {
        base = std::string("(") + source[0] + ")";
    } else if (source.size() > 2 && source[0] == '\\' && source[1] == '\\') {
        // "\\srv\share\" becomes "(srv share).lnk".
        std::string rest = source.substr(2);
        while (!rest.empty() && rest.back() == '\\') rest.pop_back();
        // A network path's backslashes cannot stay in a file name.
        for (char& c : rest) {
            if (c == '\\') c = ' ';
        }
        base = "(" + rest + ")";
    } else {
        // Trailing backslashes go first, since NameOfPath would return an empty name for
        // "C:\docs\".
        std::string path = source;
        while (path.size() > 1 && path.back() == '\\') path.pop_back();
        base = NameOfPath(path);
        const size_t dot = base.rfind('.');
        // Only the last extension goes, "a.tar.gz" giving "a.tar.lnk"; a leading dot is kept, so
        // ".profile" gives ".profile.lnk".
        if (dot != std::string::npos && dot > 0) base.erase(dot);
    }
    return base + ".lnk";
}

NameCheck CheckNewFileName(const std::string& text) {
    if (text.empty() || text[0] == '.') return NameCheck::Empty;
    if (text.find_first_of("\\/:*?\"<>|") != std::string::npos) return NameCheck::BadCharacter;
    return NameCheck::Ok;
}

std::string CompleteRenamedName(const std::string& typed, const std::string& shownTitle, const std::string& fileName) {
    const size_t fileDot = fileName.rfind('.');
    // With title "photo" and file "photo.jpg", typing "beach" gives "beach.jpg". A file name whose
    // only dot comes first has no extension to add.
    if (shownTitle.find('.') != std::string::npos || fileDot == std::string::npos || fileDot == 0) return typed;
    return typed + fileName.substr(fileDot);
}

std::string JoinFolder(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '\\' || name.empty()) return folder + name;
    return folder + "\\" + name;
}

std::string NameOfPath(const std::string& path) {
    // The colon counts as a cut so that "C:a.txt" yields "a.txt".
    const size_t cut = path.find_last_of("\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string FolderOfPath(const std::string& path) {
    const size_t cut = path.rfind('\\');
    if (cut == std::string::npos) return std::string();
    // "C:\a.txt" gives "C:\", because a bare "C:" means the current folder of that drive.
    if (cut == 2 && path[1] == ':') return path.substr(0, 3);
    return path.substr(0, cut);
}

namespace {

std::string Folded(std::string path) {
    while (path.size() > 1 && path.back() == '\\' && !(path.size() == 3 && path[1] == ':')) path.pop_back();
    // Roots lose their backslash too, so "C:\" and "C:" both fold to "c:" and PathInside finds the
    // separator right after the prefix.
    if (path.size() == 3 && path[1] == ':' && path[2] == '\\') path.pop_back();
    for (char& c : path) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return path;
}

}  // namespace

bool SamePath(const std::string& a, const std::string& b) { return Folded(a) == Folded(b); }

bool PathInside(const std::string& path, const std::string& folder) {
    const std::string p = Folded(path);
    const std::string f = Folded(folder);
    if (p == f) return true;
    // The separator test keeps "c:\data2" from counting as inside "c:\data".
    return p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '\\';
}

DeleteMode ChooseDeleteMode(bool confirmDelete, bool noRecycle, bool ctrlHeld, bool shiftHeld) {
    DeleteMode mode;
    mode.confirm = confirmDelete && !ctrlHeld;
    mode.noRecycle = noRecycle || shiftHeld;
    return mode;
}
