/*
 * Runs a conversion from the user's choices to the finished batch: the dialog edits a copy of the
 * stored options, the accepted choices go back to the store, and ConvertBatch works through the
 * paths while a progress window, if one opened, follows it.
 */
#include "output/convert_files.h"

#include <commctrl.h>

#include "output/convert_dialogs.h"
#include "output/progress_convert_host.h"
#include "resources/resource.h"
#include "ui/progress_dialog.h"

bool ConvertFiles(HINSTANCE instance, HWND owner, const std::vector<std::string>& paths, ConvertOptions* stored,
                  const DescriptionCopier& copyDescription) {
    ConvertOptions working = *stored;
    // Cleared first, so that a nonzero value afterwards comes from this run of the dialog.
    working.keepJpegOptions = 0;
    if (!RunConvertDialog(instance, owner, &working)) return false;
    stored->outputFormat = working.outputFormat;
    stored->existingFile = working.existingFile;
    stored->removeSource = working.removeSource;
    if (working.keepJpegOptions) stored->jpeg = working.jpeg;
    return ConvertFilesWithProgress(instance, owner, paths, working, copyDescription);
}

bool ConvertFilesWithProgress(HINSTANCE instance, HWND owner, const std::vector<std::string>& paths,
                              const ConvertOptions& options, const DescriptionCopier& copyDescription) {
    char title[80] = {};
    LoadStringA(instance, IDS_CONVERT, title, sizeof(title));
    HWND progress = OpenProgressDialog(instance, owner, title, 0);
    if (progress) {
        // ConvertBatch gives each file 100 units, so three files make a range of 0 to 300.
        SendDlgItemMessageA(progress, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, static_cast<LPARAM>(100 * paths.size()));
    }
    ProgressConvertHost host(instance, owner, progress);
    const bool any = ConvertBatch(paths, options, host, copyDescription);
    if (progress) DestroyWindow(progress);
    return any;
}
