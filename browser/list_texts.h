// The file list's texts from the locale and the program's string table:
// column formats, totals and the folder-change failure. Windows only.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "browser/column_text.h"
#include "browser/file_list.h"

class LocaleColumnFormats : public ColumnFormats {
public:
    // Loads the parent-folder and drive texts from instance's string table.
    explicit LocaleColumnFormats(HINSTANCE instance);
    void Number(uint64_t value, char* out, size_t outSize) const override;
    void DateTime(uint64_t fileTime, char* out, size_t outSize) const override;
    const char* ParentFolderText() const override { return parent_; }
    const char* DriveText() const override { return drive_; }

private:
    char parent_[256] = {};
    char drive_[256] = {};
};

// The details header of a column: its string (30 to 35) with the last
// character replaced by the sort marker of order.
std::string HeaderText(HINSTANCE instance, int columnId, const SortOrder& order);
// "总共 1 个文件 (%s)" or "总共 %d 个文件 (%s)" for the listed files.
std::string TotalsText(HINSTANCE instance, const ListTotals& totals);
// "选择了 %d 个文件 (%s)" for selected plain files.
std::string SelectionText(HINSTANCE instance, int files, uint64_t bytes);
// "还剩 %s，总共 %s" for a drive's free and total bytes; "" when the drive does not answer.
std::string DriveSpaceText(HINSTANCE instance, const char* root);
// The message box of a folder that cannot be entered (path in the OEM code page).
void ShowCannotChangeFolder(HINSTANCE instance, HWND owner, const std::string& path);
