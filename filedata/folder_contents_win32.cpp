/*
 * Writes the shown file list as a text table and opens it, going over the rows twice. The first
 * pass only measures, so that ListingLayout knows the final column widths; header, rule and row
 * lines are then formatted with them and written. ExportProgress spans both passes, and a
 * cancelled Step ends the command from either one. Early returns leave the dialog and cursor to
 * its destructor.
 */
#include "filedata/folder_contents.h"

#include <commctrl.h>
#include <shellapi.h>

#include "common/handles.h"
#include "ui/message_boxes.h"
#include "ui/progress_dialog.h"
#include "resources/resource.h"

namespace {

constexpr UINT kProgressDelayMs = 500;
constexpr size_t kRowsPerStep = 10;
constexpr size_t kCellLength = 256;
constexpr char kFileName[] = "Folder Contents.txt";
constexpr UINT kHeaderIds[kListColumns] = {IDS_LISTING_NAME, IDS_LISTING_SIZE,  IDS_LISTING_TYPE,
                                           IDS_LISTING_DATE, IDS_LISTING_IMAGE, IDS_LISTING_DESCRIPTION};

// GetTempPathA returns 0 on failure and the needed size when the buffer is too short; both cases
// fall back to the current folder. The result ends in a backslash, so a file name can be appended
// directly.
std::string TemporaryFolder() {
    char folder[MAX_PATH] = {};
    const DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder) return ".\\";
    return folder;
}

// The wait cursor and the progress dialog of one export.
class ExportProgress {
public:
    ExportProgress(HINSTANCE instance, HWND owner, size_t rows) : rows_(rows) {
        previousCursor_ = SetCursor(LoadCursor(nullptr, IDC_WAIT));
        char caption[81] = {};
        LoadStringA(instance, IDS_FOLDER_LISTING, caption, sizeof caption);
        dialog_ = OpenProgressDialog(instance, owner, caption, kProgressDelayMs);
        if (dialog_) SendDlgItemMessageA(dialog_, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, 100);
        SetText("Scanning...");
    }
    ~ExportProgress() { Close(); }
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;

    void SetText(const char* text) {
        if (dialog_) SetDlgItemTextA(dialog_, IDC_PROGRESS_TEXT, text);
    }
    // Every few rows: the bar moves and Cancel is looked at. False once cancelled.
    bool Step(size_t row) {
        // Between the steps of ten rows no messages are pumped; only the cancelled state is read.
        if (row % kRowsPerStep != 0) return !ProgressCancelled();
        if (dialog_) {
            // Row 50 of 200 puts the bar at 25. Each pass counts rows from the start, so the bar
            // runs twice.
            SendDlgItemMessageA(dialog_, IDC_PROGRESS_BAR, PBM_SETPOS, rows_ ? row * 100 / rows_ : 0, 0);
            PumpProgressMessages(dialog_);
        }
        return !ProgressCancelled();
    }
    // Keeps the calling thread's last error for the message that follows.
    void Close() {
        // Saved first because DestroyWindow and SetCursor may change it. Both members are cleared
        // below, so the destructor's second call does nothing to the screen.
        const DWORD error = GetLastError();
        if (dialog_) DestroyWindow(dialog_);
        dialog_ = nullptr;
        if (previousCursor_) SetCursor(previousCursor_);
        previousCursor_ = nullptr;
        SetLastError(error);
    }

private:
    size_t rows_;
    HWND dialog_ = nullptr;
    HCURSOR previousCursor_ = nullptr;
};

// Cells are indexed by column id, not by display position; columns not shown stay empty. The ids
// must be in range, which is why callers pass layout.Columns() and not the raw list.
std::array<std::string, kListColumns> RowCells(const ListingSource& source, const std::vector<int>& columns,
                                               size_t row) {
    std::array<std::string, kListColumns> cells;
    for (int column : columns) {
        std::string text = source.cellText(row, column);
        if (text.size() > kCellLength) text.resize(kCellLength);
        cells[static_cast<size_t>(column)] = std::move(text);
    }
    return cells;
}

// A write that succeeds but stores fewer bytes than asked counts as a failure.
bool WriteAll(HANDLE file, const std::string& text) {
    DWORD written = 0;
    return WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

}  // namespace

std::string FolderContentsPath() { return TemporaryFolder() + kFileName; }

bool ExportFolderContents(HINSTANCE instance, HWND owner, const std::vector<int>& columns,
                          const ListingSource& source) {
    // The cell texts are in the system's ANSI code page, so that page decides whether their bytes
    // are counted as UTF-8.
    ListingLayout layout(columns, GetACP() == CP_UTF8);
    ExportProgress progress(instance, owner, source.rows);
    bool imageColumn = false;
    for (int column : layout.Columns()) imageColumn |= column == kListImage;

    for (size_t row = 0; row < source.rows; ++row) {
        const ListingEntry entry = source.entry(row);
        if (entry == ListingEntry::Parent) continue;
        // Refreshing may read the image's header, so it is done only when that column is shown. It
        // must come before RowCells, which fetches the text to measure.
        if (imageColumn && source.refreshImageInfo) source.refreshImageInfo(row);
        layout.Measure(entry, RowCells(source, layout.Columns(), row));
        // Cancelling in this pass leaves an earlier listing untouched, because the file is created
        // only after it.
        if (!progress.Step(row)) return false;
    }

    progress.SetText("Writing...");
    // Kept apart from the path because the shell call also takes it as the working folder.
    const std::string folder = TemporaryFolder();
    const std::string path = folder + kFileName;
    KernelHandle file(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        // An older listing may still be there: it is not shown in its place.
        progress.Close();
        ShowLastErrorTitled(instance, owner, IDS_CANNOT_VIEW_LISTING);
        return false;
    }
    std::array<std::string, kListColumns> headers;
    for (int c = 0; c < kListColumns; ++c) {
        char text[257] = {};
        LoadStringA(instance, kHeaderIds[c], text, sizeof text);
        headers[static_cast<size_t>(c)] = text;
    }
    bool written = WriteAll(file.get(), layout.HeaderLine(headers)) && WriteAll(file.get(), layout.RuleLine());
    // The first failed write ends the loop; the error is reported after the file is closed.
    for (size_t row = 0; written && row < source.rows; ++row) {
        const ListingEntry entry = source.entry(row);
        const std::string line = layout.RowLine(entry, RowCells(source, layout.Columns(), row));
        if (!line.empty()) written = WriteAll(file.get(), line);
        if (!progress.Step(row)) return false;
    }
    // The file was opened without sharing, so it has to be closed before another program can read
    // it.
    file.reset();
    if (!written) {
        progress.Close();
        ShowLastErrorTitled(instance, owner, IDS_CANNOT_VIEW_LISTING);
        return false;
    }

    const HINSTANCE opened = ShellExecuteA(owner, nullptr, path.c_str(), nullptr, folder.c_str(), SW_SHOWDEFAULT);
    progress.Close();
    // ShellExecuteA returns a number in the guise of a handle: above 32 means success, anything
    // else is an error.
    if (reinterpret_cast<INT_PTR>(opened) <= 32) {
        ShowLastErrorTitled(instance, owner, IDS_CANNOT_VIEW_LISTING);
        return false;
    }
    return true;
}
