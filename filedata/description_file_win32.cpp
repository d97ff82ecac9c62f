/*
 * Loads, changes and stores a folder's description file. Folder-wide operations read it into a
 * DescriptionTable, alter the table and pass it to WriteFolder, while ReadOne and WriteOne work
 * directly on lines. New contents go through ReplacingFile, which is opened, written and committed
 * in that order. An operation that would rewrite the file stops when the file exists but cannot be
 * read, since its entries would otherwise be lost.
 */
#include "filedata/description_file.h"

#include <windows.h>

#include <vector>

#include "common/handles.h"
#include "common/path_helpers.h"
#include "filedata/description_lines.h"
#include "filedata/name_hash.h"
#include "filedata/replacing_file.h"

namespace {

// Larger files are not descriptions a person wrote; they are left alone.
constexpr LONGLONG kMaxDescriptionFile = 64LL << 20;

bool ReadWholeFile(const char* path, std::string* bytes) {
    KernelHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    // The size is checked before any memory is reserved, and the limit also keeps the later
    // narrowing to DWORD lossless.
    if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart > kMaxDescriptionFile) return false;
    bytes->resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    // An empty file skips the read and counts as success with no bytes.
    if (!bytes->empty() && (!ReadFile(file.get(), &(*bytes)[0], static_cast<DWORD>(bytes->size()), &read, nullptr))) {
        return false;
    }
    // Keeps just the bytes delivered, which may be fewer if the file shrank after its size was
    // taken.
    bytes->resize(read);
    return true;
}

// Goes through UTF-16, with one call to measure and one to fill in each direction. Lengths are
// passed explicitly, so no terminator is counted or added. If measuring fails the input comes back
// unchanged. Characters the target code page lacks are substituted, so a round trip need not
// restore the text.
std::string Convert(const std::string& text, UINT from, UINT to) {
    if (text.empty()) return text;
    const int wideLength = MultiByteToWideChar(from, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (wideLength <= 0) return text;
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(from, 0, text.data(), static_cast<int>(text.size()), &wide[0], wideLength);
    const int length = WideCharToMultiByte(to, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return text;
    std::string out(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(to, 0, wide.data(), wideLength, &out[0], length, nullptr, nullptr);
    return out;
}

bool WriteReplacing(const char* path, const std::string& bytes, bool hidden) {
    ReplacingFile file;
    // The chain stops at the first failure, so Commit is reached only once all bytes were written.
    return file.Open(path) && file.Write(bytes.data(), bytes.size()) && file.Commit(hidden);
}

bool DeleteDescriptionFile(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    // A file that is already absent is the wanted outcome, hence success.
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;
    if (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) {
        SetFileAttributesA(path, attributes & ~(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    }
    if (DeleteFileA(path)) return true;
    // The delete failed, so the attributes cleared above are put back.
    SetFileAttributesA(path, attributes);
    return false;
}

}  // namespace

namespace DescriptionFile {

std::string AnsiToOem(const std::string& text) { return Convert(text, CP_ACP, CP_OEMCP); }

std::string OemToAnsi(const std::string& text) { return Convert(text, CP_OEMCP, CP_ACP); }

std::string PathForFile(const char* filePath) {
    const char* name = FileNamePart(filePath);
    // The subtraction relies on FileNamePart returning a pointer into filePath itself, not into a
    // copy.
    std::string folder(filePath, static_cast<size_t>(name - filePath));
    char path[kMaxPath];
    // An empty string reports a path that could not be joined; WriteOne tests for it before
    // touching anything.
    if (!JoinPath(path, sizeof path, folder.c_str(), kDescriptionFileName)) return std::string();
    return path;
}

bool ReadFolder(const char* path, bool oem, DescriptionTable* table) {
    std::string bytes;
    if (!ReadWholeFile(path, &bytes)) return false;
    ParseDescriptions(bytes.data(), bytes.size(), kFolderLineLimit, oem ? TextConverter(OemToAnsi) : nullptr, table);
    return true;
}

bool WriteFolder(const DescriptionTable& table, const char* path, bool hidden, bool oem) {
    // A table holding nothing but blank records or the file's own entry counts as empty here, so
    // the file goes away instead of being left without useful lines.
    if (table.WritableCount() == 0) return DeleteDescriptionFile(path);
    return WriteReplacing(path, FormatDescriptions(table, oem ? TextConverter(AnsiToOem) : nullptr), hidden);
}

// Reads the file at path into a transfer table; false when it is there but
// cannot be read (it is then not to be rewritten).
static bool ReadForRewrite(const char* path, bool oem, DescriptionTable* table) {
    // A missing file is a valid start and leaves the table empty. The attribute query runs only
    // after a failed read, to tell that case from a file that is present but unreadable.
    return ReadFolder(path, oem, table) || GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES;
}

bool MergeIntoFolder(const char* path, const std::vector<DescriptionRecord>& transferred, bool hidden, bool oem) {
    DescriptionTable table(kTransferBuckets);
    if (!ReadForRewrite(path, oem, &table)) return false;
    MergeTransferred(transferred, &table);
    return WriteFolder(table, path, hidden, oem);
}

bool RemoveFromFolder(const char* path, const std::vector<std::string>& names, bool hidden, bool oem) {
    // Tested first so that a missing file is success, while a failed read further down is an
    // error.
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return true;
    DescriptionTable table(kTransferBuckets);
    if (!ReadFolder(path, oem, &table)) return false;
    for (const std::string& name : names) table.Remove(name.c_str());
    return WriteFolder(table, path, hidden, oem);
}

bool RenameInFolder(const char* path, const std::string& oldName, const std::string& newName, bool hidden, bool oem) {
    DescriptionTable table(kTransferBuckets);
    // Rename is tried only after a successful read, and when it finds no such record the file is
    // not written at all.
    if (!ReadFolder(path, oem, &table) || !table.Rename(oldName.c_str(), newName.c_str())) return true;
    return WriteFolder(table, path, hidden, oem);
}

bool ReadOne(const char* filePath, bool oem, std::string* text) {
    std::string bytes;
    if (!ReadWholeFile(PathForFile(filePath).c_str(), &bytes)) return false;
    const char* name = FileNamePart(filePath);
    // Scans the lines without building a table; the first line with the name wins, and text is
    // left alone when none has it.
    DescriptionLineReader reader(bytes.data(), bytes.size(), kSingleLineLimit);
    DescriptionLine line;
    while (reader.Next(&line)) {
        if (SameNameIgnoringCase(line.name.c_str(), name)) {
            std::string sections;
            SplitRest(line.rest, text, &sections);
            // Converted after the split, so section bytes never pass through a code page.
            if (oem) *text = OemToAnsi(*text);
            return true;
        }
    }
    return false;
}

bool WriteOne(const char* filePath, const std::string& text, bool hidden, bool oem) {
    const std::string path = PathForFile(filePath);
    if (path.empty()) return false;
    // Every other line is written back as it was, however long.
    std::string bytes;
    std::vector<DescriptionLine> lines;
    if (ReadWholeFile(path.c_str(), &bytes)) {
        // With the whole file size as the limit no rest can be cut, unlike ReadFolder, which keeps
        // at most kFolderLineLimit bytes of each.
        DescriptionLineReader reader(bytes.data(), bytes.size(), bytes.size());
        DescriptionLine line;
        while (reader.Next(&line)) lines.push_back(line);
    } else if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        return false;  // there but unreadable: not to be replaced by one line
    }
    // Only the new text is converted; the other lines are still in the file's own encoding.
    ReplaceLine(&lines, FileNamePart(filePath), oem ? AnsiToOem(text) : text);
    std::string out;
    for (const DescriptionLine& line : lines) AppendLine(&out, line.name, line.rest);
    return WriteReplacing(path.c_str(), out, hidden);
}

}  // namespace DescriptionFile

FileFacts FileFactsOf(uint32_t size, const FILETIME& lastWrite) {
    FileFacts facts;
    facts.size = size;
    WORD date = 0;
    WORD time = 0;
    // The conversion fails for times outside the MS-DOS range, which starts in 1980; date and time
    // then stay 0. The time is used as given, with no shift between UTC and local time.
    if (FileTimeToDosDateTime(&lastWrite, &date, &time)) {
        facts.dosDate = date;
        facts.dosTime = time;
    }
    return facts;
}
