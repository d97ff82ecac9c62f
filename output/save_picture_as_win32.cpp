/*
 * Asks for a target name and format, finds a bitmap at the picture's source depth and writes it,
 * reporting through a progress dialog. One SaveChoice travels through the whole command: it starts
 * from the document and the stored options, is changed by the dialog's extra panel while the
 * dialog is open, and then tells the writer what to make. The format is copied back to the stored
 * options even after Cancel, the JPEG options only when asked for. Loading and writing share one
 * pacer, so either can be cancelled.
 */
#include "output/save_picture_as.h"

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <memory>
#include <string>

#include "common/path_helpers.h"
#include "imagelib/image_document.h"
#include "output/convert_dialogs.h"
#include "output/convert_formats.h"
#include "output/full_depth_load.h"
#include "output/picture_output.h"
#include "output/progress_pacer.h"
#include "resources/resource.h"
#include "ui/dialog.h"
#include "ui/message_boxes.h"
#include "ui/progress_dialog.h"

namespace {

// What the save dialog's hook shares with the command.
struct SaveChoice {
    HINSTANCE instance;
    ImageKind format;
    JpegOptions jpeg;
    bool saveJpegAsDefault = false;
};

void EnableOptions(HWND panel, const SaveChoice& choice) {
    EnableWindow(GetDlgItem(panel, convertdlg::kOptionsButton), choice.format == kind::kJpeg);
}

// The file type changed: the name in the dialog follows its extension.
void OnTypeChange(HWND panel, const OPENFILENAMEA& ofn, SaveChoice* choice) {
    // The dialog counts filters from 1, so filter 2 is kConvertFormats[1]; 0 or a number past the
    // table falls back to the first format.
    const DWORD index = ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= kConvertFormatCount ? ofn.nFilterIndex - 1 : 0;
    const ConvertFormat& format = kConvertFormats[index];
    choice->format = format.kind;
    EnableOptions(panel, *choice);
    // The panel is a child of the real save dialog, and the CDM_ messages are answered by that
    // parent.
    HWND dialog = GetParent(panel);
    char typed[MAX_PATH] = {};
    if (SendMessageA(dialog, CDM_GETSPEC, sizeof(typed), reinterpret_cast<LPARAM>(typed)) > 0 && typed[0]) {
        char renamed[MAX_PATH];
        if (ChangeExtension(typed, format.extension, renamed, sizeof(renamed))) {
            // The name box is a combo box (cmb13) or a plain edit (edt1) depending on the dialog's
            // style, so both are addressed.
            SendMessageA(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(renamed));
            SendMessageA(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(renamed));
        }
    }
    // lpstrDefExt covers only the type shown at the start, so a name typed later without an
    // extension needs the new one set here.
    SendMessageA(dialog, CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(format.extension));
}

// The save dialog's extra panel: its Options button and the type's extension.
class SavePanel : public ui::Dialog {
public:
    explicit SavePanel(SaveChoice* choice) : choice_(choice) {}
    static LPOFNHOOKPROC Hook() { return OpenFileHookProc; }

private:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_INITDIALOG) {
            EnableOptions(hwnd_, *choice_);
            return TRUE;
        }
        if (message == WM_NOTIFY) {
            const auto* notify = reinterpret_cast<const OFNOTIFYA*>(lParam);
            if (notify->hdr.code == CDN_TYPECHANGE) OnTypeChange(hwnd_, *notify->lpOFN, choice_);
        } else if (message == WM_COMMAND && LOWORD(wParam) == convertdlg::kOptionsButton) {
            if (RunJpegOptionsDialog(choice_->instance, GetParent(hwnd_), &choice_->jpeg) ==
                JpegDialogResult::OkSaveAsDefault)
                choice_->saveJpegAsDefault = true;
        }
        return FALSE;
    }

    SaveChoice* choice_;
};

bool ChooseTarget(HINSTANCE instance, HWND owner, const char* title, const char* startFolder, char* name,
                  SaveChoice* choice) {
    // Pairs of name and pattern, each ended by a zero, with one more zero closing the list. The
    // zeros are appended as characters, since appending a C string drops its terminator.
    std::string filter;
    for (const ConvertFormat& format : kConvertFormats) {
        filter += format.filterName;
        filter += '\0';
        filter += format.filterPattern;
        filter += '\0';
    }
    filter += '\0';
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.hInstance = instance;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(ConvertFormatIndex(choice->format) + 1);
    ofn.lpstrFile = name;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = startFolder;
    ofn.lpstrTitle = title;
    // OFN_OVERWRITEPROMPT makes the dialog ask before an existing file is accepted; Save asks
    // nothing more. OFN_NOCHANGEDIR restores the process's current folder after the user has
    // browsed.
    ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_NOCHANGEDIR | OFN_HIDEREADONLY |
                OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    ofn.lpstrDefExt = ConvertFormatOf(choice->format).extension;
    SavePanel panel(choice);
    ofn.lCustData = reinterpret_cast<LPARAM>(&panel);
    ofn.lpfnHook = SavePanel::Hook();
    ofn.lpTemplateName = MAKEINTRESOURCEA(convertdlg::kSavePanel);
    return GetSaveFileNameA(&ofn) != 0;
}

void SetProgressText(HWND progress, HINSTANCE instance, UINT id, const char* path) {
    char prefix[256] = {};
    LoadStringA(instance, id, prefix, sizeof(prefix));
    const std::string text = std::string(prefix) + " " + FileNamePart(path);
    SetDlgItemTextA(progress, IDC_PROGRESS_TEXT, text.c_str());
    SendDlgItemMessageA(progress, IDC_PROGRESS_BAR, PBM_SETPOS, 0, 0);
    UpdateWindow(progress);
}


// Owns the bitmap only when it made one.
struct Picture {
    gfx::BitmapHandle bitmap = nullptr;
    bool owned = false;
    ~Picture() {
        if (owned && bitmap) gfx::DeleteBitmap(bitmap);
    }
};

enum class Outcome { Saved, Failed, Cancelled, Unreadable };

Outcome Save(HINSTANCE instance, HWND progress, ImageDocument* document, const RECT* selection, const char* target,
             const SaveChoice& choice) {
    // A document loaded for display has no source-depth bitmap: the file is
    // read again for it. The shown document is only borrowed from.
    std::unique_ptr<ImageDocument> reload;
    ProgressPacer pacer(progress);
    auto step = [&pacer](int position) {
        pacer.SetBar(position);
        return pacer.Cancelled();
    };
    // Declared after reload, so it is destroyed first; while not owned, the bitmap belongs to
    // document or reload and must not outlive them.
    Picture picture;
    picture.bitmap = document->SourceBitmap();
    if (!picture.bitmap && document->FileName()[0]) {
        SetProgressText(progress, instance, IDS_LOADING, document->FileName());
        reload = std::make_unique<ImageDocument>(document->FileName());
        // The fresh document must be put on the page being shown, or a multi-page file could be
        // saved from another page.
        reload->SetCurrentPage(document->CurrentPageIndex());
        const LoadStep loadStep = step;
        const LoadOutcome loaded = LoadFullDepth(*reload, &loadStep);
        if (loaded == LoadOutcome::Cancelled) return Outcome::Cancelled;
        // An incomplete load is dropped rather than saved in part; the null bitmap becomes
        // Unreadable below.
        picture.bitmap = loaded == LoadOutcome::Complete ? reload->SourceBitmap() : nullptr;
    }
    if (picture.bitmap && selection) {
        // right and bottom are exclusive here: left 10 and right 110 copy 100 columns.
        picture.bitmap = CopyDibRect(picture.bitmap, selection->left, selection->top,
                                     selection->right - selection->left, selection->bottom - selection->top);
        picture.owned = true;
        // The cut-out is a copy of its own, so a reloaded full picture can be freed before writing
        // begins.
        reload.reset();
    }
    if (!picture.bitmap) return Outcome::Unreadable;

    SetProgressText(progress, instance, IDS_SAVING, target);
    // SetProgressText has put the bar at 0 directly; this brings the pacer's remembered position
    // in line, which may still be that of the finished load.
    pacer.SetBar(0);
    pacer.PumpNext();
    const WriteStep writeStep = [&](int row, int height) {
        // Row 540 of 1080 gives 5000 of 10000. The product is taken in 64 bits because row * 10000
        // passes the int range from row 214749 on.
        return step(static_cast<int>(static_cast<int64_t>(row) * 10000 / height));
    };
    switch (WritePicture(MakePictureWriter(choice.format, choice.jpeg), picture.bitmap, target, &writeStep)) {
    case WriteOutcome::Written: return Outcome::Saved;
    case WriteOutcome::Cancelled: return Outcome::Cancelled;
    case WriteOutcome::Failed: break;
    }
    return Outcome::Failed;
}

}  // namespace

bool SavePictureAs(HINSTANCE instance, HWND owner, ImageDocument* document, const RECT* selection,
                   const char* startFolder, char* name, ConvertOptions* stored) {
    if (!document) return false;
    char title[80] = {};
    LoadStringA(instance, IDS_SAVE_IMAGE_AS, title, sizeof(title));
    // A picture already in a writable format keeps it; another kind starts with the format stored
    // last.
    SaveChoice choice{instance, IsConvertFormat(document->Kind()) ? document->Kind() : stored->outputFormat,
                      stored->jpeg};
    stored->outputFormat = choice.format;
    char renamed[MAX_PATH];
    if (name[0] && ChangeExtension(name, ConvertFormatOf(choice.format).extension, renamed, sizeof(renamed)))
        lstrcpynA(name, renamed, MAX_PATH);
    const bool chosen = ChooseTarget(instance, owner, title, startFolder, name, &choice);
    stored->outputFormat = choice.format;
    if (choice.saveJpegAsDefault) stored->jpeg = choice.jpeg;
    if (!chosen) return false;

    HWND progress = OpenProgressDialog(instance, owner, title, 500);
    if (progress) SendDlgItemMessageA(progress, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, 10000);
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    const Outcome outcome = Save(instance, progress, document, selection, name, choice);
    SetCursor(previous);
    if (progress) DestroyWindow(progress);
    if (outcome == Outcome::Failed) {
        MessageBoxFromStrings(instance, nullptr, IDS_CANNOT_WRITE_OUTPUT, IDS_SAVE_FAILED, MB_OK | MB_ICONEXCLAMATION);
    } else if (outcome == Outcome::Unreadable) {
        MessageBoxFromStrings(instance, owner, IDS_CANNOT_READ_SOURCE, IDS_SAVE_FAILED, MB_OK | MB_ICONEXCLAMATION);
    }
    return outcome == Outcome::Saved;
}
