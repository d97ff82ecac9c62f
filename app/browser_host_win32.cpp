#include "app/browser_host.h"

#include "app/associations_dialog.h"
#include "app/dde_client.h"

#include "browser/window/browser_window.h"
#include "common/string_list.h"
#include "resources/resource.h"
#include "viewer/viewer_window.h"

BrowserHost::BrowserHost(HINSTANCE instance, Options& options) : instance_(instance), options_(options) {}

BrowserHost::~BrowserHost() { Destroy(); }

bool BrowserHost::Exists() const { return window_ && window_->Handle(); }

bool BrowserHost::Visible() const { return Exists() && window_->Visible(); }

bool BrowserHost::Create(int showCommand) {
    if (Exists()) {
        ShowWindow(window_->Handle(), showCommand == SW_SHOWDEFAULT ? SW_SHOW : showCommand);
        return true;
    }
    window_ = std::make_unique<BrowserWindow>(instance_, options_, static_cast<ViewerLink*>(this));
    if (!window_->Create(nullptr, icon_, showCommand)) {
        window_.reset();
        return false;
    }
    return true;
}

bool BrowserHost::OpenStartFolder() {
    if (!Exists()) return false;
    window_->ShowStartFolder();
    return window_->Loaded();
}

bool BrowserHost::BrowseTo(const char* folder) {
    if (!Exists() || !folder) return false;
    return window_->EnterFolder(folder, std::string(), true);
}

bool BrowserHost::ShowFromViewer(const char* file) {
    if (!Create(SW_SHOW)) return false;
    HWND browser = window_->Handle();
    if (viewer_ && viewer_->Handle()) ShowWindow(viewer_->Handle(), SW_HIDE);
    if (IsIconic(browser)) ShowWindow(browser, SW_RESTORE);
    ShowWindow(browser, SW_SHOW);
    SetForegroundWindow(browser);
    if (!window_->Loaded()) window_->ShowStartFolder();
    if (file && *file) {
        // The folder of the file, with the file selected.
        const std::string path = file;
        const size_t cut = path.find_last_of('\\');
        if (cut != std::string::npos) {
            std::string folder = path.substr(0, cut);
            if (folder.size() == 2) folder += '\\';
            window_->EnterFolder(folder, path.substr(cut + 1), true);
        }
    }
    return true;
}

void BrowserHost::Hide() {
    if (Exists()) window_->Hide();
}

void BrowserHost::Destroy() {
    if (window_) window_->Destroy();
    window_.reset();
}

bool BrowserHost::TranslateAccelerator(MSG* msg) { return Exists() && window_->TranslateAccelerator(msg); }

bool BrowserHost::IdleNeeded() const { return quitting_ || (Exists() && window_->HasIdleWork()); }

void BrowserHost::IdleStep() {
    if (quitting_) {
        PostQuitMessage(0);
        return;
    }
    if (Exists()) window_->IdleStep();
}

void BrowserHost::FileDeleted(const char* path) {
    if (Exists() && path) window_->ReportRemovedFile(path);
}

void BrowserHost::FileChanged(const char* path) {
    if (Exists() && path) window_->ReportChangedFile(path);
}

bool BrowserHost::ShowFiles(const std::vector<std::string>& paths, int startIndex, bool slideShow) {
    if (!viewer_ || paths.empty()) return false;
    StringList names;
    for (const std::string& path : paths) names.Add(path.c_str());
    viewer_->SetCameFromBrowser(true);
    if (!viewer_->OpenList(names, startIndex, placement::kReplace, 0)) return false;
    if (viewer_->Handle()) {
        ShowWindow(viewer_->Handle(), SW_SHOW);
        SetForegroundWindow(viewer_->Handle());
    }
    if (slideShow && !viewer_->SlideShow().Running()) viewer_->OnCommand(IDM_SLIDE_SHOW);
    return true;
}

HWND BrowserHost::ViewerHandle() const { return viewer_ ? viewer_->Handle() : nullptr; }

void BrowserHost::OptionsChanged(const Options& before) {
    if (viewer_) viewer_->ApplyOptions(before);
}

bool BrowserHost::AssociationsDialog(HWND owner, Options& options) {
    return ShowAssociationsDialog(instance_, owner, options);
}

bool BrowserHost::SendToNewInstance(const std::vector<std::string>& paths) {
    if (paths.empty()) return false;
    StringList files;
    for (const std::string& path : paths) files.Add(path.c_str());
    return ::SendToNewInstance(files) == DMLERR_NO_ERROR;
}

bool BrowserHost::SendPictureToNewInstance(const std::string& path) {
    return SendExecuteToNewInstance("[open-add(\"" + path + "\")]") == DMLERR_NO_ERROR;
}
