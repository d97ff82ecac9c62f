// The viewer's Save As: the picture (or the selected rectangle of it) saved
// through the conversion writers, then shown from the file written.
#include <cstring>
#include <string>

#include "common/file_system.h"
#include "common/options.h"
#include "filedata/description_file.h"
#include "output/save_picture_as.h"
#include "viewer/viewer_window.h"

void ViewerWindow::CopyDescription(const char* from, const char* to) {
    const bool oem = options_.OemConvertDesc != 0;
    std::string text;
    if (DescriptionFile::ReadOne(from, oem, &text)) DescriptionFile::WriteOne(to, text, options_.HiddenDesc != 0, oem);
}

bool ViewerWindow::SelectionPixels(ImageDocument* document, RECT* pixels) const {
    // The selection is kept in 1/10000 of the full picture.
    if (zoom_.Selection().Empty()) return false;
    const int width = document->NativeWidth(), height = document->NativeHeight();
    const UnitRect& units = zoom_.Selection();
    *pixels = RECT{MulDiv(units.left, width, 10000), MulDiv(units.top, height, 10000),
                   MulDiv(units.right, width, 10000), MulDiv(units.bottom, height, 10000)};
    return true;
}

void ViewerWindow::SaveAsCommand() {
    ImageDocument* document = CurrentDocument();
    if (!document) return;
    RECT pixels{};
    const bool selected = SelectionPixels(document, &pixels);
    char current[MAX_PATH] = {};
    lstrcpynA(current, document->FileName(), sizeof(current));
    char folder[256] = {};
    GetFolderOfPath(current, folder, sizeof(folder));
    char name[MAX_PATH] = {};
    lstrcpynA(name, current, sizeof(name));
    if (!SavePictureAs(instance_, hwnd_, document, selected ? &pixels : nullptr, folder, name, &options_.Convert))
        return;

    if (GetFolderOfPath(name, folder, sizeof(folder)) && std::strlen(folder) < sizeof(options_.OpenFolder))
        std::memcpy(options_.OpenFolder, folder, std::strlen(folder) + 1);
    zoom_.ClearSelection();
    if (lstrcmpiA(name, current) != 0) {
        CopyDescription(current, name);
        StringList names;
        names.Add(name);
        OpenList(names, 0, placement::kInsertAfter, 0);
    } else {
        // Written over the file shown: read it anew.
        ReloadCurrent();
    }
    FileChanged(name);
}
