#include "app/message_loop.h"

#include "app/browser_host.h"
#include "viewer/viewer_window.h"

namespace {

void Route(MSG* msg, ViewerWindow* viewer, BrowserHost* browser) {
    if (browser && browser->TranslateAccelerator(msg)) return;
    if (viewer && viewer->TranslateAccelerator(msg)) return;
    TranslateMessage(msg);
    // Wide messages: typed characters reach the (Unicode) edit controls
    // whole; the system converts them for the program's ANSI windows.
    DispatchMessageW(msg);
}

}  // namespace

int RunMessageLoop(ViewerWindow* viewer, BrowserHost* browser) {
    MSG msg = {};
    for (;;) {
        const bool idle = (browser && browser->IdleNeeded()) || (viewer && viewer->IdleNeeded());
        if (!idle) {
            if (GetMessageW(&msg, nullptr, 0, 0) != 1) break;
            Route(&msg, viewer, browser);
            continue;
        }
        // Stop draining at WM_QUIT: what would follow it (paints, timers)
        // must not replace its exit code.
        bool quit = false;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                break;
            }
            Route(&msg, viewer, browser);
        }
        if (quit) break;
        if (viewer) viewer->IdleStep();
        if (browser) browser->IdleStep();
    }
    return static_cast<int>(msg.wParam);
}
