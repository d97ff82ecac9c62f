// The file-name field of the system open and save dialogs, for tests that
// drive them with the harness's DialogSteps.
#pragma once

#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <string>

// The edit of the old-style dialog, the combo box of the explorer-style one.
inline HWND FileNameField(HWND dialog) {
    HWND field = GetDlgItem(dialog, edt1);
    if (!field) field = GetDlgItem(dialog, cmb13);
    return field;
}

inline std::string FileNameText(HWND dialog) {
    char text[1024] = {};
    GetWindowTextA(FileNameField(dialog), text, sizeof(text));
    return text;
}

inline bool TypeNames(HWND dialog, const std::string& text) {
    SendMessageA(dialog, CDM_SETCONTROLTEXT, GetDlgCtrlID(FileNameField(dialog)),
                 reinterpret_cast<LPARAM>(text.c_str()));
    return true;
}
