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

#include "app/options.h"
#include "imagelib/image_kind.h"
#include "output/file_system.h"
#include "output/message_boxes.h"
#include "output/path_helpers.h"
#include "output/window_helpers.h"
#include "viewer/sequence_file.h"
#include "viewer/viewer_commands.h"
#include "viewer/viewer_window.h"

namespace {

constexpr int kCannotOpen = 510;      // "无法打开：%s"
constexpr int kSaveSequenceTitle = 165;  // "保存图片顺序"
constexpr int kDropFailed = 547;
constexpr ULONGLONG kIdleSliceMs = 15;
constexpr ULONGLONG kLoadPaintMs = 40;

int ProcessRandom() { return std::rand() & 0x7FFF; }

bool HasExtension(const char* path, const char* ext) { return _stricmp(ExtensionPart(path), ext) == 0; }

bool IsPattern(const char* name) { return std::strpbrk(name, "*?") != nullptr; }

// A file on a disk that can be read: not a folder, a device or a name that
// cannot be reached.
bool NamesReadableFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool disk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    return disk;
}

}  // namespace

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
        if (len == 0 || len >= sizeof(full) || !filePart || !*filePart) continue;
        // A short (8.3) name is turned into the long one on disk, the form a
        // folder listing gives, so the named file is recognised there.
        char longName[MAX_PATH];
        const DWORD longLen = GetLongPathNameA(full, longName, sizeof(longName));
        if (longLen > 0 && longLen < sizeof(longName) && *FileNamePart(longName)) {
            std::memcpy(full, longName, longLen + 1);
            filePart = full + (FileNamePart(longName) - longName);
        }
        const bool pattern = IsPattern(filePart);
        const bool sequence = HasExtension(full, ".QIS");
        const std::string folder(static_cast<const char*>(full), static_cast<const char*>(filePart));
        std::vector<std::string> kept;
        if (pattern || (expand && !sequence)) {
            for (const std::string& name : FolderFileNames(folder, pattern ? filePart : "*")) {
                const std::string path = folder + name;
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
                    MessageBoxFormatted(instance_, frame_, kCannotOpen, path.c_str(), kProgramCaption, MB_OK | MB_ICONWARNING);
                    continue;
                }
                StringList paths;
                ReadSequenceLines(file, &paths);
                std::fclose(file);
                if (!sequenceRead) std::snprintf(sequenceFile_, sizeof(sequenceFile_), "%s", path.c_str());
                sequenceRead = true;
                for (size_t i = 0; i < paths.Count(); ++i) entries.push_back(paths[i]);
            } else {
                if (static_cast<int>(n) == show && named < 0 && _stricmp(FileNamePart(path.c_str()), filePart) == 0)
                    named = static_cast<int>(entries.size());
                entries.push_back(path);
            }
        }
        if (static_cast<int>(n) == show && entries.size() > first) chosen = named >= 0 ? named : static_cast<int>(first);
    }

    // Names that bring in no file at all (missing, folders, devices) leave
    // the list, its position and a pending start-up wait as they were.
    if (!sequenceRead && std::none_of(entries.begin(), entries.end(), NamesReadableFile)) {
        SetCursor(oldCursor);
        return false;
    }
    KillTimer(frame_, viewer_res::kStartupTimer);
    if (placementMode == placement::kReplace) CloseAll();
    if (flags & openflag::kReplaceDuplicates) {
        for (const std::string& path : entries) {
            for (int i = list_.Count() - 1; i >= 0; --i) {
                ImageDocument* d = list_.At(i);
                if (_stricmp(d->FileName(), path.c_str()) != 0) continue;
                if (view_.Document() == d) view_.SetDocument(nullptr, false, true, false);
                if (readAhead_ == d) ForgetReadAhead();
                if (d->IsLoading()) d->EndLoad(false);
                list_.Remove(i);
                if (i < current_) --current_;
            }
        }
        current_ = std::clamp(current_, 0, std::max(0, list_.Count() - 1));
    }
    int at = list_.Count();
    if (placementMode == placement::kInsertBefore) at = list_.Empty() ? 0 : current_;
    if (placementMode == placement::kInsertAfter) at = list_.Empty() ? 0 : current_ + 1;
    if (at <= current_ && !list_.Empty() && placementMode == placement::kInsertBefore)
        current_ += static_cast<int>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        list_.Insert(at + static_cast<int>(i), std::make_unique<ImageDocument>(entries[i].c_str()));
    const int target = chosen >= 0 ? at + chosen : 0;

    ResetOrder();
    direction_ = direction::kForward;
    wrap_ = false;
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

bool ViewerWindow::ShowIndex(int index) {
    autoSized_ = false;
    userResized_ = false;
    current_ = index;
    SetRectEmpty(&selection_);
    view_.SetZoom(100);
    if (!zoomLocked_) zoomFactor_ = 1.0;
    ImageDocument* d = list_.At(index);
    if (!d) {
        view_.SetDocument(nullptr, false, true, false);
        Layout();
        RefreshStatus();
        RefreshStates();
        UpdateTitle();
        return false;
    }
    view_.SetDither(options_.Dither8, options_.Dither16);
    view_.SetGamma(options_.GammaCorrect ? options_.GammaValue : 1.0);
    description_.clear();
    UpdateTitle();
    RefreshStatus();
    // The new file's texts show at once, before its first rows are decoded.
    if (statusBar_) UpdateWindow(statusBar_);
    if (!placementRestored_ && !IsFullScreen()) {
        placementRestored_ = true;
        showCommand_ = RestoreWindowPlacement(kOptionsKeyPath, kPlacementValue, frame_,
                                              options_.AutoSizeWindow ? SW_HIDE : SW_SHOWDEFAULT);
        if (showCommand_ == SW_HIDE || showCommand_ == SW_SHOWDEFAULT) showCommand_ = SW_SHOW;
    }
    ComputeMaximumDecodeSize();
    view_.SetDocument(d, false, false, false);
    if (d->Kind() != kind::kGif) view_.SetFrame(d->CurrentPageIndex());
    if (!d->IsLoading() && !ImageView::DocumentDone(d)) {
        view_.LoadStep(1, false);
    }
    if (IsIconic(frame_)) ShowWindow(frame_, SW_RESTORE);
    if (options_.FullScreenMode && (!IsFullScreen() || displayChangePending_)) {
        if (IsFullScreen()) LeaveFullScreen();
        EnterFullScreen();
        displayChangePending_ = false;
    } else if (!options_.FullScreenMode && IsFullScreen()) {
        LeaveFullScreen();
    }
    ApplyTopmost();
    if (zoomLocked_ || (!options_.AutoShrink && !options_.AutoZoom))
        ApplyZoom();
    else
        ApplyFit(false);
    InvalidateRect(view_.Window(), nullptr, TRUE);
    if (options_.AutoSizeWindow && !IsZoomed(frame_) && !IsFullScreen() && showCommand_ != SW_SHOWMAXIMIZED)
        AutoSize();
    else if (!IsWindowVisible(frame_))
        ShowWindow(frame_, showCommand_);
    // The saved placement's show command serves its first show only: a
    // window the user restored from maximised auto-sizes again.
    showCommand_ = SW_SHOW;
    Layout();
    if (!d->PagesKnown() && !d->IsLoading()) d->CountPages();
    RefreshStatus();
    RefreshStates();
    UpdateTitle();
    return true;
}

void ViewerWindow::GoTo(int index) {
    if (index < 0 || index >= list_.Count()) return;
    if (index != current_) SetRectEmpty(&selection_);
    ShowIndex(index);
    AfterMove();
}

void ViewerWindow::AfterMove() {
    if (slideRunning_) {
        const int n = list_.Count();
        bool last = false;
        if (!options_.SSWrap) {
            if (direction_ == direction::kForward) last = current_ == n - 1;
            if (direction_ == direction::kBackward) last = current_ == 0;
            if (direction_ == direction::kRandom && order_.HasRandomOrder())
                last = order_.RandomPosition(current_) == n - 1;
        }
        if (last) {
            StopSlideShow();
        } else {
            ImageDocument* d = CurrentDocument();
            if (d && !d->IsLoading()) SetTimer(frame_, viewer_res::kSlideTimer, options_.SSDelayMS, nullptr);
        }
    }
    ChooseReadAhead();
    ReleaseOthers();
    RefreshStates();
}

void ViewerWindow::ReleaseOthers() {
    ImageDocument* shown = CurrentDocument();
    for (int i = 0; i < list_.Count(); ++i) {
        ImageDocument* d = list_.At(i);
        if (d == shown || d == readAhead_) continue;
        if (d->IsLoading()) d->EndLoad(true);
        d->ReleaseAll();
        d->SetCurrentPage(0);
    }
}

void ViewerWindow::ShowPage(int page) {
    ImageDocument* d = CurrentDocument();
    if (!d || d->Kind() == kind::kGif) return;
    if (!d->PagesKnown() && !d->IsLoading()) d->CountPages();
    if (page < 0 || page >= d->PageCount() || page == d->CurrentPageIndex()) return;
    view_.SetDocument(nullptr, false, false, false);
    if (d->IsLoading()) d->EndLoad(false);
    d->ReleaseAll();
    d->SetCurrentPage(page);
    ShowIndex(current_);
}

void ViewerWindow::ResetOrder() { order_.Reset(); }

void ViewerWindow::ForgetReadAhead() {
    readAhead_ = nullptr;
    waitingForReadAhead_ = false;
}

void ViewerWindow::ChooseReadAhead() {
    if (list_.Count() < 2 || !options_.SSReadAhead) {
        ForgetReadAhead();
        return;
    }
    const int candidate = order_.ReadAheadIndex(direction_, wrap_, list_.Count(), current_, ProcessRandom);
    ImageDocument* next = candidate >= 0 && candidate != current_ ? list_.At(candidate) : nullptr;
    // The old read-ahead may have just become the shown document: its load goes on.
    if (readAhead_ && readAhead_ != next && readAhead_ != CurrentDocument() && readAhead_->IsLoading())
        readAhead_->EndLoad(true);
    readAhead_ = next;
    if (!readAhead_) return;
    // The read-ahead maximum: the same fit box, or the locked zoom's size.
    if (zoomLocked_) {
        readAhead_->Kind();  // its size is known once it is identified
        readAheadMax_ = {static_cast<LONG>(readAhead_->NativeWidth() * zoomFactor_ + 0.5),
                         static_cast<LONG>(readAhead_->NativeHeight() * zoomFactor_ + 0.5)};
        if (zoomFactor_ >= 1.0) readAheadMax_ = {0, 0};
    } else if (options_.AutoShrink) {
        readAheadMax_ = AvailableArea();
    } else {
        readAheadMax_ = {0, 0};
    }
    ImageDocument* d = CurrentDocument();
    if (d && ImageView::DocumentDone(d)) BeginReadAhead();
}

void ViewerWindow::BeginReadAhead() {
    if (!readAhead_ || readAhead_->IsLoading() || ImageView::DocumentDone(readAhead_)) return;
    LoadRequest request;
    request.maxWidth = readAheadMax_.cx;
    request.maxHeight = readAheadMax_.cy;
    request.ditherMode = options_.Dither8;
    request.dither16 = options_.Dither16;
    request.allPages = readAhead_->Kind() == kind::kGif && !options_.DisableGIFAnim;
    request.deviceDependent = options_.UseDDB;
    request.gamma = options_.GammaCorrect ? options_.GammaValue : 1.0;
    request.busy = ShowWaitCursorWhileBusy;
    if (readAhead_->Kind() < 0 || !readAhead_->BeginLoad(request)) {
        readAhead_->EndLoad(true);
        ForgetReadAhead();
    }
}

void ViewerWindow::CloseCurrent() {
    ImageDocument* d = CurrentDocument();
    description_.clear();
    view_.SetDocument(nullptr, false, true, false);
    if (d) {
        if (readAhead_ == d) ForgetReadAhead();
        if (d->IsLoading()) d->EndLoad(false);
        list_.Remove(current_);
    }
    if (options_.RemoveDirectional && (direction_ == direction::kBackward || direction_ == direction::kRandomBackward))
        --current_;
    current_ = std::clamp(current_, 0, std::max(0, list_.Count() - 1));
    ResetOrder();
    UpdateTitle();
    RefreshStatus();
    if (!list_.Empty()) {
        GoTo(current_);
        return;
    }
    CloseAll();
    if (IsFullScreen()) LeaveFullScreen(true);
    if (options_.AutoSizeWindow && !IsZoomed(frame_)) AutoSize();
    RefreshStates();
}

void ViewerWindow::CloseAll() {
    view_.SetDocument(nullptr, false, true, false);
    StopSlideShow();
    for (int i = 0; i < list_.Count(); ++i) {
        if (list_.At(i)->IsLoading()) list_.At(i)->EndLoad(false);
    }
    list_.Clear();
    current_ = 0;
    ForgetReadAhead();
    ResetOrder();
    description_.clear();
    direction_ = direction::kForward;
    wrap_ = false;
    SetRectEmpty(&selection_);
    SetStatusPart(1, "");
    RefreshStatus();
    RefreshStates();
    UpdateTitle();
    Layout();
}

void ViewerWindow::DropFiles(HDROP drop) {
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    HCURSOR old = count > 100 ? SetCursor(LoadCursorA(nullptr, IDC_WAIT)) : nullptr;
    StringList names;
    for (UINT i = 0; i < count; ++i) {
        char name[MAX_PATH];
        if (DragQueryFileA(drop, i, name, sizeof(name))) names.Add(name);
    }
    DragFinish(drop);
    if (old) SetCursor(old);
    const int mode = options_.DropMode == 1 ? placement::kReplace : placement::kInsertAfter;
    if (!names.Empty() && !OpenList(names, 0, mode, 0))
        MessageBoxFromString(instance_, frame_, kDropFailed, kProgramCaption, MB_OK | MB_ICONWARNING);
}

void ViewerWindow::SaveSequence() {
    char title[128] = {};
    LoadStringA(instance_, kSaveSequenceTitle, title, sizeof(title));
    char path[MAX_PATH] = {};
    char initialDir[MAX_PATH] = {};
    if (sequenceFile_[0]) {
        std::snprintf(path, sizeof(path), "%s", sequenceFile_);
        GetFolderOfPath(sequenceFile_, initialDir, sizeof(initialDir));
    } else {
        std::snprintf(initialDir, sizeof(initialDir), "%s", options_.OpenFolder);
    }
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = frame_;
    ofn.lpstrFilter = "Image Sequences (*.QIS)\0*.QIS\0";
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof(path);
    ofn.lpstrInitialDir = initialDir;
    ofn.lpstrTitle = title;
    ofn.lpstrDefExt = "QIS";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    if (!GetSaveFileNameA(&ofn)) return;
    std::snprintf(sequenceFile_, sizeof(sequenceFile_), "%s", path);
    WriteSequenceFile(path);
    GetFolderOfPath(path, options_.OpenFolder, sizeof(options_.OpenFolder));
}

bool ViewerWindow::WriteSequenceFile(const char* path) {
    char title[128] = {};
    LoadStringA(instance_, kSaveSequenceTitle, title, sizeof(title));
    FILE* file = std::fopen(path, "wb");
    if (!file) {
        ShowLastError(frame_, title);
        return false;
    }
    StringList names(false);
    for (int i = 0; i < list_.Count(); ++i) names.Add(list_.At(i)->FileName());
    const bool ok = WriteSequenceLines(file, names);
    if (!ok) ShowLastError(frame_, title);
    std::fclose(file);
    return ok;
}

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
    view_.SetDocument(d, false, false, false);
    if (d->Kind() != kind::kGif) view_.SetFrame(page);
    view_.LoadStep(1, true);
    view_.ScrollBy(sx - view_.ScrollX(), sy - view_.ScrollY());
    Layout();
    RefreshStatus();
    ApplyZoom();
    arrows_[0] = arrows_[1] = arrows_[2] = arrows_[3] = false;
}

void ViewerWindow::IdleStep() {
    ImageDocument* d = CurrentDocument();
    // Keyboard scrolling at a speed that does not depend on the idle rate.
    if (frame_ && IsWindowVisible(frame_) && d) {
        const int dx = (arrows_[3] ? 1 : 0) - (arrows_[2] ? 1 : 0);
        const int dy = (arrows_[1] ? 1 : 0) - (arrows_[0] ? 1 : 0);
        if (dx == 0 && dy == 0) {
            lastScrollTick_ = 0;
            meanScrollInterval_ = 0;
        } else {
            const DWORD now = GetTickCount();
            meanScrollInterval_ = lastScrollTick_ == 0
                                      ? 2
                                      : static_cast<int>((now + 7 * meanScrollInterval_ - lastScrollTick_) / 8);
            lastScrollTick_ = now;
            RECT client;
            GetClientRect(view_.Window(), &client);
            auto distance = [&](int extent) {
                int step = extent / 10 + 1;
                if (GetKeyState(VK_SHIFT) < 0) step /= 16;
                if (GetKeyState(VK_CONTROL) < 0) step *= 4;
                return std::clamp(step * meanScrollInterval_ / 50, 1, 1000);
            };
            view_.ScrollBy(dx * distance(client.right), dy * distance(client.bottom));
        }
    }
    ImageDocument* loading = d && d->IsLoading() ? d : (readAhead_ && readAhead_->IsLoading() ? readAhead_ : nullptr);
    if (!loading) return;
    const ImagePage* page = loading->CurrentPage();
    const int full = page ? page->nativeWidth : 0;
    const int decoded = page && page->width ? page->width : full;
    const int rows = ImageView::RowsPerStep(full, decoded);
    // Steps follow each other while nothing waits in the queue, for a few
    // milliseconds at most, and are painted together: a message still waits
    // behind one step at most, but wide pictures (one row per step) are not
    // slowed down by a paint and a progress redraw for every row.
    const ULONGLONG sliceEnd = GetTickCount64() + kIdleSliceMs;
    // Asking for the queue's state costs about as much as decoding a row, so
    // after the first step it is asked again once about 20 rows (the most a
    // step decodes) or a millisecond of decoding have passed: a message
    // waits no longer than behind one full-sized step.
    LARGE_INTEGER frequency, lastAsked = {}, now;
    QueryPerformanceFrequency(&frequency);
    const LONGLONG askEvery = frequency.QuadPart / 1000;
    constexpr int kRowsBetweenAsks = 20;
    bool asked = false;
    int rowsSinceAsked = 0;
    auto more = [&] {
        if (!loading->IsLoading() || GetTickCount64() >= sliceEnd) return false;
        rowsSinceAsked += rows;
        QueryPerformanceCounter(&now);
        if (asked && rowsSinceAsked < kRowsBetweenAsks && now.QuadPart - lastAsked.QuadPart < askEvery) return true;
        asked = true;
        lastAsked = now;
        rowsSinceAsked = 0;
        DWORD waiting = HIWORD(GetQueueStatus(QS_ALLINPUT & ~QS_PAINT));
        // Messages sent from other threads or programs are answered here
        // without ending the batch; only queued input ends it.
        if (waiting == QS_SENDMESSAGE) {
            MSG msg;
            PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
            waiting = HIWORD(GetQueueStatus(QS_ALLINPUT & ~QS_PAINT));
        }
        return waiting == 0;
    };
    if (loading == d) {
        bool ok = true;
        do {
            ok = view_.LoadStep(rows, true, false);
        } while (ok && more());
        // Decoded rows are painted a few times a second, not after every
        // step: when messages keep arriving (each ends a batch after one
        // step) a paint and a progress redraw per step would cost more than
        // the decoding itself.
        const ULONGLONG now = GetTickCount64();
        if (!d->IsLoading() || now >= nextLoadPaint_) {
            view_.PaintPending();
            RefreshProgress(d);
            nextLoadPaint_ = now + kLoadPaintMs;
        }
        // A failed step ends the load too.
        if (!d->IsLoading()) {
            // Pages cannot be counted while the first load runs.
            if (!d->PagesKnown() && d->Kind() != kind::kGif) {
                d->CountPages();
                RefreshStates();
            }
            if (slideRunning_) SetTimer(frame_, viewer_res::kSlideTimer, options_.SSDelayMS, nullptr);
            if (options_.SSReadAhead) BeginReadAhead();
            RefreshStatus();
            Layout();
        }
    } else {
        bool ok = true;
        do {
            ok = loading->ContinueLoad(rows);
        } while (ok && loading->Progress() < 10000 && more());
        // A slide show waiting for this file moves on when it is done, and
        // also when it failed (it then shows the file's error).
        const bool slideWaits = waitingForReadAhead_;
        if (!ok) {
            loading->EndLoad(true);
            ForgetReadAhead();
        } else if (loading->Progress() >= 10000) {
            loading->EndLoad(false);
        }
        // A finished read-ahead takes its bar away.
        RefreshProgress(loading);
        if (slideWaits && !loading->IsLoading()) SlideTick();
        if (!loading->IsLoading()) RefreshStatus();
    }
}
