/*
 * Turns the names given for printing into a flat list and passes a list of files to the print run.
 * BuildPrintList comes first and replaces patterns by the files they match; PrintFileList then
 * fills a PrintJob from the list and the caller's settings, and writes the job's options back
 * afterwards.
 */
#include "app/print_files.h"

#include <cstring>
#include <string>

#include "common/file_system.h"
#include "common/path_helpers.h"
#include "filedata/description_file.h"
#include "output/print_job.h"

namespace {

bool IsPattern(const char* path) { return std::strpbrk(FileNamePart(path), "*?") != nullptr; }

// The files of pattern's folder matching it, in the file list's name order.
void ExpandPattern(const char* pattern, StringList* out) {
    // Everything before the last component: for "pics\*.bmp" that is "pics\", and for a bare
    // "*.bmp" it is empty.
    const std::string folder(pattern, FileNamePart(pattern));
    char path[kMaxPath];
    for (const std::string& name : FolderFileNames(folder, FileNamePart(pattern))) {
        // A name that JoinPath refuses is left out and the rest go on.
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

bool PrintFileList(HINSTANCE instance, const StringList& files, PrintOptions* settings, bool showSetup,
                   bool oemDescriptions) {
    PrintJob job;
    job.instance = instance;
    job.options = *settings;
    job.showOptionsDialog = showSetup;
    for (size_t i = 0; i < files.Count(); ++i) job.files.emplace_back(files[i]);
    job.describe = [oemDescriptions](const char* path, std::string* text) {
        return DescriptionFile::ReadOne(path, oemDescriptions, text);
    };
    const bool printed = PrintFiles(&job);
    *settings = job.options;
    return printed;
}
