// For the camera tests: a host window that plays the browser frame, the
// stand-in library's memory card (a folder of fixture JPEGs) and its failure
// script, and a thread that answers the message boxes of the test's thread
// as a user does (real clicks), keeping their captions and texts.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "browser/folder_model.h"
#include "browser/window/browser_context.h"
#include "common/options.h"
#include "tests/win32/harness/gui_harness.h"

namespace camera_test {

class CameraHost : public BrowserContext {
public:
    CameraHost() : window_(L"Camera host", 480, 320) {}
    HINSTANCE Instance() const override { return GetModuleHandleA(nullptr); }
    HWND Frame() const override { return window_.get(); }
    Options& Settings() override { return options; }
    FolderModel& Folder() override { return folder; }
    FolderStores* Stores() override { return nullptr; }
    ThumbnailWorker* Worker() override { return worker; }
    bool ChangeFolder(const std::string&, bool) override { return false; }
    void SetPathBoxText(const std::string& text) override { pathBox = text; }
    void ShowSimpleStatus(const std::string& text) override { status = text; }
    void CameraListChanged() override { ++listChanges; }
    void RefreshFolderView() override { ++refreshes; }
    void PrepareForCamera() override { ++prepared; }
    bool ViewInNewInstance(const std::string& path) override {
        viewed.push_back(path);
        return true;
    }

    Options options;
    FolderModel folder;
    ThumbnailWorker* worker = nullptr;  // borrowed
    std::string pathBox = "C:\\before";
    std::string status;
    int listChanges = 0;
    int refreshes = 0;
    int prepared = 0;
    std::vector<std::string> viewed;

private:
    gui::TestWindow window_;
};

struct Box {
    std::string caption;
    std::string text;
};

// Answers every message box that the given thread shows by clicking the
// button chosen by pick (IDOK when it gives 0), and can run one extra step
// of its own (a click elsewhere) while it watches.
class BoxAnswerer {
public:
    using Pick = std::function<int(const Box&)>;
    using Extra = std::function<bool()>;  // true once done

    explicit BoxAnswerer(Pick pick = nullptr, Extra extra = nullptr)
        : thread_(GetCurrentThreadId()), pick_(std::move(pick)), extra_(std::move(extra)) {
        worker_ = std::thread([this] { Run(); });
    }
    ~BoxAnswerer() { Finish(); }
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    // Waits for the last box answered to be gone; every box seen.
    std::vector<Box> Finish() {
        stop_ = true;
        if (worker_.joinable()) worker_.join();
        return boxes_;
    }
    bool ExtraDone() const { return extraDone_; }

private:
    void Run() {
        HWND pending = nullptr;  // clicked, not yet gone
        Box pendingBox;
        DWORD clickedAt = 0;
        while (!stop_ || pending) {
            Sleep(80);
            if (pending && !(IsWindow(pending) && IsWindowVisible(pending))) {
                std::lock_guard<std::mutex> lock(mutex_);
                boxes_.push_back(pendingBox);
                pending = nullptr;
            }
            if (stop_ && !pending) break;
            if (extra_ && !extraDone_ && extra_()) extraDone_ = true;
            HWND box = pending ? pending : FindBox();
            if (!box) continue;
            if (box == pending && GetTickCount() - clickedAt < 2000) continue;
            if (box != pending) {
                pendingBox.caption = gui::WindowText(box);
                pendingBox.text = gui::MessageText(box);
            }
            int button = pick_ ? pick_(pendingBox) : 0;
            if (!button) button = GetDlgItem(box, IDOK) ? IDOK : IDCANCEL;
            SetForegroundWindow(box);
            Sleep(50);
            gui::ClickControl(GetDlgItem(box, button));
            pending = box;
            clickedAt = GetTickCount();
        }
    }
    // A visible message box (a dialog with the message static) of the thread.
    HWND FindBox() const {
        HWND found = nullptr;
        EnumThreadWindows(
            thread_,
            [](HWND w, LPARAM param) -> BOOL {
                char cls[16] = {};
                GetClassNameA(w, cls, sizeof cls);
                if (IsWindowVisible(w) && std::string(cls) == "#32770" && GetDlgItem(w, 0xFFFF)) {
                    *reinterpret_cast<HWND*>(param) = w;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    DWORD thread_;
    Pick pick_;
    Extra extra_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> extraDone_{false};
    std::mutex mutex_;
    std::vector<Box> boxes_;
    std::thread worker_;
};

}  // namespace camera_test
