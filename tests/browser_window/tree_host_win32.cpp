/*
 * Puts the tree and the path box in a real top-level window, so that tests drive them with real
 * messages. Create must succeed first; Pump then takes queued messages past Accelerate and
 * dispatches them, and those for the frame arrive through Procedure in Handle, which passes them
 * to a pane or records them. ChangeFolder loads the shared model first and brings the panes in
 * line with it afterwards. Pump sees only messages of its own thread, so it has to run on the one
 * that called Create.
 */
#include "tests/browser_window/tree_host.h"

#include <commctrl.h>

#include <iterator>

#include "filedata/description_file.h"
#include "resources/resource.h"
#include "ui/message_boxes.h"

namespace {

constexpr char kHostClass[] = "PixoraTreeHost";

}  // namespace

TreeHost::TreeHost() = default;

TreeHost::~TreeHost() {
    // DestroyWindow sends messages that still reach Handle and the tree, so it runs here, before
    // the members are destroyed. After a failed Create the handles not yet made are null and are
    // skipped.
    if (window_) DestroyWindow(window_);
    if (treeKeys_) DestroyAcceleratorTable(treeKeys_);
    if (pathKeys_) DestroyAcceleratorTable(pathKeys_);
}

bool TreeHost::Create() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Procedure;
    wc.hInstance = Instance();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kHostClass;
    // The result is not checked: for a second host in the same process the class already exists,
    // and CreateWindowExA uses that one.
    RegisterClassA(&wc);
    window_ = CreateWindowExA(0, kHostClass, "Pixora tree", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 20, 20, 640, 480,
                              nullptr, nullptr, Instance(), this);
    if (!window_) return false;
    if (!tree.Create(window_) || !pathBox.Create(window_)) return false;
    list = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 280, 30, 340, 400,
                           window_, reinterpret_cast<HMENU>(109), Instance(), nullptr);
    MoveWindow(tree.Handle(), 0, 0, 275, 440, FALSE);
    MoveWindow(pathBox.Handle(), 280, 2, 340, 24, FALSE);
    pathBox.SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    SendMessageA(tree.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    ShowWindow(tree.Handle(), SW_SHOW);
    ShowWindow(pathBox.Handle(), SW_SHOW);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);

    // The tree's and the path box's keys, as the browser's tables give them.
    ACCEL treeKeys[] = {
        {FVIRTKEY, VK_F2, IDM_BROWSER_RENAME},
        {FVIRTKEY | FCONTROL, 'R', IDM_BROWSER_RENAME},
        {FVIRTKEY, VK_DELETE, IDM_BROWSER_DELETE},
        {FVIRTKEY | FSHIFT, VK_DELETE, IDM_BROWSER_DELETE},
        {FVIRTKEY | FCONTROL, VK_DELETE, IDM_BROWSER_DELETE},
        {FVIRTKEY, VK_ADD, IDM_BROWSER_TREE_EXPAND},
        {FVIRTKEY, VK_SUBTRACT, IDM_BROWSER_TREE_COLLAPSE},
    };
    ACCEL pathKeys[] = {{FVIRTKEY, VK_RETURN, IDM_BROWSER_GO_TO_PATH}};
    treeKeys_ = CreateAcceleratorTableA(treeKeys, static_cast<int>(std::size(treeKeys)));
    pathKeys_ = CreateAcceleratorTableA(pathKeys, static_cast<int>(std::size(pathKeys)));
    return treeKeys_ && pathKeys_;
}

bool TreeHost::ChangeFolder(const std::string& path, bool treeFollows) {
    // Recorded before the load, so a folder that cannot be opened is listed too.
    opened.push_back(path);
    // Changed descriptions belong to the folder still in the model; Load would replace that folder
    // and its items, so they are written first.
    if (stores.DescriptionsChanged()) stores.WriteDescriptions(model.Folder(), model.Items());
    if (model.Load(path, FolderLoadSettings{}, &stores) != FolderLoadResult::Loaded) {
        MessageBoxFormatted(Instance(), window_, IDS_CANNOT_CHANGE_FOLDER, DescriptionFile::OemToAnsi(path).c_str(),
                            kProgramCaption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    pathBox.ShowFolder(model.Folder(), model.Filter());
    if (treeFollows) tree.SelectFolder(model.Folder());
    return true;
}

bool TreeHost::Accelerate(MSG& message) {
    // The table is chosen by the window the key is meant for, so Delete in the path box stays an
    // editing key and does not become the delete command.
    if (message.hwnd == tree.Handle()) return TranslateAcceleratorW(window_, treeKeys_, &message) != 0;
    if (message.hwnd == pathBox.Handle()) return TranslateAcceleratorW(window_, pathKeys_, &message) != 0;
    return false;
}

void TreeHost::Pump(DWORD ms, bool timers) {
    const DWORD end = GetTickCount() + ms;
    for (;;) {
        MSG message;
        // Two ranges leave out just WM_TIMER, which stays pending for a later Pump with timers.
        auto next = [&] {
            if (timers) return PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0;
            return PeekMessageW(&message, nullptr, 0, WM_TIMER - 1, PM_REMOVE) ||
                   PeekMessageW(&message, nullptr, WM_TIMER + 1, 0xFFFFFFFF, PM_REMOVE);
        };
        while (next()) {
            // A translated key has already been sent as WM_COMMAND; dispatching it as well would
            // give it to the control a second time.
            if (Accelerate(message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // The signed difference survives the tick count's wrap: with end at 5 and the count at
        // 0xFFFFFFFB, 10 ms are left. The queue is emptied before this test, so Pump(0) still
        // handles what is waiting.
        const LONG left = static_cast<LONG>(end - GetTickCount());
        if (left <= 0) break;
        if (timers)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left < 10 ? left : 10), QS_ALLINPUT);
        else
            Sleep(5);
    }
}

LRESULT CALLBACK TreeHost::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Sets window_ before CreateWindowExA returns, because Handle already needs it for the
    // messages sent during creation.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        static_cast<TreeHost*>(create->lpCreateParams)->window_ = window;
    }
    auto* host = reinterpret_cast<TreeHost*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (host && host->window_ == window) return host->Handle(message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT TreeHost::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->idFrom == IDC_BROWSER_TREE) return tree.OnNotify(*header);
        break;
    }
    case WM_TIMER:
        if (wParam == FolderTree::kSelectionTimer) tree.OnTimer();
        return 0;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id == IDM_BROWSER_GO_TO_PATH) {
            pathBox.OnGo();
            return 0;
        }
        if (GetFocus() == tree.Handle() && tree.OnCommand(id)) return 0;
        // Accelerators carry 1 in the high word, so one that the tree declined is not recorded.
        // Both lists grow together, and equal indexes belong to the same command.
        if (HIWORD(wParam) == 0 && id >= 20000) {
            frameCommands.push_back(id);
            commandFolders.push_back(tree.CommandFolder());
        }
        return 0;
    }
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wParam) == tree.Handle()) {
            // The casts to short keep the sign: screen coordinates can be negative, and a menu
            // opened from the keyboard gives -1, -1, not 65535.
            tree.OnContextMenu(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}
