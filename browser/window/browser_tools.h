// BrowserTools: the browser's commands that hand the selection of the file
// list (or the folder of the tree or the shortcuts pane) to the program's
// output and file engines: convert, print and its setup, wallpaper, copy to
// and move to, find images, sequence rename, the folder listing and the
// maker's home page. Each command holds the folder watcher while it changes
// the folder shown and brings the list up to date afterwards.
//
// The frame makes one for a command (it keeps no state between commands)
// after its own enabling rules have let the command through:
//   if (BrowserTools(*this).OnCommand(id)) return;
#pragma once

#include <set>
#include <string>
#include <vector>

class BrowserWindow;
struct FileItem;

class BrowserTools {
public:
    explicit BrowserTools(BrowserWindow& frame) : frame_(frame) {}
    // True for the commands handled here.
    bool OnCommand(int command);

private:
    void Convert();
    void Print();
    void PrintSetup();
    // restore: the previous wallpaper; else the focused image, tiled or centred.
    void Wallpaper(bool restore, bool tile);
    void Transfer(bool move);
    void FindImages();
    void SequenceRename();
    void FolderListing();

    // The full paths of the selected plain files, in row order.
    std::vector<std::string> SelectedFilePaths() const;
    std::set<std::string> ListedNames() const;
    // The quick refresh, then every item that was not listed before selected.
    void RefreshSelectingNew(const std::set<std::string>& before);
    void WriteChangedDescriptions();

    BrowserWindow& frame_;
};
