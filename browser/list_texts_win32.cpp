/*
 * Builds the file list's column, header and status texts by combining string table entries with
 * locale formatting. Byte counts pass through SizeText first, so totals, selection and drive space
 * show sizes in the same form.
 */
#include "browser/list_texts.h"

#include <vector>

#include "common/file_system.h"
#include "common/locale_format.h"
#include "resources/resource.h"
#include "ui/message_boxes.h"

LocaleColumnFormats::LocaleColumnFormats(HINSTANCE instance) {
    LoadStringA(instance, IDS_PARENT_FOLDER, parent_, sizeof(parent_));
    LoadStringA(instance, IDS_DISK_DRIVE, drive_, sizeof(drive_));
}

void LocaleColumnFormats::Number(uint64_t value, char* out, size_t outSize) const {
    FormatNumber(static_cast<int64_t>(value), out, outSize);
}

void LocaleColumnFormats::DateTime(uint64_t fileTime, char* out, size_t outSize) const {
    FILETIME time;
    // FILETIME holds the 64-bit time as two halves: the cast keeps the low 32 bits and the shift
    // brings down the high 32.
    time.dwLowDateTime = static_cast<DWORD>(fileTime);
    time.dwHighDateTime = static_cast<DWORD>(fileTime >> 32);
    FormatDateTime(time, out, outSize);
}

namespace {

std::string SizeText(uint64_t bytes) {
    char text[64];
    FormatFileSize(bytes, text, sizeof(text));
    return text;
}

}  // namespace

std::string HeaderText(HINSTANCE instance, int columnId, const SortOrder& order) {
    char text[256] = {};
    if (columnId < 0 || columnId >= column::kCount ||
        LoadStringA(instance, IDS_HEADER_NAME + columnId, text, sizeof(text)) <= 0)
        return std::string();
    std::string header = text;
    // The loaded string is known to hold at least one character, so back() is valid. Its last
    // character is overwritten, so each header string must end in a placeholder.
    header.back() = HeaderMarker(columnId, order);
    return header;
}

std::string TotalsText(HINSTANCE instance, const ListTotals& totals) {
    char out[1025] = {};
    const std::string size = SizeText(totals.bytes);
    if (totals.files == 1)
        LoadFormattedString(out, instance, IDS_TOTAL_ONE_FILE, size.c_str());
    else
        LoadFormattedString(out, instance, IDS_TOTAL_FILES, totals.files, size.c_str());
    return out;
}

std::string SelectionText(HINSTANCE instance, int files, uint64_t bytes) {
    char out[1025] = {};
    LoadFormattedString(out, instance, IDS_SELECTED_FILES, files, SizeText(bytes).c_str());
    return out;
}

std::string DriveSpaceText(HINSTANCE instance, const char* root) {
    uint64_t freeBytes = 0, totalBytes = 0;
    if (!GetDiskSpace(root, &freeBytes, &totalBytes)) return std::string();
    char out[1025] = {};
    // The temporary strings from SizeText live until this whole call ends, so both c_str()
    // pointers stay valid while the text is formatted.
    LoadFormattedString(out, instance, IDS_DISK_FREE, SizeText(freeBytes).c_str(), SizeText(totalBytes).c_str());
    return out;
}

void ShowCannotChangeFolder(HINSTANCE instance, HWND owner, const std::string& path) {
    std::vector<char> shown(path.begin(), path.end());
    // The terminator is added before converting and lies outside the path.size() bytes converted,
    // so an empty path still gives a valid empty string.
    shown.push_back(0);
    OemToCharBuffA(shown.data(), shown.data(), static_cast<DWORD>(path.size()));
    MessageBoxFormatted(instance, owner, IDS_CANNOT_CHANGE_FOLDER, shown.data(), kProgramCaption, MB_OK | MB_ICONSTOP);
}
