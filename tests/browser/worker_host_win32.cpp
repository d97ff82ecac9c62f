/*
 * Drives a ThumbnailWorker through a real window on the test's own thread. Attach builds the
 * worker, Procedure records the messages that reach the window and hands each finished message on
 * to the worker, and FillList restarts the worker over a fresh listing. Window messages and idle
 * steps advance only while RunUntil pumps them. Attach must come before FillList, RunToEnd or a
 * finished message, since these dereference worker.
 */
#include "tests/browser/worker_host_win32.h"

#include <cstdio>

#include "browser/browser_commands.h"
#include "tests/fixtures/jpeg_fixtures.h"
#include "tests/win32/harness/shell_files.h"

namespace {

const wchar_t kHostClass[] = L"PixoraWorkerHost";

}  // namespace

WorkerHost::WorkerHost() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kHostClass;
    // A second host in the same process finds the class already registered; this call then fails
    // harmlessly and the first registration serves.
    RegisterClassW(&windowClass);
    window_ = CreateWindowExW(0, kHostClass, L"host", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                              GetModuleHandleW(nullptr), this);
}

WorkerHost::~WorkerHost() {
    // The worker ends first, while the window it reaches through this host still exists.
    worker.reset();
    if (window_) DestroyWindow(window_);
}

void WorkerHost::Attach(FolderStores* stores, WorkerListView* view) {
    worker = std::make_unique<ThumbnailWorker>(folder, stores, view ? *view : *this, *this);
}

LRESULT CALLBACK WorkerHost::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // Messages sent before WM_NCCREATE find no stored pointer, so host is null and they go to
        // DefWindowProcW.
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* host = reinterpret_cast<WorkerHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (host && message == LVM_REDRAWITEMS) {
        host->redrawn.push_back(static_cast<int>(wParam));
        return TRUE;
    }
    if (host && message == kWorkerFinishedMessage) {
        host->finished.push_back({wParam, lParam});
        host->worker->OnWorkerFinished(wParam, lParam);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void WorkerHost::ShowProgress(const char* text) {
    progressShown = text != nullptr;
    progress = text ? text : "";
}

void WorkerHost::List() { folder.Items().Listed(rules); }

void WorkerHost::FillList() {
    ++fills;
    // The items are relisted only between stop and start, so the new pass begins on the finished
    // listing.
    worker->StopWorker();
    List();
    worker->StartWorker();
}

bool WorkerHost::RunUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        // Unsigned subtraction survives the tick counter wrapping: start 0xFFFFFFF0 and now 0x10
        // give 32 ms.
        if (GetTickCount() - start > timeoutMs) return false;
        MSG msg;
        bool any = false;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            any = true;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // One idle step per round lets messages and done() be looked at between steps. The wait
        // applies only when there was neither a message nor idle work, and its 5 ms limit lets
        // done() notice changes that post nothing.
        if (worker && worker->HasIdleWork())
            worker->IdleStep();
        else if (!any)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        Sleep(0);
    }
    return true;
}

bool WorkerHost::RunToEnd(DWORD timeoutMs) {
    // Each finished message may start another pass; the end is a thread that
    // has ended with nothing left in the queue for it.
    return RunUntil(
        [&] {
            // The thread is tested before the queue: once ended it can post nothing more, so an
            // empty queue is final. PM_NOREMOVE leaves a found message for RunUntil to dispatch.
            if (!worker->ThreadEnded()) return false;
            MSG msg;
            return !PeekMessageW(&msg, Window(), 0, 0, PM_NOREMOVE);
        },
        timeoutMs);
}

bool ImageFolder::WriteJpegs(int count, int width, int height) const {
    JpegFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.quality = 85;
    fixture.grain = 12;
    const std::vector<uint8_t> bytes = MakeJpeg(fixture);
    for (int i = 0; i < count; ++i) {
        char name[32];
        // Three digits are a minimum width: 7 gives photo_007.jpg, 1000 gives photo_1000.jpg. Name
        // order matches number order up to 999.
        std::snprintf(name, sizeof(name), "photo_%03d.jpg", i);
        if (!Write(name, bytes)) return false;
    }
    return true;
}

CurrentDirectoryKeeper::CurrentDirectoryKeeper() { GetCurrentDirectoryA(MAX_PATH, saved_); }
CurrentDirectoryKeeper::~CurrentDirectoryKeeper() { SetCurrentDirectoryA(saved_); }
