/*
 * Turns the result of CheckNewFileName into a yes or no, showing a modal message box owned by the
 * given window before each refusal it explains.
 */
#include "filedata/typed_name.h"

#include "filedata/transfer_rules.h"

bool AcceptTypedName(HWND owner, const std::string& text) {
    switch (CheckNewFileName(text)) {
    case NameCheck::Ok:
        return true;
    // Names starting with a dot also end here.
    case NameCheck::Empty:
        MessageBoxA(owner, "You must enter a filename", "Rename", MB_OK | MB_ICONEXCLAMATION);
        return false;
    case NameCheck::BadCharacter:
        MessageBoxA(owner, "Filenames may not contain any of the characters:\n\\ / : * ? \" < > |", "Rename",
                    MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return false;
}
