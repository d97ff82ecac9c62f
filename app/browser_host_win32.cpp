// No browser window yet: the answers every caller gets until it exists.
#include "app/browser_host.h"

bool BrowserHost::Exists() const { return false; }
bool BrowserHost::Visible() const { return false; }
bool BrowserHost::Create(int) { return false; }
bool BrowserHost::OpenStartFolder() { return false; }
bool BrowserHost::BrowseTo(const char*) { return false; }
// AppViewer::Browse answers false by reporting the command as not available.
bool BrowserHost::ShowFromViewer(const char*) { return false; }
void BrowserHost::Hide() {}
void BrowserHost::Destroy() {}
// False lets the message go on to the viewer's accelerators.
bool BrowserHost::TranslateAccelerator(MSG*) { return false; }
// False leaves the message loop free to sleep unless the viewer has idle work.
bool BrowserHost::IdleNeeded() const { return false; }
void BrowserHost::IdleStep() {}
void BrowserHost::FileDeleted(const char*) {}
void BrowserHost::FileChanged(const char*) {}
