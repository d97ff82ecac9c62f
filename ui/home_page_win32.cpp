/*
 * Opens an address with the shell and turns a failure into a system error code for the message
 * box.
 */
#include "ui/home_page.h"

#include <shellapi.h>

#include "resources/resource.h"
#include "ui/message_boxes.h"

bool OpenHomePage(HINSTANCE instance, HWND owner, const char* address) {
    // Cleared first, so that an error left by an earlier call is not reported as the shell's.
    SetLastError(ERROR_SUCCESS);
    const HINSTANCE result = ShellExecuteA(owner, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
    const INT_PTR code = reinterpret_cast<INT_PTR>(result);
    if (code > 32) return true;
    // The shell's own codes below 32 are system error numbers, but one.
    if (GetLastError() == ERROR_SUCCESS)
        SetLastError(code == SE_ERR_NOASSOC ? ERROR_NO_ASSOCIATION
                                            : static_cast<DWORD>(code ? code : ERROR_NOT_ENOUGH_MEMORY));
    ShowLastErrorTitled(instance, owner, IDS_CANNOT_START_WEB_BROWSER);
    return false;
}
