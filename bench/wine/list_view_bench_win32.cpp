// The bare reference of the browser window's first-screen bench: a plain
// window with a report list view that enumerates a folder with
// FindFirstFile/FindNextFile, inserts one row per entry with callback texts
// and answers LVN_GETDISPINFO from the kept find data. It times each round
// from the folder request to the end of the list's first WM_PAINT with rows
// and prints one "first screen: MS" line a round (and the time its list view
// takes to delete the rows of the round before), for the bench program in
// tests/browser_window that runs it and the browser in the same run.
//
// Usage: list_view_bench FOLDER [ROUNDS]
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Control id given to the list view, by which FrameProc recognises its notifications.
constexpr int kListId = 1;

// State shared by the window procedures and Round. Each row's lParam is an index into entries, so
// the rows are deleted before the entries are cleared.
struct Reference {
    HWND frame = nullptr;
    HWND list = nullptr;
    WNDPROC listProc = nullptr;
    std::vector<WIN32_FIND_DATAA> entries;
    // Set by Round once the rows are in place and cleared by ListProc at the first paint that
    // shows them; paintedAt is valid only after that.
    bool waitingForPaint = false;
    LARGE_INTEGER paintedAt{};
};
Reference g;

double Ms(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Supplies the text of one cell when the list view asks for it, writing into the control's own
// buffer of cchTextMax characters. Requests for anything but text, or with an index outside
// entries, are left unanswered.
void GetDispInfo(NMLVDISPINFOA* info) {
    if (!(info->item.mask & LVIF_TEXT) || info->item.cchTextMax <= 0) return;
    const size_t index = static_cast<size_t>(info->item.lParam);
    if (index >= g.entries.size()) return;
    const WIN32_FIND_DATAA& entry = g.entries[index];
    char* out = info->item.pszText;
    const int room = info->item.cchTextMax;
    switch (info->item.iSubItem) {
    case 0: lstrcpynA(out, entry.cFileName, room); break;
    case 1:
        // Folders get an empty size cell.
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) out[0] = 0;
        else std::snprintf(out, static_cast<size_t>(room), "%lu", static_cast<unsigned long>(entry.nFileSizeLow));
        break;
    case 2: {
        // The type is what follows the last dot: "a.tar.gz" gives "gz", while a name without a dot
        // and the entry ".." both give an empty text.
        const char* dot = std::strrchr(entry.cFileName, '.');
        lstrcpynA(out, dot ? dot + 1 : "", room);
        break;
    }
    default: {
        FILETIME local;
        SYSTEMTIME time;
        FileTimeToLocalFileTime(&entry.ftLastWriteTime, &local);
        FileTimeToSystemTime(&local, &time);
        std::snprintf(out, static_cast<size_t>(room), "%04u-%02u-%02u %02u:%02u", time.wYear, time.wMonth, time.wDay,
                      time.wHour, time.wMinute);
        break;
    }
    }
}

// Subclass procedure that stops the clock. The original procedure runs first, so the time includes
// the drawing itself, and a paint of the still empty list does not count.
LRESULT CALLBACK ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CallWindowProcA(g.listProc, hwnd, message, wParam, lParam);
    if (message == WM_PAINT && g.waitingForPaint && ListView_GetItemCount(hwnd) > 0) {
        QueryPerformanceCounter(&g.paintedAt);
        g.waitingForPaint = false;
    }
    return result;
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        // The list does not exist yet while the frame is being created.
        if (g.list) MoveWindow(g.list, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->idFrom == kListId && header->code == LVN_GETDISPINFOA)
            GetDispInfo(reinterpret_cast<NMLVDISPINFOA*>(lParam));
        return 0;
    }
    // The quit message ends the loops in Pump and Round, so closing the window by hand stops the
    // bench.
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// Makes the frame, the list view filling it and its four columns, whose order must match the
// iSubItem cases in GetDispInfo. The list is subclassed before the frame is shown.
bool CreateWindows() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = FrameProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = "ListViewBench";
    RegisterClassA(&windowClass);
    g.frame = CreateWindowExA(0, "ListViewBench", "list view bench", WS_OVERLAPPEDWINDOW, 40, 40, 760, 520, nullptr,
                              nullptr, windowClass.hInstance, nullptr);
    if (!g.frame) return false;
    RECT client;
    GetClientRect(g.frame, &client);
    g.list = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS,
                             0, 0, client.right, client.bottom, g.frame,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), windowClass.hInstance, nullptr);
    if (!g.list) return false;
    SendMessageA(g.list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    const char* titles[] = {"Name", "Size", "Type", "Modified"};
    const int widths[] = {220, 80, 80, 140};
    for (int i = 0; i < 4; ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = i == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT;
        column.cx = widths[i];
        column.pszText = const_cast<char*>(titles[i]);
        ListView_InsertColumn(g.list, i, &column);
    }
    g.listProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(g.list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListProc)));
    ShowWindow(g.frame, SW_SHOW);
    UpdateWindow(g.frame);
    return true;
}

// Dispatches what is queued; false once the window is gone.
bool Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) return false;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

// Keeps dispatching messages for about the given time, or until the window is gone. The unsigned
// subtraction stays right when the tick count wraps around to 0.
void Settle(DWORD ms) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms && Pump()) Sleep(5);
}

// One round: the folder listed and its first screen painted; -1 on failure.
double Round(const std::string& folder) {
    LARGE_INTEGER deleteStart, deleteEnd;
    QueryPerformanceCounter(&deleteStart);
    ListView_DeleteAllItems(g.list);
    QueryPerformanceCounter(&deleteEnd);
    // Nothing is printed in the first round, which has no earlier rows to delete.
    if (!g.entries.empty()) std::printf("delete all rows: %.1f ms\n", Ms(deleteStart, deleteEnd));
    g.entries.clear();
    // Gives the memory back, so that each round pays for growing the vector from nothing.
    g.entries.shrink_to_fit();
    // Lets the repaint after the deletion finish before the clock starts.
    Settle(300);

    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return -1;
    do {
        // Only "." is left out. The ".." entry stays as a row, so an empty subfolder still has
        // something to paint and the wait below can end.
        if (std::strcmp(entry.cFileName, ".") != 0) g.entries.push_back(entry);
    } while (FindNextFileA(find, &entry));
    FindClose(find);

    // With redrawing off, the list does not repaint for each inserted row; the item count lets it
    // reserve room for them all at once.
    SendMessageA(g.list, WM_SETREDRAW, FALSE, 0);
    ListView_SetItemCount(g.list, static_cast<int>(g.entries.size()));
    for (size_t i = 0; i < g.entries.size(); ++i) {
        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = static_cast<int>(i);
        // No text is stored in the row. The list asks for it through LVN_GETDISPINFO when it needs
        // to draw, so the first screen costs texts only for the rows it shows.
        item.pszText = LPSTR_TEXTCALLBACKA;
        item.lParam = static_cast<LPARAM>(i);
        ListView_InsertItem(g.list, &item);
    }
    ListView_SetItemState(g.list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SendMessageA(g.list, WM_SETREDRAW, TRUE, 0);
    // Nothing was drawn while redrawing was off, so the whole list is marked for painting.
    InvalidateRect(g.list, nullptr, TRUE);

    // Set only now, so that no paint from before the list was filled can end the round.
    g.waitingForPaint = true;
    MSG msg;
    // GetMessageA answers 0 for the quit message and -1 on an error; both leave the flag set, and
    // the round then returns -1.
    while (g.waitingForPaint && GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return g.waitingForPaint ? -1 : Ms(start, g.paintedAt);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: list_view_bench FOLDER [ROUNDS]\n");
        return 2;
    }
    const std::string folder = argv[1];
    // A count below 1 or one that is not a number, which atoi reads as 0, still runs one round.
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    if (!CreateWindows()) {
        std::printf("could not create the window\n");
        return 1;
    }
    Settle(300);
    for (int round = 0; round < rounds; ++round) {
        const double ms = Round(folder);
        if (ms < 0) {
            std::printf("could not list %s\n", folder.c_str());
            return 1;
        }
        std::printf("first screen: %.1f ms, %zu rows\n", ms, g.entries.size());
        // Hands each line over at once to a program reading the output through a pipe, where it
        // would otherwise stay buffered.
        std::fflush(stdout);
    }
    DestroyWindow(g.frame);
    return 0;
}
