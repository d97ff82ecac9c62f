/*
 * Runs the system open dialog and, under the new shell, adds a panel that previews the selected
 * file. OpenImageDialog prepares the start folder, names buffer and flags, makes the call, and
 * turns the buffer into full paths while the start folder is still current. Meanwhile the dialog's
 * notifications drive PreviewPanel: once the layout is done it measures its frame, and a new
 * selection replaces the document and starts a fresh preview. The view only borrows the document,
 * so it is detached before a document is freed.
 */
#include "output/open_dialog.h"

#include <cderr.h>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/file_system.h"
#include "common/path_helpers.h"
#include "imagelib/image_document.h"
#include "imagelib/image_kind.h"
#include "output/open_dialog_result.h"
#include "resources/resource.h"
#include "ui/dialog.h"
#include "ui/image_view.h"

namespace {

constexpr size_t kSpecChars = 261;

// The folder of the first file last chosen; where a request without a
// start folder begins.
char gLastFolder[kMaxPath] = {};
OpenFileCall gOpenFileCall = nullptr;

// A plain cancel leaves the extended error at 0, which is how OpenImageDialog tells it from a
// refused name.
bool SystemOpenFile(OPENFILENAMEA* ofn, DWORD* error) {
    if (GetOpenFileNameA(ofn)) return true;
    *error = CommDlgExtendedError();
    return false;
}

// Decides whether a name is left alone or joined to the folder shown. Any drive prefix is enough,
// so "C:a.bmp" is not joined either.
bool IsAbsolutePath(const std::string& name) {
    return (name.size() >= 2 && name[1] == ':') || (!name.empty() && (name[0] == '\\' || name[0] == '/'));
}

// The panel below the system controls. Lives on the stack of the dialog
// call, longer than the panel's window; the hook reaches it through the
// dialog's user slot.
class PreviewPanel : public ui::Dialog {
public:
    // Keeps a reference to the request, which must therefore outlive the panel; the check box
    // state is a copy that the caller reads back through Checked.
    explicit PreviewPanel(const OpenRequest& request) : request_(request), checked_(request.showPreview) {}
    PreviewPanel(const PreviewPanel&) = delete;
    PreviewPanel& operator=(const PreviewPanel&) = delete;
    // End normally ran at WM_DESTROY already; running it again is harmless to the document
    // pointer, which is then empty.
    ~PreviewPanel() { End(); }

    bool Checked() const { return checked_; }
    // The hook that runs the panel; lCustData is the panel.
    static LPOFNHOOKPROC Hook() { return OpenFileHookProc; }

protected:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_INITDIALOG:
            Start();
            // TRUE would put the focus on the panel's first control (the check
            // box); the File name box keeps it, as in every open dialog.
            return FALSE;
        case WM_NOTIFY:
            // CDN_INITDONE arrives when the system has finished arranging its controls, so the
            // frame is measured there and not in Start.
            switch (reinterpret_cast<const NMHDR*>(lParam)->code) {
            case CDN_INITDONE:
                Ready();
                break;
            case CDN_SELCHANGE:
                SelectionChanged();
                break;
            }
            break;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDC_PREVIEW_BOX && HIWORD(wParam) == BN_CLICKED) BoxClicked();
            break;
        case WM_DESTROY:
            End();
            break;
        }
        return 0;
    }

private:
    void Start() {
        dialog_ = hwnd_;
        // A template without the frame leaves this null, and the later steps test for it; the text
        // fields still work then.
        frame_ = GetDlgItem(dialog_, IDC_PREVIEW_FRAME);
        if (frame_) view_.Create(GetModuleHandleA(nullptr), frame_);
        CheckDlgButton(dialog_, IDC_PREVIEW_BOX, checked_ ? BST_CHECKED : BST_UNCHECKED);
        if (frame_) ShowWindow(frame_, SW_HIDE);
    }

    void Ready() {
        if (!frame_) return;
        RECT r = {};
        GetWindowRect(frame_, &r);
        // Converts the rectangle's two corners from screen to panel coordinates, the ones
        // SetWindowPos expects for a child window.
        MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&r), 2);
        // Measured once, before Refresh first resizes the frame: later previews are centred on
        // this point and limited to this client size, however small the previous picture made the
        // frame.
        centre_ = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        RECT client = {};
        GetClientRect(frame_, &client);
        frameSize_ = {client.right, client.bottom};
        border_ = {(r.right - r.left) - client.right, (r.bottom - r.top) - client.bottom};
        Refresh();
    }

    // The panel is a child of the system dialog, and the CDM_ messages must go to that parent.
    void SelectionChanged() {
        HWND system = GetParent(dialog_);
        char spec[kSpecChars + 1] = {};
        SendMessageA(system, CDM_GETSPEC, kSpecChars, reinterpret_cast<LPARAM>(spec));
        spec[kSpecChars] = '\0';
        std::string name = FirstQuotedName(spec);
        // The name is relative to the folder shown, which need not be the
        // process's current folder.
        if (!name.empty() && !IsAbsolutePath(name)) {
            char folder[kMaxPath] = {};
            if (SendMessageA(system, CDM_GETFOLDERPATH, sizeof(folder), reinterpret_cast<LPARAM>(folder)) > 0) {
                folder[sizeof(folder) - 1] = '\0';
                char joined[kMaxPath];
                // When the joined path does not fit, the name stays relative.
                if (JoinPath(joined, sizeof(joined), folder, name.c_str())) name = joined;
            }
        }
        // Selecting the same file again keeps the running preview instead of starting the decoding
        // over.
        if (document_ && _stricmp(name.c_str(), document_->FileName()) == 0) return;
        // The view must let go of the document before the reset below frees it, since its pacing
        // may still be decoding from it.
        view_.SetDocument(nullptr, false, true, false);
        if (view_.Handle()) ShowWindow(view_.Handle(), SW_HIDE);
        document_.reset();
        if (name.empty()) {
            // Relies on the resource ids from format to colours being consecutive; a new id in
            // between would be cleared as well.
            for (int id = IDC_PREVIEW_FORMAT; id <= IDC_PREVIEW_COLORS; ++id) SetDlgItemTextA(dialog_, id, "");
            Refresh();
            return;
        }
        document_ = std::make_unique<ImageDocument>(name.c_str());
        const bool identified = document_->Identify();
        char text[64];
        // The format is shown even when identification failed; only the size and colour fields
        // then read "n/a".
        FormatName(document_->Kind(), text, sizeof(text));
        SetDlgItemTextA(dialog_, IDC_PREVIEW_FORMAT, text);
        if (!identified) {
            for (int id = IDC_PREVIEW_WIDTH; id <= IDC_PREVIEW_COLORS; ++id) SetDlgItemTextA(dialog_, id, "n/a");
        } else {
            std::snprintf(text, sizeof(text), "%u", static_cast<unsigned>(document_->NativeWidth()));
            SetDlgItemTextA(dialog_, IDC_PREVIEW_WIDTH, text);
            std::snprintf(text, sizeof(text), "%u", static_cast<unsigned>(document_->NativeHeight()));
            SetDlgItemTextA(dialog_, IDC_PREVIEW_HEIGHT, text);
            ColorText(document_->ColorClassOf(), document_->IsGrayscale(), text, sizeof(text));
            SetDlgItemTextA(dialog_, IDC_PREVIEW_COLORS, text);
        }
        Refresh();
        if (view_.Handle()) ShowWindow(view_.Handle(), SW_SHOW);
    }

    void BoxClicked() {
        checked_ = IsDlgButtonChecked(dialog_, IDC_PREVIEW_BOX) == BST_CHECKED;
        if (frame_) ShowWindow(frame_, checked_ ? SW_SHOW : SW_HIDE);
        Refresh();
    }

    void End() {
        // Detach, destroy the window, then free the document: in any other order the view could
        // still hold a pointer to a freed document.
        view_.SetDocument(nullptr, false, false, false);
        view_.Destroy();
        document_.reset();
    }

    // Restarts the preview from the current document and check box state, then fits the frame to
    // the page. Every path that changes either one ends here.
    void Refresh() {
        view_.SetGamma(request_.gamma);
        view_.SetDocument(nullptr, false, true, false);
        if (document_ && checked_ && view_.Handle()) {
            view_.SetDocument(document_.get(), false, true, false);
            view_.SetMaximumSize(frameSize_.cx, frameSize_.cy);
            // Before the first step, which begins the load that uses it.
            view_.SetDeviceDependent(request_.deviceDependent);
            // The first step runs here, ahead of the pacing, so that the page size can be read
            // below. The document is asked for again afterwards in case the view no longer holds
            // one.
            view_.LoadStep(1, true);
            if (view_.Document()) view_.StartPacing(THREAD_PRIORITY_NORMAL);
        }
        if (!frame_) return;
        const ImagePage* page = view_.Document() ? view_.Document()->Page(view_.CurrentFrame()) : nullptr;
        if (checked_ && page && page->width > 0 && page->height > 0) {
            // A 120 x 90 page with a border of 4 each way gives a 124 x 94 frame; around the
            // centre (200, 150) its corner lands at (138, 103).
            const int w = page->width + border_.cx;
            const int h = page->height + border_.cy;
            SetWindowPos(frame_, nullptr, centre_.x - w / 2, centre_.y - h / 2, w, h,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            view_.CentreInParent();
        } else {
            ShowWindow(frame_, SW_HIDE);
        }
    }

    const OpenRequest& request_;
    bool checked_;
    HWND dialog_ = nullptr;
    HWND frame_ = nullptr;
    POINT centre_ = {0, 0};
    SIZE frameSize_ = {0, 0};
    SIZE border_ = {0, 0};
    ImageView view_;
    // Declared after view_ and so destroyed before it; the destructor's call to End has detached
    // the view by then.
    std::unique_ptr<ImageDocument> document_;
};

// Text that does not fit gives an empty string, not a cut one, since a shortened path could name
// something else.
void CopyText(char* out, size_t outSize, const std::string& text) {
    if (text.size() >= outSize) {
        out[0] = '\0';
        return;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
}

std::string FullPathOf(const std::string& name) {
    char full[kMaxPath];
    // With too small a buffer the call returns the size needed, so a result of sizeof(full) or
    // more means failure as well.
    const DWORD n = GetFullPathNameA(name.c_str(), sizeof(full), full, nullptr);
    return n > 0 && n < sizeof(full) ? std::string(full) : std::string();
}

}  // namespace

const char* OpenDialogLastFolder() { return gLastFolder; }

void SetOpenFileCall(OpenFileCall call) { gOpenFileCall = call; }

bool OpenImageDialog(OpenRequest& request) {
    // Zeroed, because the dialog reads the buffer as the initial name and an empty string means
    // none.
    std::unique_ptr<char[]> names(new char[kOpenNamesBufferSize]());
    std::string startFolder;
    if (!request.initialFile.empty()) {
        CopyText(names.get(), kOpenNamesBufferSize, FileNamePart(request.initialFile.c_str()));
        startFolder = FolderWithBackslash(request.initialFile);
    }
    // The initial file's own folder wins, then the requested folder, then the one last used.
    if (startFolder.empty()) startFolder = request.startFolder;
    if (startFolder.empty()) startFolder = gLastFolder;

    char savedFolder[kMaxPath] = {};
    const DWORD saved = GetCurrentDirectoryA(sizeof(savedFolder), savedFolder);
    // Made current so that relative names resolve against it until the result is built; the
    // previous folder is restored at the end.
    if (!startFolder.empty()) SetCurrentDirectoryA(startFolder.c_str());

    const std::string filter = BuildOpenFilter(request.offerSequences);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = request.owner;
    ofn.hInstance = GetModuleHandleA(nullptr);
    ofn.lpstrFilter = filter.c_str();
    // The dialog counts filters from 1, the request from 0; the reverse step follows the call.
    ofn.nFilterIndex = static_cast<DWORD>(request.filterIndex + 1);
    ofn.lpstrFile = names.get();
    ofn.nMaxFile = static_cast<DWORD>(kOpenNamesBufferSize);
    ofn.lpstrInitialDir = startFolder.empty() ? nullptr : startFolder.c_str();
    ofn.lpstrTitle = request.title.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST;
    if (request.multipleSelection) ofn.Flags |= OFN_ALLOWMULTISELECT;
    // Also selects how the names buffer is read afterwards, since the flags set here decide its
    // layout.
    const bool explorer = IsNewShell();
    // Created even when the old dialog runs without it; Checked then simply returns the request's
    // own value.
    PreviewPanel panel(request);
    if (explorer) {
        ofn.Flags |= OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
        ofn.lpTemplateName = MAKEINTRESOURCEA(IDD_OPEN_PREVIEW);
        ofn.lpfnHook = PreviewPanel::Hook();
        ofn.lCustData = reinterpret_cast<LPARAM>(&panel);
    }

    OpenFileCall call = gOpenFileCall ? gOpenFileCall : SystemOpenFile;
    DWORD error = 0;
    bool ok = call(&ofn, &error);
    if (!ok && error == FNERR_INVALIDFILENAME) {
        // The initial name was refused: ask again without one.
        names[0] = '\0';
        error = 0;
        ok = call(&ofn, &error);
    }
    request.result.clear();
    if (ok) {
        request.filterIndex = static_cast<int>(ofn.nFilterIndex) - 1;
        HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        OpenResultFiles files;
        files.exists = [](const std::string& path) {
            return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
        };
        files.fullPath = FullPathOf;
        // Names the dialog gave without a folder are relative to the start
        // folder, which is still current here.
        request.result = BuildOpenResult(names.get(), kOpenNamesBufferSize, explorer, files);
        if (!request.result.empty()) {
            // For the explorer layout the front entry is the last name listed, as the list comes
            // back reversed. A folder too long for the buffer clears the remembered one.
            CopyText(gLastFolder, sizeof(gLastFolder), FolderWithBackslash(request.result.front()));
        }
        SetCursor(previous ? previous : LoadCursorA(nullptr, IDC_ARROW));
    }
    // Skipped when the folder could not be read or did not fit, because savedFolder then holds no
    // usable path.
    if (saved > 0 && saved < sizeof(savedFolder)) SetCurrentDirectoryA(savedFolder);
    request.showPreview = panel.Checked();
    return ok && !request.result.empty();
}
