#include "app/print_files.h"

#include <cstring>
#include <string>

#include "common/file_system.h"
#include "common/path_helpers.h"
#include "ui/message_boxes.h"

namespace {

bool IsPattern(const char* path) { return std::strpbrk(FileNamePart(path), "*?") != nullptr; }

// The files of pattern's folder matching it, in the file list's name order.
void ExpandPattern(const char* pattern, StringList* out) {
    const std::string folder(pattern, FileNamePart(pattern));
    char path[kMaxPath];
    for (const std::string& name : FolderFileNames(folder, FileNamePart(pattern))) {
        if (JoinPath(path, sizeof(path), folder.c_str(), name.c_str())) out->Add(path);
    }
}

}  // namespace

void BuildPrintList(const StringList& files, StringList* out) {
    for (size_t i = 0; i < files.Count(); ++i) {
        if (IsPattern(files[i]))
            ExpandPattern(files[i], out);
        else
            out->Add(files[i]);
    }
}

bool PrintFileList(HINSTANCE, const StringList& files, PrintOptions*) {
    if (files.Empty()) return false;
    MessageBoxA(nullptr, "Printing is not available in this version of Pixora 32 yet.", kProgramCaption,
                MB_OK | MB_ICONINFORMATION);
    return false;
}
