// The viewer's files: opening lists (patterns, folders, sequence files),
// showing a file, moving between files and pages, the read-ahead document,
// closing, dropping files, saving the list as a sequence and the idle step
// that decodes in small steps.
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "common/options.h"
#include "common/path_helpers.h"
#include "filedata/description_file.h"
#include "imagelib/image_kind.h"
#include "resources/resource.h"
#include "ui/message_boxes.h"
#include "ui/window_helpers.h"
#include "viewer/sequence_file.h"
#include "viewer/viewer_timers.h"
#include "viewer/viewer_window.h"

namespace {


// Random15 promises 0 to 32767; the mask keeps to that where RAND_MAX is larger.
int ProcessRandom() { return std::rand() & 0x7FFF; }

// Ignores case; ext includes its dot, as in ".QIS".
bool HasExtension(const char* path, const char* ext) { return _stricmp(ExtensionPart(path), ext) == 0; }

bool IsPattern(const char* name) { return std::strpbrk(name, "*?") != nullptr; }

// A file on a disk that can be read: not a folder, a device or a name that
// cannot be reached.
bool NamesReadableFile(const std::string& path) {
    // All sharing modes are granted so that another program's open handle is less likely to make
    // this fail. Opening a folder fails without FILE_FLAG_BACKUP_SEMANTICS, and a device such as
    // NUL opens but is not of the disk type.
    const ui::KernelHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file && GetFileType(file.get()) == FILE_TYPE_DISK;
}

}  // namespace

// Works in two stages: the names are first expanded into entries without touching the list, and
// only when these hold something usable are the list changed and a file shown. Three indexes are
// in play: show counts in names, chosen in entries and target in the list. True when a file was
// shown or a sequence file was read.
bool ViewerWindow::OpenList(const StringList& names, int show, int placementMode, unsigned flags) {
    HCURSOR oldCursor = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    std::vector<std::string> entries;
    int chosen = -1;
    bool sequenceRead = false;
    // A single name brings in its folder; several names are the list wanted
    // (expanding each would list the folder once per name).
    const bool expand = (flags & openflag::kExpandFolder) && names.Count() == 1;
    for (size_t n = 0; n < names.Count(); ++n) {
        char full[MAX_PATH];
        char* filePart = nullptr;
        const DWORD len = GetFullPathNameA(names[n], sizeof(full), full, &filePart);
        // A length of sizeof(full) or more means the path did not fit. filePart is null for a path
        // ending in a backslash, so such a name is skipped.
        if (len == 0 || len >= sizeof(full) || !filePart || !*filePart) continue;
        // A short (8.3) name is turned into the long one on disk, the form a
        // folder listing gives, so the named file is recognised there.
        char longName[MAX_PATH];
        const DWORD longLen = GetLongPathNameA(full, longName, sizeof(longName));
        if (longLen > 0 && longLen < sizeof(longName) && *FileNamePart(longName)) {
            std::memcpy(full, longName, longLen + 1);
            // filePart must point into full, whose text has just changed, so its offset is taken
            // from longName. The copy above includes the terminator.
            filePart = full + (FileNamePart(longName) - longName);
        }
        const bool pattern = IsPattern(filePart);
        const bool sequence = HasExtension(full, ".QIS");
        // Everything before the file part, with its trailing backslash, so a name can be appended
        // directly.
        const std::string folder(static_cast<const char*>(full), static_cast<const char*>(filePart));
        std::vector<std::string> kept;
        // A pattern is expanded whatever the flags say. A named sequence file is not: its own
        // lines supply the files.
        if (pattern || (expand && !sequence)) {
            for (const std::string& name : FolderFileNames(folder, pattern ? filePart : "*")) {
                const std::string path = folder + name;
                // Keeps the named file even when its extension is not one of an image.
                const bool itself = _stricmp(name.c_str(), filePart) == 0;
                if (itself || (pattern && HasExtension(path.c_str(), ".QIS")) || IsImageFileName(path.c_str()))
                    kept.push_back(path);
            }
            // A named file that is missing from the folder still counts.
            if (!pattern && std::none_of(kept.begin(), kept.end(), [&](const std::string& p) {
                    return _stricmp(FileNamePart(p.c_str()), filePart) == 0;
                }) && FileReadable(full)) {
                kept.push_back(full);
            }
        } else {
            kept.push_back(full);
        }
        const size_t first = entries.size();
        int named = -1;
        for (const std::string& path : kept) {
            if (HasExtension(path.c_str(), ".QIS")) {
                FILE* file = std::fopen(path.c_str(), "rb");
                if (!file) {
                    MessageBoxFormatted(instance_, hwnd_, IDS_CANNOT_OPEN, path.c_str(), kProgramCaption, MB_OK | MB_ICONWARNING);
                    continue;
                }
                StringList paths;
                ReadSequenceLines(file, &paths);
                std::fclose(file);
                // The first sequence read gives the name that SaveSequence later proposes; further
                // ones only add their files.
                if (!sequenceRead) std::snprintf(sequenceFile_, sizeof(sequenceFile_), "%s", path.c_str());
                sequenceRead = true;
                for (size_t i = 0; i < paths.Count(); ++i) entries.push_back(paths[i]);
            } else {
                if (static_cast<int>(n) == show && named < 0 && _stricmp(FileNamePart(path.c_str()), filePart) == 0)
                    named = static_cast<int>(entries.size());
                entries.push_back(path);
            }
        }
        // chosen is the named file's place in entries, or the first entry its name brought in. If
        // the name expands to five files and is the third, chosen is 2; inserted at list index 4,
        // the target is 6.
        if (static_cast<int>(n) == show && entries.size() > first) chosen = named >= 0 ? named : static_cast<int>(first);
    }

    // Names that bring in no file at all (missing, folders, devices) leave
    // the list, its position and a pending start-up wait as they were.
    if (!sequenceRead && std::none_of(entries.begin(), entries.end(), NamesReadableFile)) {
        SetCursor(oldCursor);
        return false;
    }
    KillTimer(hwnd_, timer::kStartupTimer);
    // Comes after the check above, so a mistyped name does not cost the user the present list.
    if (placementMode == placement::kReplace) CloseAll();
    if (flags & openflag::kReplaceDuplicates) {
        for (const std::string& path : entries) {
            // Runs backwards because Remove shifts the later documents down, which would make a
            // forward loop skip one.
            for (int i = list_.Count() - 1; i >= 0; --i) {
                ImageDocument* d = list_.At(i);
                if (_stricmp(d->FileName(), path.c_str()) != 0) continue;
                // The view, the read-ahead and the load must let go of the document before Remove
                // deletes it, or they would keep a dangling pointer.
                if (view_.Document() == d) view_.SetDocument(nullptr, false, true, false);
                if (loads_.ReadAhead() == d) ForgetReadAhead();
                if (d->IsLoading()) d->EndLoad(false);
                list_.Remove(i);
                // Removing a document in front of the current one moves that one down a place. If
                // the current one itself goes, the clamp below keeps the index inside the list.
                if (i < current_) --current_;
            }
        }
        current_ = std::clamp(current_, 0, std::max(0, list_.Count() - 1));
    }
    int at = list_.Count();
    if (placementMode == placement::kInsertBefore) at = list_.Empty() ? 0 : current_;
    if (placementMode == placement::kInsertAfter) at = list_.Empty() ? 0 : current_ + 1;
    // Keeps current_ on the same file: with current_ at 3 and two files inserted before it, that
    // file is now at 5.
    if (at <= current_ && !list_.Empty() && placementMode == placement::kInsertBefore)
        current_ += static_cast<int>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        list_.Insert(at + static_cast<int>(i), std::make_unique<ImageDocument>(entries[i].c_str()));
    // When the wanted name brought nothing in, the first file of the list is shown.
    const int target = chosen >= 0 ? at + chosen : 0;

    // The random order maps list indexes, which the insertions have shifted.
    ResetOrder();
    slide_.SetMove(direction::kForward, false);
    if (!list_.Empty()) ListBecameNonEmpty();
    bool shown = false;
    if (!entries.empty() || !list_.Empty()) shown = ShowIndex(std::clamp(target, 0, std::max(0, list_.Count() - 1)));
    if (shown) AfterMove();
    if (!shown && sequenceRead) ShowWithoutPicture(false);
    if (options_.SSAutoMode == 2 && list_.Count() > 1) StartSlideShow();
    RefreshStates();
    SetCursor(oldCursor);
    return shown || sequenceRead;
}

// Makes index current and shows it: the document goes to the view, a first step is decoded, then
// zoom and window size are fitted. IdleStep decodes the rest. Read-ahead and the release of other
// documents are left to AfterMove, which callers that move within the list run afterwards. An
// index without a document empties the view and gives false.
bool ViewerWindow::ShowIndex(int index) {
    zoom_.SetAutoSized(false);
    zoom_.SetUserResized(false);
    current_ = index;
    zoom_.ClearSelection();
    view_.SetZoom(100);
    if (!zoom_.Locked()) zoom_.SetFactor(1.0);
    ImageDocument* d = list_.At(index);
    if (!d) {
        view_.SetDocument(nullptr, false, true, false);
        Layout();
        RefreshStatus();
        RefreshStates();
        SetFrameTitle();
        return false;
    }
    view_.SetDither(options_.Dither8, options_.Dither16);
    view_.SetGamma(options_.GammaCorrect ? options_.GammaValue : 1.0);
    view_.SetColorProfiles(options_.ColorProfiles != 0);
    view_.SetAutoOrient(options_.AutoOrient != 0);
    description_.clear();
    DescriptionFile::ReadOne(d->FileName(), options_.OemConvertDesc != 0, &description_);
    SetFrameTitle();
    RefreshStatus();
    // The new file's texts show at once, before its first rows are decoded.
    if (statusBar_) UpdateWindow(statusBar_);
    // The saved placement is applied once, with the first document shown outside full screen.
    if (!placementRestored_ && !IsFullScreen()) {
        placementRestored_ = true;
        showCommand_ = RestoreWindowPlacement(kOptionsKeyPath, kPlacementValue, hwnd_,
                                              options_.AutoSizeWindow ? SW_HIDE : SW_SHOWDEFAULT);
        // Hiding and the default both turn into a plain show; another command, such as
        // SW_SHOWMAXIMIZED, survives and keeps AutoSize away below.
        if (showCommand_ == SW_HIDE || showCommand_ == SW_SHOWDEFAULT) showCommand_ = SW_SHOW;
    }
    ComputeMaximumDecodeSize();
    view_.SetDocument(d, false, false, false);
    if (!IsAnimationKind(d->Kind())) view_.SetFrame(d->CurrentPageIndex());
    // A document already finished by the read-ahead needs no step, and one still loading goes on
    // in IdleStep.
    if (!d->IsLoading() && !ImageView::DocumentDone(d)) {
        view_.LoadStep(1, false);
    }
    if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
    // A pending display change forces a leave and a fresh entry even when the window is in full
    // screen already.
    if (options_.FullScreenMode && (!IsFullScreen() || displayChangePending_)) {
        if (IsFullScreen()) LeaveFullScreen();
        EnterFullScreen();
        displayChangePending_ = false;
    } else if (!options_.FullScreenMode && IsFullScreen()) {
        LeaveFullScreen();
    }
    ApplyTopmost();
    // A locked zoom keeps its factor, and so does a view with both automatic fits off; otherwise
    // the picture is fitted to the window.
    if (zoom_.Locked() || (!options_.AutoShrink && !options_.AutoZoom))
        ApplyZoom();
    else
        ApplyFit(false);
    InvalidateRect(view_.Handle(), nullptr, TRUE);
    if (options_.AutoSizeWindow && !IsZoomed(hwnd_) && !IsFullScreen() && showCommand_ != SW_SHOWMAXIMIZED)
        AutoSize();
    else if (!IsWindowVisible(hwnd_))
        ShowWindow(hwnd_, showCommand_);
    // The saved placement's show command serves its first show only: a
    // window the user restored from maximised auto-sizes again.
    showCommand_ = SW_SHOW;
    Layout();
    // Pages cannot be counted during a load; IdleStep makes up for it when the load ends.
    if (!d->PagesKnown() && !d->IsLoading()) d->CountPages();
    RefreshStatus();
    RefreshStates();
    SetFrameTitle();
    return true;
}

// Ignores an index outside the list and pairs ShowIndex with the AfterMove it needs.
void ViewerWindow::GoTo(int index) {
    if (index < 0 || index >= list_.Count()) return;
    if (index != current_) zoom_.ClearSelection();
    ShowIndex(index);
    AfterMove();
}

void ViewerWindow::AfterMove() {
    if (slide_.Running()) {
        if (slide_.AtEnd(current_, list_.Count(), options_.SSWrap != 0)) {
            StopSlideShow();
        } else {
            ImageDocument* d = CurrentDocument();
            // The delay starts only with a finished picture. For one still loading, IdleStep sets
            // the timer when the load ends.
            if (d && !d->IsLoading()) SetTimer(hwnd_, timer::kSlideTimer, options_.SSDelayMS, nullptr);
        }
    }
    // The read-ahead is chosen first because ReleaseOthers spares it. The other way round, the old
    // read-ahead would be spared and stay in memory after a new one is picked.
    ChooseReadAhead();
    ReleaseOthers();
    RefreshStates();
}

// Frees what every document holds except the shown one and the read-ahead, so memory does not grow
// with the number of files visited. A released document starts again at its first page.
void ViewerWindow::ReleaseOthers() {
    ImageDocument* shown = CurrentDocument();
    for (int i = 0; i < list_.Count(); ++i) {
        ImageDocument* d = list_.At(i);
        if (d == shown || d == loads_.ReadAhead()) continue;
        if (d->IsLoading()) d->EndLoad(true);
        d->ReleaseAll();
        d->SetCurrentPage(0);
    }
}

// Pages count from 0; animations are refused because their frames are not pages to turn. The view
// gives up the document before its data is released, and ShowIndex then shows it again on the new
// page.
void ViewerWindow::ShowPage(int page) {
    ImageDocument* d = CurrentDocument();
    if (!d || IsAnimationKind(d->Kind())) return;
    if (!d->PagesKnown() && !d->IsLoading()) d->CountPages();
    if (page < 0 || page >= d->PageCount() || page == d->CurrentPageIndex()) return;
    view_.SetDocument(nullptr, false, false, false);
    if (d->IsLoading()) d->EndLoad(false);
    d->ReleaseAll();
    d->SetCurrentPage(page);
    ShowIndex(current_);
}

// Needed after any change to the list, even one that keeps the count: the order is rebuilt by
// itself only when the count differs.
void ViewerWindow::ResetOrder() { slide_.Order().Reset(); }

// Clears the waiting flag as well, so that a slide show does not wait for a document nobody is
// loading.
void ViewerWindow::ForgetReadAhead() {
    loads_.ForgetReadAhead();
    slide_.SetWaitingForReadAhead(false);
}

// Picks the document likely to be wanted next and gives up a previous choice that no longer fits.
// Decoding starts here only if the shown document is done; otherwise IdleStep starts it later.
void ViewerWindow::ChooseReadAhead() {
    if (list_.Count() < 2 || !options_.SSReadAhead) {
        ForgetReadAhead();
        return;
    }
    const int candidate = slide_.Order().ReadAheadIndex(slide_.Direction(), slide_.Wrap(), list_.Count(),
                                                             current_, ProcessRandom);
    ImageDocument* next = candidate >= 0 && candidate != current_ ? list_.At(candidate) : nullptr;
    // The old read-ahead may have just become the shown document: its load goes on.
    ImageDocument* old = loads_.ReadAhead();
    if (old && old != next && old != CurrentDocument() && old->IsLoading()) old->EndLoad(true);
    loads_.SetReadAhead(next);
    if (!next) return;
    // The read-ahead maximum: the same fit box, or the locked zoom's size.
    SIZE max = {0, 0};
    if (zoom_.Locked()) {
        next->Kind();  // its size is known once it is identified
        if (zoom_.Factor() < 1.0)
            max = {static_cast<LONG>(next->NativeWidth() * zoom_.Factor() + 0.5),
                   static_cast<LONG>(next->NativeHeight() * zoom_.Factor() + 0.5)};
    } else if (options_.AutoShrink) {
        max = AvailableArea();
    }
    loads_.SetReadAheadMax(max);
    ImageDocument* d = CurrentDocument();
    if (d && ImageView::DocumentDone(d)) BeginReadAhead();
}

void ViewerWindow::BeginReadAhead() {
    ImageDocument* next = loads_.ReadAhead();
    // Makes repeated calls harmless: a load that is running or done is not begun again.
    if (!next || next->IsLoading() || ImageView::DocumentDone(next)) return;
    LoadRequest request;
    request.ditherMode = options_.Dither8;
    request.dither16 = options_.Dither16;
    // All frames are wanted only for an animation that will play.
    request.allPages = IsAnimationKind(next->Kind()) && !options_.DisableGIFAnim;
    request.deviceDependent = options_.UseDDB;
    request.gamma = options_.GammaCorrect ? options_.GammaValue : 1.0;
    request.colorProfiles = options_.ColorProfiles;
    request.autoOrient = options_.AutoOrient;
    request.busy = ShowWaitCursorWhileBusy;
    loads_.BeginReadAhead(request);
    // One that could not be begun is forgotten.
    if (!loads_.ReadAhead()) slide_.SetWaitingForReadAhead(false);
}

// Removes the shown document from the list, not from the disk, and shows a neighbour; closing the
// last one ends in CloseAll. The view, the read-ahead and the load let go before Remove deletes
// the document.
void ViewerWindow::CloseCurrent() {
    ImageDocument* d = CurrentDocument();
    description_.clear();
    view_.SetDocument(nullptr, false, true, false);
    if (d) {
        if (loads_.ReadAhead() == d) ForgetReadAhead();
        if (d->IsLoading()) d->EndLoad(false);
        list_.Remove(current_);
    }
    const int lastMove = slide_.Direction();
    // After the removal current_ already names the following file. Closing index 3 thus shows the
    // former 4, or with this option after a backward move, 2. The clamp covers both ends of the
    // list.
    if (options_.RemoveDirectional && (lastMove == direction::kBackward || lastMove == direction::kRandomBackward))
        --current_;
    current_ = std::clamp(current_, 0, std::max(0, list_.Count() - 1));
    ResetOrder();
    SetFrameTitle();
    RefreshStatus();
    if (!list_.Empty()) {
        GoTo(current_);
        return;
    }
    CloseAll();
    if (IsFullScreen()) LeaveFullScreen(true);
    if (options_.AutoSizeWindow && !IsZoomed(hwnd_)) AutoSize();
    RefreshStates();
}

void ViewerWindow::CloseAll() {
    view_.SetDocument(nullptr, false, true, false);
    StopSlideShow();
    // Loads are ended before Clear deletes the documents they belong to.
    for (int i = 0; i < list_.Count(); ++i) {
        if (list_.At(i)->IsLoading()) list_.At(i)->EndLoad(false);
    }
    list_.Clear();
    current_ = 0;
    ForgetReadAhead();
    ResetOrder();
    description_.clear();
    slide_.SetMove(direction::kForward, false);
    zoom_.ClearSelection();
    status_.Set(1, "");
    RefreshStatus();
    RefreshStates();
    SetFrameTitle();
    Layout();
}

void ViewerWindow::DropFiles(HDROP drop) {
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    HCURSOR old = count > 100 ? SetCursor(LoadCursorA(nullptr, IDC_WAIT)) : nullptr;
    StringList names;
    for (UINT i = 0; i < count; ++i) {
        char name[MAX_PATH];
        if (DragQueryFileA(drop, i, name, sizeof(name))) names.Add(name);
    }
    // Frees the drop's memory, so the names are collected before it.
    DragFinish(drop);
    if (old) SetCursor(old);
    const int mode = options_.DropMode == 1 ? placement::kReplace : placement::kInsertAfter;
    // The warning appears only when OpenList found nothing to show; unreadable names among
    // readable ones pass without a message.
    if (!names.Empty() && !OpenList(names, 0, mode, 0))
        MessageBoxFromString(instance_, hwnd_, IDS_NO_READABLE_DROPPED, kProgramCaption, MB_OK | MB_ICONWARNING);
}

void ViewerWindow::SaveSequence() {
    char title[128] = {};
    LoadStringA(instance_, IDS_SAVE_SEQUENCE, title, sizeof(title));
    char path[MAX_PATH] = {};
    char initialDir[MAX_PATH] = {};
    if (sequenceFile_[0]) {
        // Proposes the sequence last read or saved, in its own folder; without one, the dialog
        // starts in the last open folder.
        std::snprintf(path, sizeof(path), "%s", sequenceFile_);
        GetFolderOfPath(sequenceFile_, initialDir, sizeof(initialDir));
    } else {
        std::snprintf(initialDir, sizeof(initialDir), "%s", options_.OpenFolder);
    }
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = hwnd_;
    ofn.lpstrFilter = "Image Sequences (*.QIS)\0*.QIS\0";
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof(path);
    ofn.lpstrInitialDir = initialDir;
    ofn.lpstrTitle = title;
    ofn.lpstrDefExt = "QIS";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    // Cancelling leaves the remembered sequence and folder alone.
    if (!GetSaveFileNameA(&ofn)) return;
    std::snprintf(sequenceFile_, sizeof(sequenceFile_), "%s", path);
    WriteSequenceFile(path);
    GetFolderOfPath(path, options_.OpenFolder, sizeof(options_.OpenFolder));
}

bool ViewerWindow::WriteSequenceFile(const char* path) {
    char title[128] = {};
    LoadStringA(instance_, IDS_SAVE_SEQUENCE, title, sizeof(title));
    // Binary mode, because the lines are written with their own CR LF; text mode would add a
    // second CR.
    FILE* file = std::fopen(path, "wb");
    if (!file) {
        ShowLastError(hwnd_, title);
        return false;
    }
    StringList names(false);
    for (int i = 0; i < list_.Count(); ++i) names.Add(list_.At(i)->FileName());
    const bool ok = WriteSequenceLines(file, names);
    if (!ok) ShowLastError(hwnd_, title);
    std::fclose(file);
    return ok;
}

// Decodes the current page again from the start with the present options, keeping page and scroll
// position. The other commands use it to resume a load they had to end.
void ViewerWindow::ReloadCurrent() {
    ImageDocument* d = CurrentDocument();
    if (!d) return;
    const int page = d->CurrentPageIndex();
    const int sx = view_.ScrollX(), sy = view_.ScrollY();
    if (d->IsLoading()) d->EndLoad(false);
    view_.SetDocument(nullptr, false, false, false);
    d->ReleaseAll();
    d->SetCurrentPage(page);
    view_.SetDither(options_.Dither8, options_.Dither16);
    view_.SetGamma(options_.GammaCorrect ? options_.GammaValue : 1.0);
    view_.SetColorProfiles(options_.ColorProfiles != 0);
    view_.SetAutoOrient(options_.AutoOrient != 0);
    view_.SetDocument(d, false, false, false);
    if (!IsAnimationKind(d->Kind())) view_.SetFrame(page);
    view_.LoadStep(1, true);
    // ScrollBy takes a distance, so the remembered position is restored as the difference from
    // where the view stands now.
    view_.ScrollBy(sx - view_.ScrollX(), sy - view_.ScrollY());
    Layout();
    RefreshStatus();
    ApplyZoom();
    ClearArrows();
}

// One short turn of background work: scroll for the arrow keys held down, then let the scheduler
// decode a slice of the shown document or the read-ahead. What follows depends on whose slice it
// was and whether it ended the load.
void ViewerWindow::IdleStep() {
    ImageDocument* d = CurrentDocument();
    // Keyboard scrolling at a speed that does not depend on the idle rate.
    if (hwnd_ && IsWindowVisible(hwnd_) && d) {
        // Opposite keys held together cancel out.
        const int dx = (arrows_[3] ? 1 : 0) - (arrows_[2] ? 1 : 0);
        const int dy = (arrows_[1] ? 1 : 0) - (arrows_[0] ? 1 : 0);
        if (dx == 0 && dy == 0) {
            lastScrollTick_ = 0;
            meanScrollInterval_ = 0;
        } else {
            const DWORD now = GetTickCount();
            // A running mean in which the newest interval weighs one eighth: a mean of 20 ms and a
            // new interval of 60 give (60 + 140) / 8 = 25. A last tick of 0 means scrolling has
            // just begun, so a small 2 stands in.
            meanScrollInterval_ = lastScrollTick_ == 0
                                      ? 2
                                      : static_cast<int>((now + 7 * meanScrollInterval_ - lastScrollTick_) / 8);
            lastScrollTick_ = now;
            RECT client;
            GetClientRect(view_.Handle(), &client);
            auto distance = [&](int extent) {
                // A tenth of the view per 50 ms, about two views a second. For 800 pixels and a
                // mean of 20 ms, 81 * 20 / 50 moves 32 pixels; with Shift the step is 5 and the
                // move 2. The lower clamp keeps short intervals from rounding down to no movement.
                int step = extent / 10 + 1;
                if (GetKeyState(VK_SHIFT) < 0) step /= 16;
                if (GetKeyState(VK_CONTROL) < 0) step *= 4;
                return std::clamp(step * meanScrollInterval_ / 50, 1, 1000);
            };
            view_.ScrollBy(dx * distance(client.right), dy * distance(client.bottom));
        }
    }
    const LoadScheduler::Slice slice = loads_.RunSlice(view_, d);
    if (!slice.document) return;
    if (slice.shown) {
        if (slice.painted) RefreshProgress(d);
        if (!slice.ended) return;
        // Pages cannot be counted while the first load runs.
        if (!d->PagesKnown() && !IsAnimationKind(d->Kind())) {
            d->CountPages();
            RefreshStates();
        }
        // The slide's delay and the read-ahead both wait for this moment, when the shown picture
        // is complete.
        if (slide_.Running()) SetTimer(hwnd_, timer::kSlideTimer, options_.SSDelayMS, nullptr);
        if (options_.SSReadAhead) BeginReadAhead();
        RefreshStatus();
        Layout();
        return;
    }
    // A slide show waiting for the read-ahead file moves on when it is
    // done, and also when it failed (it then shows the file's error).
    const bool slideWaits = slide_.WaitingForReadAhead();
    if (slice.forgotten) slide_.SetWaitingForReadAhead(false);
    // A finished read-ahead takes its bar away.
    RefreshProgress(slice.document);
    if (slideWaits && slice.ended) SlideTick();
    if (slice.ended) RefreshStatus();
}
