/*
 * Asks the user what to do when the target of a copy or move already exists. The dialog's
 * constructor probes both files, AskOverwrite picks the template with or without pictures from the
 * result, and the id of the button that closed the dialog is turned into the answer. Rename closes
 * it only after the typed name has passed the checks in OnRename. Picture mode and unison
 * scrolling go into the host's options, if it has any, at the click, so they stay changed even
 * when the user then cancels.
 */
#include "filedata/overwrite_dialog.h"

#include "common/options.h"
#include "filedata/overwrite_preview.h"
#include "filedata/transfer_rules.h"
#include "filedata/typed_name.h"
#include "imagelib/probes.h"
#include "common/file_system.h"
#include "common/locale_format.h"
#include "ui/message_boxes.h"
#include "resources/resource.h"
#include "ui/dialog.h"

namespace {

// "size date" of a file, as the user compares them.
std::string FileFacts(const std::string& path) {
    FILETIME time;
    DWORD size = 0;
    // A file whose time and size cannot be read gets an empty facts line; the question is still
    // asked.
    if (!GetFileTimeAndSize(path.c_str(), &time, &size)) return std::string();
    char sizeText[64], dateText[128];
    FormatFileSize(size, sizeText, sizeof sizeText);
    FormatDateTime(time, dateText, sizeof dateText);
    return std::string(sizeText) + "  " + dateText;
}

std::string ImageFacts(const ImageInfo& info) {
    char text[64];
    // The height can be negative, as in bitmaps stored top-down; only its amount is shown, so -480
    // reads 480.
    wsprintfA(text, "%d x %d", info.width, info.height < 0 ? -info.height : info.height);
    return text;
}

// One dialog run; lives on the caller's stack for the modal loop.
class OverwriteDialog : public ui::Dialog {
public:
    OverwriteDialog(const FileOpsHost& host, const std::string& source, const std::string& target,
                    const std::string& suggested)
        : host_(host), source_(source), target_(target), newName_(suggested) {
        sourceIsImage_ = ProbeFile(source.c_str(), &sourceInfo_);
        targetIsImage_ = ProbeFile(target.c_str(), &targetInfo_);
        // Each preview gets the other as its partner and the address of the option, not its value,
        // so a later click on the check box changes what both point to.
        previews_[0].ScrollWith(&previews_[1], host.options ? &host.options->MCScrollUnison : nullptr);
        previews_[1].ScrollWith(&previews_[0], host.options ? &host.options->MCScrollUnison : nullptr);
    }

    bool WithImages() const { return sourceIsImage_ || targetIsImage_; }
    const std::string& NewName() const { return newName_; }

private:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnInit(HWND dialog);
    void OnRename(HWND dialog);
    void OnShowImages(HWND dialog, int mode);
    void MakePreviews(HWND dialog);
    void DropPreviews();

    // References, not copies: the host and both paths must outlive the dialog, which holds because
    // AskOverwrite runs it to its end before returning.
    const FileOpsHost& host_;
    const std::string& source_;
    const std::string& target_;
    // Starts as the suggested name and changes only when OnRename accepts another, so the caller's
    // string is untouched for the other answers.
    std::string newName_;
    ImageInfo sourceInfo_, targetInfo_;
    bool sourceIsImage_ = false, targetIsImage_ = false;
    OverwritePreview previews_[2];  // the target's, the source's
};

INT_PTR OverwriteDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM) {
    const HWND dialog = hwnd_;
    switch (message) {
    case WM_INITDIALOG:
        OnInit(dialog);
        // Replace has the focus: the name box taking it would make rename
        // the default button.
        SetFocus(GetDlgItem(dialog, IDC_OVERWRITE_REPLACE));
        // FALSE tells Windows that the focus has been set here; with TRUE it would move it to the
        // first control.
        return FALSE;
    case WM_DESTROY:
        // The previews are closed while the dialog window still exists.
        DropPreviews();
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_OVERWRITE_REPLACE:
        case IDC_OVERWRITE_SKIP:
        case IDC_OVERWRITE_REPLACE_ALL:
        case IDCANCEL:
            // The control id itself is the modal result that AskOverwrite switches on.
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        case IDC_OVERWRITE_RENAME:
            OnRename(dialog);
            return TRUE;
        case IDC_OVERWRITE_NEW_NAME:
            // Once the user enters the name box, Enter means Rename and no longer Replace.
            if (HIWORD(wParam) == EN_SETFOCUS) SendMessageA(dialog, DM_SETDEFID, IDC_OVERWRITE_RENAME, 0);
            return TRUE;
        case IDC_OVERWRITE_NO_IMAGES:
            OnShowImages(dialog, 0);
            return TRUE;
        case IDC_OVERWRITE_FITTED:
            OnShowImages(dialog, 1);
            return TRUE;
        case IDC_OVERWRITE_FULL:
            OnShowImages(dialog, 2);
            return TRUE;
        case IDC_OVERWRITE_UNISON:
            if (host_.options)
                host_.options->MCScrollUnison = IsDlgButtonChecked(dialog, IDC_OVERWRITE_UNISON) == BST_CHECKED;
            return TRUE;
        }
        break;
    }
    return FALSE;
}

void OverwriteDialog::OnInit(HWND dialog) {
    SetDlgItemTextA(dialog, IDC_OVERWRITE_SOURCE_NAME, source_.c_str());
    SetDlgItemTextA(dialog, IDC_OVERWRITE_SOURCE_FACTS, FileFacts(source_).c_str());
    SetDlgItemTextA(dialog, IDC_OVERWRITE_TARGET_NAME, target_.c_str());
    SetDlgItemTextA(dialog, IDC_OVERWRITE_TARGET_FACTS, FileFacts(target_).c_str());
    // Leaves room for the closing NUL in the MAX_PATH buffer that OnRename reads the name into.
    SendDlgItemMessageA(dialog, IDC_OVERWRITE_NEW_NAME, EM_LIMITTEXT, MAX_PATH - 1, 0);
    SetDlgItemTextA(dialog, IDC_OVERWRITE_NEW_NAME, newName_.c_str());
    // AskOverwrite chooses the template by the same test, so the picture controls are set up only
    // for the dialog meant to have them.
    if (!WithImages()) return;
    if (sourceIsImage_) SetDlgItemTextA(dialog, IDC_OVERWRITE_SOURCE_IMAGE, ImageFacts(sourceInfo_).c_str());
    if (targetIsImage_) SetDlgItemTextA(dialog, IDC_OVERWRITE_TARGET_IMAGE, ImageFacts(targetInfo_).c_str());
    int mode = host_.options ? host_.options->MCShowImages : 1;
    if (mode < 0 || mode > 2) mode = 1;
    // CheckRadioButton clears every button between the two ids given, so the id of the full-size
    // button must lie between them.
    CheckRadioButton(dialog, IDC_OVERWRITE_FITTED, IDC_OVERWRITE_NO_IMAGES,
                     mode == 0 ? IDC_OVERWRITE_NO_IMAGES : mode == 1 ? IDC_OVERWRITE_FITTED : IDC_OVERWRITE_FULL);
    CheckDlgButton(dialog, IDC_OVERWRITE_UNISON,
                   host_.options && host_.options->MCScrollUnison ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(dialog, IDC_OVERWRITE_UNISON), mode == 2);
    MakePreviews(dialog);
}

// Mode 0 shows no pictures, 1 fits them to their frames, 2 shows them in full size, the only mode
// in which the unison box is enabled. The option is stored first because MakePreviews reads the
// mode from there.
void OverwriteDialog::OnShowImages(HWND dialog, int mode) {
    if (host_.options) host_.options->MCShowImages = mode;
    EnableWindow(GetDlgItem(dialog, IDC_OVERWRITE_UNISON), mode == 2);
    DropPreviews();
    MakePreviews(dialog);
}

void OverwriteDialog::MakePreviews(HWND dialog) {
    const int mode = host_.options ? host_.options->MCShowImages : 1;
    if (mode == 0) return;
    // These three arrays share the order of previews_: the target at 0, the source at 1.
    const int frames[2] = {IDC_OVERWRITE_TARGET_VIEW, IDC_OVERWRITE_SOURCE_VIEW};
    const std::string* paths[2] = {&target_, &source_};
    const bool images[2] = {targetIsImage_, sourceIsImage_};
    for (int i = 0; i < 2; ++i) {
        // When just one of the files is an image, the other frame stays without a preview.
        if (!images[i]) continue;
        RECT rect;
        GetWindowRect(GetDlgItem(dialog, frames[i]), &rect);
        // GetWindowRect gives screen coordinates, while the preview is placed within the dialog.
        // The rectangle is mapped as two points, its top left and bottom right corners.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        // Two pixels on each side keep the frame's border visible.
        InflateRect(&rect, -2, -2);
        previews_[i].Show(host_.instance, dialog, rect, *paths[i], mode == 1);
    }
}

void OverwriteDialog::DropPreviews() {
    // Also runs when nothing was shown, as in the text-only dialog, so Close has to accept a
    // preview that was never opened.
    for (OverwritePreview& preview : previews_) preview.Close();
}

void OverwriteDialog::OnRename(HWND dialog) {
    char typed[MAX_PATH] = {};
    GetDlgItemTextA(dialog, IDC_OVERWRITE_NEW_NAME, typed, sizeof typed);
    // A refused name leaves the dialog open for another try.
    if (!AcceptTypedName(dialog, typed)) return;
    const std::string path = JoinFolder(FolderOfPath(target_), typed);
    // Any attributes mean that the name exists, be it a file or a folder; the target's own name is
    // therefore refused too. A path that would not fit in MAX_PATH with its NUL gets the same
    // message.
    if (path.size() >= MAX_PATH || GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        MessageBoxFromStrings(host_.instance, dialog, IDS_NAME_TAKEN, IDS_RENAME, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(dialog, IDC_OVERWRITE_NEW_NAME));
        return;
    }
    newName_ = typed;
    EndDialog(dialog, IDC_OVERWRITE_RENAME);
}

}  // namespace

OverwriteAnswer AskOverwrite(const FileOpsHost& host, HWND owner, const std::string& source,
                             const std::string& target, std::string* newName) {
    OverwriteDialog dialog(host, source, target, *newName);
    const int id = dialog.WithImages() ? IDD_OVERWRITE_IMAGES : IDD_OVERWRITE;
    const INT_PTR answer = dialog.RunModal(host.instance, id, owner);
    switch (answer) {
    case IDC_OVERWRITE_REPLACE:
        return OverwriteAnswer::Replace;
    case IDC_OVERWRITE_SKIP:
        return OverwriteAnswer::Skip;
    case IDC_OVERWRITE_REPLACE_ALL:
        return OverwriteAnswer::ReplaceAll;
    case IDC_OVERWRITE_RENAME:
        *newName = dialog.NewName();
        return OverwriteAnswer::Rename;
    // IDCANCEL and any result not listed above end here, so an unexpected value never leads to a
    // file being replaced.
    default:
        return OverwriteAnswer::Cancel;
    }
}
