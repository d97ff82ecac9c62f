// pixora-image probe FILE...: one line per file with its kind, size, colour
// class and description, tab-separated.
#include <cstdio>

#include "imagelib/image_document.h"
#include "imagelib/image_kind.h"
#include "tools/pixora-image/commands.h"

// Identifies the files one after another, and a file that cannot be identified does not stop the
// run. Its line carries kind -1, zeros and the error text in the description column, so it keeps
// the six columns of a normal line. The exit status is 1 if at least one file failed.
int RunProbe(int argc, char** argv) {
    if (argc < 1) return Usage("probe FILE...");
    int status = 0;
    for (int i = 0; i < argc; ++i) {
        const char* path = argv[i];
        ImageDocument document(path);
        if (!document.Identify()) {
            std::printf("%s\t-1\t0\t0\t0\t%s\n", path, document.ErrorText());
            status = 1;
            continue;
        }
        const int width = document.NativeWidth(0);
        const int height = document.NativeHeight(0);
        const ColorClass colorClass = document.ColorClassOf(0);
        char description[600];
        DescribeImage(description, sizeof(description), path, document.Kind(), width, height, colorClass, false,
                      false);
        std::printf("%s\t%d\t%d\t%d\t%d\t%s\n", path, document.Kind(), width, height, colorClass, description);
    }
    return status;
}
