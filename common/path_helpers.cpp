/*
 * Splits, joins and renumbers paths as plain text; only the search for a free name touches the
 * disk, through FileReadable. Results are built in a std::string and go through CopyOut, which
 * enforces the caller's buffer size. FileNamePart underlies both the extension helpers and
 * NextFreeName, which keeps dots and digits in folder names out of their reach.
 */
#include "common/path_helpers.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

// All or nothing: 259 characters fit a buffer of 260, while 260 leave no room for the terminator
// and give an empty string instead of a cut path.
bool CopyOut(const std::string& text, char* out, size_t outSize) {
    if (outSize == 0) return false;
    if (text.size() >= outSize) {
        out[0] = 0;
        return false;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

bool IsUnc(const char* path) { return path[0] == '\\' && path[1] == '\\'; }

// Position just after the fourth backslash of a UNC path, or npos.
size_t AfterFourthBackslash(const std::string& path) {
    int seen = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '\\' && ++seen == 4) return i + 1;
    }
    return std::string::npos;
}

}  // namespace

char* DuplicateString(const char* text) {
    if (!text) text = "";
    size_t n = std::strlen(text) + 1;
    char* copy = new char[n];
    std::memcpy(copy, text, n);
    return copy;
}

bool JoinPath(char* out, size_t outSize, const char* folder, const char* name) {
    std::string result = folder;
    size_t n = result.size();
    // An empty folder gets no backslash, which would turn a relative name into a rooted one.
    if (n > 0 && result[n - 1] != '\\' && name[0] != 0) result += '\\';
    result += name;
    return CopyOut(result, out, outSize);
}

const char* FileNamePart(const char* path) {
    const char* slash = std::strrchr(path, '\\');
    if (slash) return slash + 1;
    const char* colon = std::strrchr(path, ':');
    if (colon) return colon + 1;
    return path;
}

const char* ExtensionPart(const char* path) {
    const char* name = FileNamePart(path);
    const char* dot = std::strrchr(name, '.');
    // Without a dot this points at the terminator, never null, so ChangeExtension can use it as
    // the end of a range.
    return dot ? dot : name + std::strlen(name);
}

bool ChangeExtension(const char* path, const char* ext, char* out, size_t outSize) {
    // Only a dot in the file part counts: one in a folder name is no extension.
    const char* dot = ExtensionPart(path);
    std::string result(path, dot);
    if (ext && ext[0]) {
        result += '.';
        result += ext;
    }
    return CopyOut(result, out, outSize);
}

bool GetRootOfPath(char* path, size_t pathSize) {
    std::string p = path;
    if (p.empty()) return false;
    // Must come before the UNC test: "\\server\share" has only three backslashes and gains its
    // fourth here.
    if (p.back() != '\\') p += '\\';
    if (IsUnc(p.c_str())) {
        size_t end = AfterFourthBackslash(p);
        if (end == std::string::npos) return false;
        p.resize(end);
    } else if (p.size() >= 2 && p[1] == ':') {
        p.resize(2);
        p += '\\';
    }
    return CopyOut(p, path, pathSize);
}

bool IsRootPath(const char* path) {
    size_t n = std::strlen(path);
    if (n == 3 && path[1] == ':' && path[2] == '\\') return true;
    if (!IsUnc(path)) return false;
    // With fewer than four backslashes the result is npos, which equals no string length.
    return AfterFourthBackslash(path) == n;
}

std::string NextFreeName(const std::string& path, char separator,
                         const std::function<bool(const std::string&)>& taken, size_t maxLength) {
    if (separator == 0) separator = '_';
    std::string current = path;
    const size_t namePos = static_cast<size_t>(FileNamePart(path.c_str()) - path.c_str());
    // Taken once, dot included; each round changes only the text before it.
    const std::string ext = ExtensionPart(path.c_str());
    // Bounded: each round yields a new number, and a name that no longer
    // fits the length limit ends the search.
    for (int round = 0; round < 100000 && taken(current); ++round) {
        size_t stem = current.size() - ext.size();
        size_t digits = stem;
        while (digits > namePos && current[digits - 1] >= '0' && current[digits - 1] <= '9') --digits;
        long long n = 1;
        size_t cut = stem;
        // With '_', "img_7.jpg" gives n = 7 and a cut before the separator, hence "img_8.jpg"; in
        // "img7.jpg" no separator precedes the digit, so it becomes "img7_2.jpg". Runs of over
        // nine digits count as part of the name, which keeps std::stoll in range.
        if (digits < stem && digits > namePos && current[digits - 1] == separator && stem - digits <= 9) {
            n = std::stoll(current.substr(digits, stem - digits));
            cut = digits - 1;
        }
        char suffix[32];
        std::snprintf(suffix, sizeof(suffix), "%c%lld", separator, n + 1);
        current = current.substr(0, cut) + suffix + ext;
        if (current.size() > maxLength) return std::string();
    }
    // Asked again because the loop may also have ended at its round limit.
    return taken(current) ? std::string() : current;
}

bool MakeUniqueFileName(const char* path, char* out, size_t outSize, char separator) {
    // The limit of kMaxPath - 1 leaves room for the terminator.
    const std::string free =
        NextFreeName(path, separator, [](const std::string& p) { return FileReadable(p.c_str()); }, kMaxPath - 1);
    if (free.empty()) {
        if (outSize) out[0] = 0;
        return false;
    }
    return CopyOut(free, out, outSize);
}

bool FileReadable(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}
