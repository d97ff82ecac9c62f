/*
 * Reserves a temporary file beside the target and on Commit moves it over the target; the
 * committed flag tells the destructor whether a leftover must be deleted.
 */
#include "output/staged_output.h"

#include <windows.h>

#include "common/file_system.h"

StagedOutput::StagedOutput(const std::string& target) : target_(target) {
    char folder[MAX_PATH];
    if (!GetFolderOfPath(target.c_str(), folder, sizeof(folder))) return;
    char temporary[MAX_PATH];
    // Creates the (empty) file, so the name stays ours.
    if (GetTempFileNameA(folder, "QRN", 0, temporary) == 0) return;
    temporary_ = temporary;
}

StagedOutput::~StagedOutput() {
    if (!committed_ && !temporary_.empty()) DeleteFileA(temporary_.c_str());
}

bool StagedOutput::Commit() {
    if (temporary_.empty() || committed_) return false;
    // Both names lie in the same folder, so this is a rename rather than a copy.
    if (!MoveFileExA(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return false;
    committed_ = true;
    return true;
}
