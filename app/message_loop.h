// The program's one message loop, serving every window on the GUI thread.
#pragma once

#include <windows.h>

class BrowserHost;
class ViewerWindow;

// While either window has idle work, drains the queue and then gives the
// viewer and the browser one idle step each; otherwise waits for a message.
// Every message is offered to the browser's and then the viewer's
// accelerators before it is dispatched. Returns WM_QUIT's wParam.
int RunMessageLoop(ViewerWindow* viewer, BrowserHost* browser);
