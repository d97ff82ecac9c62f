/*
 * Receives OLE drags over the browser's windows and turns a drop into viewing, launching or a file
 * transfer. DragEnter runs Collect once to read the dragged paths; DragEnter, DragOver and Drop
 * then run Resolve to find the target and Effect to choose the effect, in that order, as Effect
 * relies on what the other two put in situation_. Drop may ask through a menu, calls Carry and
 * ends in Leave, which forgets the drag. Meanwhile a timer on the frame drives AutoScroll, using
 * the window and pane the last Resolve stored.
 */
#include "browser/window/drop_target.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstring>

#include "browser/folder_model.h"
#include "browser/window/browser_clipboard.h"
#include "output/clipboard_files.h"
#include "output/file_drop_list.h"
#include "resources/resource.h"
#include "browser/window/shell_text.h"
#include "ui/handles.h"
#include "ui/message_boxes.h"

namespace {

// Window property that holds the drop target's pointer. ScrollTimer has no argument for the object
// and finds it through this property on the frame.
constexpr const char* kTargetProperty = "PixoraDropTarget";
constexpr UINT_PTR kScrollTimerId = 0x5044;
constexpr UINT kFirstPeriodMs = 30;
// Width in pixels of the strip along each edge of a pane where the pointer makes it scroll.
constexpr int kMargin = 32;
constexpr const char* kCaption = "Pixora 32";

using Pane = BrowserContext::DropPane;

// A global block's bytes, locked for the object's life.
class LockedBlock {
public:
    // With a null block, or one that cannot be locked, data() is null and size() is 0. The size
    // initialiser reads data_, so data_ must stay declared before size_.
    explicit LockedBlock(HGLOBAL block)
        : block_(block), data_(block ? static_cast<const uint8_t*>(GlobalLock(block)) : nullptr),
          size_(data_ ? GlobalSize(block) : 0) {}
    ~LockedBlock() {
        if (data_) GlobalUnlock(block_);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

private:
    HGLOBAL block_;
    const uint8_t* data_;
    size_t size_;
};

// The data object's global block of format, released with the object.
class Medium {
public:
    Medium(IDataObject* data, UINT format) {
        FORMATETC request{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        // A format of 0, which a failed registration returns, counts as absent, as does a medium
        // other than global memory; get() is then null.
        ok_ = format && data && SUCCEEDED(data->GetData(&request, &medium_)) && medium_.tymed == TYMED_HGLOBAL;
    }
    ~Medium() {
        if (ok_) ReleaseStgMedium(&medium_);
    }
    Medium(const Medium&) = delete;
    Medium& operator=(const Medium&) = delete;
    HGLOBAL get() const { return ok_ ? medium_.hGlobal : nullptr; }

private:
    STGMEDIUM medium_{};
    bool ok_ = false;
};

// Folder paths compared as the file system does: case and a final
// backslash aside.
bool SameFolder(std::string a, std::string b) {
    while (a.size() > 3 && a.back() == '\\') a.pop_back();
    while (b.size() > 3 && b.back() == '\\') b.pop_back();
    // The loops above stop at three characters, so "C:\" keeps its backslash while "C:\Pics\"
    // becomes "C:\Pics".
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

// The high bit tells whether the key is down at this moment; the other bits are masked out.
bool KeyDown(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

}  // namespace

BrowserDropTarget::BrowserDropTarget(BrowserContext& context) : context_(context) {}

// Runs on the last Release. Leave still calls the context, which therefore has to outlive this
// object.
BrowserDropTarget::~BrowserDropTarget() { Leave(); }

bool BrowserDropTarget::Register(HWND window) {
    if (!window) return false;
    SetPropA(window, kTargetProperty, this);
    return SUCCEEDED(RegisterDragDrop(window, this));
}

void BrowserDropTarget::Revoke(HWND window) {
    if (!window) return;
    // A drag over this very window is ended first, while the handle is still valid. Otherwise
    // window_ would keep a handle to a window about to go.
    if (window == window_) Leave();
    RevokeDragDrop(window);
    RemovePropA(window, kTargetProperty);
}

// Tries three formats in turn, each only while the ones before gave no path: the shell's
// identifier lists, the plain file list, the camera's list. The state of the previous drag is
// cleared first, with situation_ back at its defaults.
void BrowserDropTarget::Collect(IDataObject* data) {
    sources_.clear();
    cameraNames_.clear();
    cameraNumbers_.clear();
    sourceFolder_.clear();
    sourceFolderList_.clear();
    situation_ = DropSituation{};

    // The shell's items: each file-system child by its parsing name.
    Medium idLists(data, RegisterClipboardFormatA("Shell IDList Array"));
    if (HGLOBAL block = idLists.get()) {
        // Declared in a narrower scope than the medium, so the block is unlocked before it is
        // released.
        LockedBlock bytes(block);
        std::vector<size_t> offsets;
        ComPtr<IShellFolder> desktop;
        if (filedrop::ParseIdListArray(bytes.data(), bytes.size(), &offsets) &&
            SUCCEEDED(SHGetDesktopFolder(desktop.put()))) {
            // Entry 0 is the folder the items came from; the entries from 1 on are the items,
            // relative to it.
            const auto* parent = reinterpret_cast<PCIDLIST_ABSOLUTE>(bytes.data() + offsets[0]);
            ComPtr<IShellFolder> folder;
            // An empty identifier list stands for the desktop itself. There is nothing to bind to
            // in that case, so the desktop's own interface is used.
            const bool bound = parent->mkid.cb == 0
                                   ? SUCCEEDED(desktop->QueryInterface(IID_IShellFolder, folder.put_void()))
                                   : SUCCEEDED(desktop->BindToObject(parent, nullptr, IID_IShellFolder,
                                                                     folder.put_void()));
            if (bound) {
                // Copied, because the block goes with the medium at the end of this method while
                // Resolve compares against the list during the whole drag.
                sourceFolderList_.assign(bytes.data() + offsets[0], bytes.data() + offsets[0] + ILGetSize(parent));
                char path[MAX_PATH] = {};
                // A folder without a file system path leaves sourceFolder_ empty.
                if (SHGetPathFromIDListA(parent, path)) sourceFolder_ = path;
                for (size_t i = 1; i < offsets.size(); ++i) {
                    PCUITEMID_CHILD child = reinterpret_cast<PCUITEMID_CHILD>(bytes.data() + offsets[i]);
                    // Goes in as the attributes asked about and comes back with those the item
                    // has.
                    SFGAOF attributes = SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_CANCOPY | SFGAO_CANMOVE;
                    if (FAILED(folder->GetAttributesOf(1, &child, &attributes)) || !(attributes & SFGAO_FILESYSTEM))
                        continue;
                    STRRET name{};
                    wchar_t* text = nullptr;
                    if (FAILED(folder->GetDisplayNameOf(child, SHGDN_FORPARSING, &name)) ||
                        FAILED(StrRetToStrW(&name, child, &text)))
                        continue;
                    const std::string parsed = shelltext::Narrow(text);
                    CoTaskMemFree(text);
                    if (parsed.empty()) continue;
                    // The flags below change only after a path has been kept, so a list without a
                    // usable item leaves situation_ at its defaults for the next format. One item
                    // that cannot be copied or moved forbids that effect for the whole drag.
                    sources_.push_back(parsed);
                    if (attributes & SFGAO_FOLDER) situation_.sourceHasFolders = true;
                    if (!(attributes & SFGAO_CANCOPY)) situation_.noCopy = true;
                    if (!(attributes & SFGAO_CANMOVE)) situation_.noMove = true;
                }
            }
        }
    }
    if (sources_.empty()) {
        // The folder may have been filled in above although no item was usable. Left in place, it
        // would be compared with targets for paths that come from another format.
        sourceFolder_.clear();
        sourceFolderList_.clear();
        Medium list(data, CF_HDROP);
        if (list.get() && ReadFileListBlock(list.get(), &sources_)) {
            for (const std::string& path : sources_) {
                // The plain list says nothing about what may be copied or moved, so only folders
                // are looked for. A path whose attributes cannot be read does not count as a
                // folder.
                const DWORD attributes = GetFileAttributesA(path.c_str());
                if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                    situation_.sourceHasFolders = true;
            }
        }
    }
    if (sources_.empty()) {
        Medium camera(data, RegisterClipboardFormatA("QRN-KDC210"));
        if (HGLOBAL block = camera.get()) {
            LockedBlock bytes(block);
            std::vector<filedrop::CameraPicture> pictures;
            if (filedrop::ParseCameraList(bytes.data(), bytes.size(), &pictures)) {
                for (const filedrop::CameraPicture& picture : pictures) {
                    // The names also go into sources_, because Resolve refuses the drop when that
                    // is empty. cameraNames_ and cameraNumbers_ stay parallel: entry i of both
                    // belongs to the same picture.
                    sources_.push_back(picture.name);
                    cameraNames_.push_back(picture.name);
                    cameraNumbers_.push_back(picture.number);
                }
                situation_.cameraSource = !pictures.empty();
            }
        }
    }
}

// Finds the pane and item under the pointer, moves the highlight there, and fills in target_ and
// the fields of situation_ that depend on the place. It must run after Collect and before Effect.
void BrowserDropTarget::Resolve(POINTL point) {
    const POINT screen{point.x, point.y};
    // The window hit may be a child of a pane, so the loop below climbs through the parents until
    // the context recognises one. If none is known, window ends as null and pane as None.
    HWND window = WindowFromPoint(screen);
    Pane pane = Pane::None;
    while (window && (pane = context_.DropPaneOf(window)) == Pane::None) window = GetParent(window);
    POINT client = screen;
    if (window) ScreenToClient(window, &client);
    const BrowserContext::DropSpot spot =
        pane == Pane::None || pane == Pane::Frame ? BrowserContext::DropSpot{} : context_.DropSpotAt(pane, client);
    // DragOver comes again and again during a drag, so the highlight is touched only when the pane
    // or the item changes. The old pane's mark is removed only on leaving that pane; within one
    // pane the new call replaces it.
    if (pane != pane_ || spot.id != spot_.id || spot.path != spot_.path) {
        if (pane_ != Pane::None && pane_ != pane) context_.SetDropHighlight(pane_, nullptr);
        // In the tree the id is an item handle, with 0 for no item. In the other panes it counts
        // from 0, and a negative id means the empty area.
        const bool over = pane == Pane::Tree ? spot.id != 0 && !spot.path.empty() : spot.id >= 0;
        if (pane != Pane::None) context_.SetDropHighlight(pane, over ? &spot : nullptr);
        // Forgetting the press lets a Space still held down act on the item reached next.
        expandGesture_ = false;
    }
    window_ = window;
    pane_ = pane;
    spot_ = spot;

    target_.clear();
    DropTargetKind kind = DropTargetKind::None;
    switch (pane) {
    case Pane::Shortcuts:
        // The empty area takes links into the shortcuts folder, if there is one. An entry that is
        // neither program nor container leaves the kind at None, so nothing can be dropped on it.
        if (spot.id < 0) {
            target_ = context_.ShortcutsFolder();
            if (!target_.empty()) kind = DropTargetKind::ShortcutsArea;
        } else if (spot.program) {
            target_ = spot.path;
            kind = DropTargetKind::Program;
        } else if (spot.container) {
            target_ = spot.path;
            kind = DropTargetKind::Folder;
        }
        break;
    case Pane::Tree:
        if (spot.id != 0 && !spot.path.empty()) {
            target_ = spot.path;
            kind = DropTargetKind::Folder;
        }
        break;
    case Pane::List:
        // Below or beside the rows the target is the folder on show, provided it can be written
        // to. A row accepts a drop only when it is a container with a path; a row of another sort
        // refuses it.
        if (spot.id < 0) {
            const FolderModel& folder = context_.Folder();
            if (!folder.Folder().empty() && folder.Writable()) {
                target_ = folder.Folder();
                kind = DropTargetKind::Folder;
            }
        } else if (spot.container && !spot.path.empty()) {
            target_ = spot.path;
            kind = DropTargetKind::Folder;
        }
        break;
    case Pane::Frame:
        kind = DropTargetKind::View;
        break;
    case Pane::None:
        break;
    }
    // Without paths there is nothing to carry out, whatever the pointer is over.
    if (sources_.empty()) kind = DropTargetKind::None;
    situation_.target = kind;
    // Only the first path is compared, so it alone decides the default between move and copy.
    situation_.sameDrive = !sources_.empty() && !target_.empty() && SameRoot(sources_.front(), target_);
    // situation_ lasts for the whole drag, so the answer for the previous target has to be reset
    // here.
    situation_.intoSourceFolder = false;
    if (kind == DropTargetKind::Folder && !sourceFolderList_.empty()) {
        // The shell decides whether the target is the folder the items came from.
        ComPtr<IShellFolder> desktop;
        PIDLIST_ABSOLUTE targetList = nullptr;
        const std::wstring wide = shelltext::Wide(target_);
        if (SUCCEEDED(SHGetDesktopFolder(desktop.put())) &&
            SUCCEEDED(SHParseDisplayName(wide.c_str(), nullptr, &targetList, 0, nullptr)) && targetList) {
            const auto* source = reinterpret_cast<PCUIDLIST_RELATIVE>(sourceFolderList_.data());
            // Both lists are absolute, hence the comparison from the desktop. The code part of the
            // result is the order of the two, with 0 for equal.
            situation_.intoSourceFolder = HRESULT_CODE(desktop->CompareIDs(0, source, targetList)) == 0;
        }
        // Also reached when parsing failed; the pointer is then still null, which CoTaskMemFree
        // accepts.
        CoTaskMemFree(targetList);
    }
}

DWORD BrowserDropTarget::Effect(DWORD keys) {
    situation_.sourceEffects = sourceEffects_;
    situation_.control = (keys & MK_CONTROL) != 0;
    situation_.shift = (keys & MK_SHIFT) != 0;
    return ChooseDropEffect(situation_);
}

HRESULT BrowserDropTarget::DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) {
    // Remembered now, because by the time Drop is called the button is up and no longer in its
    // keys.
    rightButton_ = (keys & MK_RBUTTON) != 0;
    // The value comes in as the effects the source allows and goes out as the one chosen, so it
    // has to be read before it is overwritten.
    sourceEffects_ = *effect;
    // With no pane remembered, the Resolve below sees a change on reaching a pane and sets its
    // highlight.
    pane_ = Pane::None;
    spot_ = BrowserContext::DropSpot{};
    Collect(data);
    Resolve(point);
    *effect = Effect(keys);
    StartTimer(kFirstPeriodMs);
    return S_OK;
}

HRESULT BrowserDropTarget::DragOver(DWORD keys, POINTL point, DWORD* effect) {
    sourceEffects_ = *effect;
    Resolve(point);
    if (pane_ == Pane::Tree && spot_.id != 0 && !spot_.path.empty()) {
        // Space, or both buttons, opens or closes the item once per press.
        const bool gesture = KeyDown(VK_SPACE) || ((keys & MK_LBUTTON) && (keys & MK_RBUTTON));
        if (gesture && !expandGesture_)
            TreeView_Expand(window_, reinterpret_cast<HTREEITEM>(spot_.id), TVE_TOGGLE);
        expandGesture_ = gesture;
    }
    *effect = Effect(keys);
    return S_OK;
}

HRESULT BrowserDropTarget::DragLeave() {
    Leave();
    return S_OK;
}

// The data object is not read again: the paths gathered in DragEnter are used. Leave comes last
// because Carry still needs them.
HRESULT BrowserDropTarget::Drop(IDataObject*, DWORD keys, POINTL point, DWORD* effect) {
    sourceEffects_ = *effect;
    // Stopped before the menu and the transfer, so that the pane does not scroll while they are
    // up.
    StopTimer();
    if (pane_ != Pane::None) context_.SetDropHighlight(pane_, nullptr);
    Resolve(point);
    // Cleared a second time, since Resolve may just have set a new highlight if the pointer moved
    // after the last DragOver.
    if (pane_ != Pane::None) context_.SetDropHighlight(pane_, nullptr);
    DWORD chosen = Effect(keys);
    if (rightButton_ && chosen != DROPEFFECT_NONE) chosen = AskEffect(point, chosen, AllowedDropEffects(situation_));
    *effect = chosen == DROPEFFECT_NONE ? DROPEFFECT_NONE : Carry(chosen);
    Leave();
    return S_OK;
}

DWORD BrowserDropTarget::AskEffect(POINTL point, DWORD keyEffect, DWORD allowed) {
    ui::Menu menu(CreatePopupMenu());
    if (!menu) return DROPEFFECT_NONE;
    auto add = [&](UINT id) {
        wchar_t text[128] = {};
        LoadStringW(context_.Instance(), id, text, 128);
        AppendMenuW(menu.get(), MF_STRING, id, text);
    };
    UINT defaultId = IDM_DROP_CANCEL;
    if (situation_.target == DropTargetKind::Program || situation_.target == DropTargetKind::View) {
        const UINT id = situation_.target == DropTargetKind::Program ? IDM_DROP_SEND_TO : IDM_DROP_VIEW;
        if (allowed & DROPEFFECT_COPY) add(id);
        // The keys have no say for a program or the viewer: the one action offered is also the
        // default.
        defaultId = id;
    } else {
        if (allowed & DROPEFFECT_MOVE) add(IDM_DROP_MOVE);
        if (allowed & DROPEFFECT_COPY) add(IDM_DROP_COPY);
        if (allowed & DROPEFFECT_LINK) add(IDM_DROP_LINK);
        defaultId = keyEffect == DROPEFFECT_MOVE ? IDM_DROP_MOVE
                    : keyEffect == DROPEFFECT_LINK ? IDM_DROP_LINK
                                                   : IDM_DROP_COPY;
    }
    AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    add(IDM_DROP_CANCEL);
    SetMenuDefaultItem(menu.get(), defaultId, FALSE);
    HWND owner = window_ ? window_ : context_.Frame();
    // With TPM_RETURNCMD the picked id is returned instead of being sent to the owner. Closing the
    // menu without a choice returns 0, which the switch treats like Cancel.
    const UINT picked = static_cast<UINT>(TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN,
                                                         point.x, point.y, 0, owner, nullptr));
    switch (picked) {
    case IDM_DROP_MOVE:
        return DROPEFFECT_MOVE;
    case IDM_DROP_LINK:
        return DROPEFFECT_LINK;
    case IDM_DROP_COPY:
    case IDM_DROP_SEND_TO:
    case IDM_DROP_VIEW:
        return DROPEFFECT_COPY;
    default:
        return DROPEFFECT_NONE;
    }
}

// Returns the effect reported to the source, with none meaning that nothing was done. It works
// from sources_, target_ and situation_ as the last Resolve left them.
DWORD BrowserDropTarget::Carry(DWORD effect) {
    if (situation_.target == DropTargetKind::View) {
        if (!context_.ViewFiles(sources_, 0, false))
            MessageBoxFromString(context_.Instance(), context_.Frame(), IDS_NO_READABLE_DROPPED, kCaption,
                                 MB_OK | MB_ICONWARNING);
        // Reported as a copy even when no file could be read, so the source keeps its files.
        return DROPEFFECT_COPY;
    }
    if (situation_.target == DropTargetKind::Program) {
        // The camera's entries are names of pictures, which are not handed to a program as files.
        if (situation_.cameraSource) return DROPEFFECT_NONE;
        // Quoted, the path stays one argument whatever blanks it holds.
        for (const std::string& path : sources_) {
            const std::string parameter = "\"" + path + "\"";
            // The program is started once per path, so three files mean three starts.
            ShellExecuteA(context_.Frame(), nullptr, target_.c_str(), parameter.c_str(), nullptr, SW_SHOWNORMAL);
        }
        return DROPEFFECT_COPY;
    }
    const bool move = effect == DROPEFFECT_MOVE;
    bool done = false;
    if (situation_.cameraSource) {
        // The watcher and the thumbnail worker rest during the transfer and are started again in
        // reverse order, whether it succeeded or not.
        context_.StopFolderWatcher();
        context_.StopThumbnailWorker();
        done = context_.TransferFromCamera(cameraNames_, cameraNumbers_, target_, move);
        context_.StartThumbnailWorker();
        context_.StartFolderWatcher();
    } else {
        const TransferOperation operation = move                         ? TransferOperation::Move
                                            : effect == DROPEFFECT_LINK ? TransferOperation::Shortcuts
                                                                        : TransferOperation::Copy;
        // The folder argument is empty because the entries of sources_ are already complete paths.
        done = BrowserClipboard::TransferInto(context_, context_.Frame(), operation, sources_, std::string(), target_);
    }
    // The list is refreshed only when the files went into the folder it shows; a drop on another
    // folder leaves its rows alone.
    if (done && SameFolder(target_, context_.Folder().Folder())) context_.QuickRefreshSelectingNew();
    if (done) context_.DropDone(pane_, target_, situation_.sourceHasFolders && !move);
    // A source that finishes a move by deleting must not do so after a
    // failed or cancelled one.
    return done ? effect : DROPEFFECT_NONE;
}

// May run more than once, for example after Drop and again from the destructor: with pane_ at None
// no highlight is touched. What it leaves standing, such as situation_, is reset by the next
// Collect.
void BrowserDropTarget::Leave() {
    StopTimer();
    if (pane_ != Pane::None) context_.SetDropHighlight(pane_, nullptr);
    pane_ = Pane::None;
    spot_ = BrowserContext::DropSpot{};
    window_ = nullptr;
    sources_.clear();
    cameraNames_.clear();
    cameraNumbers_.clear();
    sourceFolderList_.clear();
}

void BrowserDropTarget::StartTimer(UINT period) {
    HWND frame = context_.Frame();
    if (!frame) return;
    SetPropA(frame, kTargetProperty, this);
    timerPeriod_ = period;
    // SetTimer with the same window and id replaces the running timer, so calling StartTimer again
    // is enough to change the period.
    timer_ = SetTimer(frame, kScrollTimerId, period, &BrowserDropTarget::ScrollTimer);
}

void BrowserDropTarget::StopTimer() {
    if (timer_) KillTimer(context_.Frame(), kScrollTimerId);
    timer_ = 0;
}

void CALLBACK BrowserDropTarget::ScrollTimer(HWND window, UINT, UINT_PTR, DWORD) {
    auto* self = static_cast<BrowserDropTarget*>(GetPropA(window, kTargetProperty));
    // A timer message already queued can still arrive after KillTimer. timer_ is 0 by then, and
    // the tick is dropped.
    if (self && self->timer_) self->AutoScroll();
}

void BrowserDropTarget::AutoScroll() {
    if (!window_ || (pane_ != Pane::List && pane_ != Pane::Tree && pane_ != Pane::Shortcuts)) return;
    POINT p{};
    // The timer also ticks while the mouse rests, so the position is asked for here and not taken
    // from the last DragOver.
    GetCursorPos(&p);
    ScreenToClient(window_, &p);
    RECT client{};
    GetClientRect(window_, &client);
    // How far into each margin the pointer is (0 outside it).
    const int left = p.x <= kMargin ? kMargin - p.x : 0;
    // Measured from the last pixel inside the pane. With a client width of 200 the margin begins
    // after x = 167: x = 180 gives 13, and the last column, x = 199, gives the full 32.
    const int right = p.x > client.right - kMargin - 1 ? p.x - (client.right - kMargin - 1) : 0;
    const int top = p.y <= kMargin ? kMargin - p.y : 0;
    const int bottom = p.y > client.bottom - kMargin - 1 ? p.y - (client.bottom - kMargin - 1) : 0;
    if (!left && !right && !top && !bottom) {
        // Back to the short period, so that the next entry into a margin is noticed quickly. The
        // comparison avoids restarting the timer on each tick.
        if (timerPeriod_ != kFirstPeriodMs) StartTimer(kFirstPeriodMs);
        return;
    }
    if (pane_ == Pane::Tree) {
        int depth = 0;
        if (top || bottom) {
            SendMessageA(window_, WM_VSCROLL, top ? SB_LINEUP : SB_LINEDOWN, 0);
            depth = top ? top : bottom;
        }
        if (left || right) {
            SendMessageA(window_, WM_HSCROLL, left ? SB_LINELEFT : SB_LINERIGHT, 0);
            depth = std::max(depth, left ? left : right);
        }
        // The tree moves one line per tick, so its speed comes from the period: 97 ms at depth 1,
        // 70 ms at depth 10 and 4 ms from depth 32 on. The lower limit of 1 would matter only with
        // a wider margin.
        const int period = 100 - 3 * std::min(depth, kMargin);
        StartTimer(static_cast<UINT>(period > 1 ? period : 1));
        return;
    }
    // The lists get their vertical speed from the distance instead: the deeper the pointer, the
    // larger the step, negative for upwards.
    const int dy = top ? -top : bottom;
    const bool listMode = (GetWindowLongA(window_, GWL_STYLE) & LVS_TYPEMASK) == LVS_LIST;
    if (listMode) {
        // List mode scrolls sideways by whole columns, so the step is one in either direction
        // whatever the depth, and the longer period of 500 ms keeps it readable.
        const int dx = left ? -1 : right ? 1 : 0;
        if (dx || dy) ListView_Scroll(window_, dx, dy);
        if (timerPeriod_ != 500) StartTimer(500);
    } else if (dy) {
        ListView_Scroll(window_, 0, dy);
    }
}
