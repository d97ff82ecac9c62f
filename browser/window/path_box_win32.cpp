/*
 * Creates the path box, fills it with the folder and filter shown, and reads the typed text back
 * to have the context open it. Without a window SetFont and ShowFolder do nothing and OnGo returns
 * false.
 */
#include "browser/window/path_box.h"

#include "browser/folder_model.h"
#include "browser/window/browser_context.h"
#include "filedata/transfer_rules.h"
#include "resources/resource.h"

PathBox::~PathBox() {
    // A parent destroys its child windows with itself, so the handle may already be dead here.
    if (edit_ && IsWindow(edit_)) DestroyWindow(edit_);
}

bool PathBox::Create(HWND parent) {
    // A Unicode window, so that typed characters beyond one ANSI byte arrive
    // whole; its text is read and set in ANSI.
    edit_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | ES_OEMCONVERT, 0, 0,
                            0, 0, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_BROWSER_PATH_BOX)), context_.Instance(),
                            nullptr);
    return edit_ != nullptr;
}

void PathBox::SetFont(HFONT font) {
    if (edit_) SendMessageA(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

std::string PathBox::Text(const std::string& folder, const std::string& filter) {
    return filter.empty() ? folder : JoinFolder(folder, filter);
}

void PathBox::ShowFolder(const std::string& folder, const std::string& filter) {
    if (edit_) SetWindowTextA(edit_, Text(folder, filter).c_str());
}

bool PathBox::OnGo() {
    if (!edit_) return false;
    const int length = GetWindowTextLengthA(edit_);
    std::string typed(static_cast<size_t>(length) + 1, '\0');
    // The buffer has one more byte for the terminator. For a Unicode window the ANSI length can be
    // reported larger than the text, so the string is cut to the count really copied.
    typed.resize(static_cast<size_t>(GetWindowTextA(edit_, &typed[0], length + 1)));
    if (context_.ChangeFolder(typed, true)) {
        context_.FocusFileList();
        return true;
    }
    SetFocus(edit_);
    SendMessageA(edit_, EM_SETSEL, 0, -1);
    return false;
}
