// pixora-image pages FILE: the number of pages or frames.
#include <cstdio>

#include "imagelib/image_document.h"
#include "tools/pixora-image/commands.h"

int RunPages(int argc, char** argv) {
    if (argc != 1) return Usage("pages FILE");
    ImageDocument document(argv[0]);
    if (!document.CountPages()) {
        std::fprintf(stderr, "%s\n", document.ErrorText());
        return 1;
    }
    std::printf("%d\n", document.PageCount());
    return 0;
}
