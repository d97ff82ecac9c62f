// The program chooser (dialog 1005): programs gathered from every file
// type's handler commands, one chosen with optional parameters, optionally
// stored as the type's handler, and started.
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>

#include "output/class_registry_win32.h"
#include "output/external_programs.h"
#include "common/path_helpers.h"
#include "resources/resource.h"
#include "ui/dialog.h"

namespace {

// Help contexts of the dialog's controls in the help file.
const DWORD kHelpIds[] = {IDC_CHOOSE_LIST,  1051, IDC_CHOOSE_PARAMETERS, 1052, IDC_CHOOSE_OTHER, 1053,
                          IDC_CHOOSE_ALWAYS, 1054, 0,                     0};

std::string TitleWithoutExtension(const char* path) {
    std::string name = FileNamePart(path);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return name;
}

// Every type's verbs under HKEY_CLASSES_ROOT, each command's program once.
void GatherPrograms(const std::string& currentCommand, ProgramList* list) {
    for (const std::string& cls : ClassSubKeys("")) {
        const std::string shell = cls + "\\shell";
        for (const std::string& verb : ClassSubKeys(shell)) {
            std::string command;
            if (!ReadClassValue(shell + "\\" + verb + "\\command", &command) || command.empty()) continue;
            const std::string program = ProgramFromCommand(command.c_str());
            if (program.empty()) continue;
            list->Add(program, TitleWithoutExtension(program.c_str()), command == currentCommand);
        }
    }
    list->Sort();
}

void FillFormat(HWND window, const char* first, const char* second = nullptr) {
    char format[256] = {};
    GetWindowTextA(window, format, sizeof(format));
    char text[1024] = {};
    // The template's own text is the format; names are only its arguments.
    std::snprintf(text, sizeof(text), format, first, second ? second : "");
    SetWindowTextA(window, text);
}

class ProgramChooser : public ui::Dialog {
public:
    explicit ProgramChooser(ProgramChoice* choice) : choice_(*choice) {}

    bool Run(HWND owner) { return RunModal(GetModuleHandleA(nullptr), IDD_CHOOSE_PROGRAM, owner) == IDOK; }

private:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_INITDIALOG:
            OnInit();
            return TRUE;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam));
            return TRUE;
        case WM_NOTIFY:
            return OnNotify(reinterpret_cast<NMHDR*>(lParam));
        case WM_HELP: {
            const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
            WinHelpA(static_cast<HWND>(info->hItemHandle), "Pixora32.hlp", HELP_WM_HELP,
                     reinterpret_cast<ULONG_PTR>(kHelpIds));
            return TRUE;
        }
        case WM_CONTEXTMENU:
            WinHelpA(reinterpret_cast<HWND>(wParam), "Pixora32.hlp", HELP_CONTEXTMENU,
                     reinterpret_cast<ULONG_PTR>(kHelpIds));
            return TRUE;
        }
        return FALSE;
    }

    HWND Item(int id) const { return GetDlgItem(hwnd_, id); }

    void OnInit() {
        const char* verb = choice_.verb.c_str();
        FillFormat(hwnd_, verb);
        FillFormat(Item(IDC_CHOOSE_TEXT), verb, FileNamePart(choice_.file.c_str()));
        FillFormat(Item(IDC_CHOOSE_ALWAYS), verb);
        SendMessageA(Item(IDC_CHOOSE_PARAMETERS), EM_LIMITTEXT, 30, 0);

        HWND list = Item(IDC_CHOOSE_LIST);
        SHFILEINFOA info = {};
        auto icons = reinterpret_cast<HIMAGELIST>(
            SHGetFileInfoA("C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
        if (icons) ListView_SetImageList(list, icons, LVSIL_SMALL);
        RECT r;
        GetClientRect(list, &r);
        LVCOLUMNA column = {};
        column.mask = LVCF_WIDTH;
        column.cx = r.right - r.left - GetSystemMetrics(SM_CXVSCROLL);
        ListView_InsertColumn(list, 0, &column);

        const std::string current = HandlerCommand(choice_.extension.c_str(), verb);
        const bool checked = (choice_.useAlways == -1 && current.empty()) || choice_.useAlways == 1;
        CheckDlgButton(hwnd_, IDC_CHOOSE_ALWAYS, checked ? BST_CHECKED : BST_UNCHECKED);

        GatherPrograms(current, &choice_.programs);
        InsertRow(0, "<none>");
        for (size_t i = 0; i < choice_.programs.Count(); ++i)
            InsertRow(static_cast<int>(i + 1), choice_.programs.At(i).displayName.c_str());
        SelectRow(choice_.programs.CurrentIndex() + 1);

        if (lstrcmpiA(verb, "open") == 0 && IsProgramExtension(choice_.extension.c_str())) {
            CheckDlgButton(hwnd_, IDC_CHOOSE_ALWAYS, BST_UNCHECKED);
            EnableWindow(Item(IDC_CHOOSE_ALWAYS), FALSE);
        }
        UpdateOk();
    }

    void InsertRow(int row, const char* text) {
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = row;
        item.pszText = const_cast<char*>(text);
        // The row of "<none>" has no icon; the programs' are looked up when drawn.
        item.iImage = row == 0 ? -1 : I_IMAGECALLBACK;
        ListView_InsertItem(Item(IDC_CHOOSE_LIST), &item);
    }

    void SelectRow(int row) {
        HWND list = Item(IDC_CHOOSE_LIST);
        ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(list, row, FALSE);
    }

    int SelectedRow() const { return ListView_GetNextItem(Item(IDC_CHOOSE_LIST), -1, LVNI_SELECTED); }

    // The program of the selected row, or null for "<none>" or no row.
    const ProgramEntry* SelectedProgram() {
        const int row = SelectedRow();
        if (row < 1 || static_cast<size_t>(row) > choice_.programs.Count()) return nullptr;
        return &choice_.programs.At(static_cast<size_t>(row - 1));
    }

    void UpdateOk() { EnableWindow(Item(IDOK), SelectedProgram() != nullptr); }

    INT_PTR OnNotify(NMHDR* header) {
        if (header->idFrom != IDC_CHOOSE_LIST) return FALSE;
        switch (header->code) {
        case LVN_ITEMCHANGED:
            UpdateOk();
            return TRUE;
        case NM_DBLCLK:
            if (IsWindowEnabled(Item(IDOK)))
                OnOk();
            else
                MessageBeep(MB_OK);
            return TRUE;
        case LVN_GETDISPINFOA: {
            auto* info = reinterpret_cast<NMLVDISPINFOA*>(header);
            if ((info->item.mask & LVIF_IMAGE) && info->item.iItem >= 1 &&
                static_cast<size_t>(info->item.iItem) <= choice_.programs.Count()) {
                ProgramEntry& entry = choice_.programs.At(static_cast<size_t>(info->item.iItem - 1));
                if (entry.iconIndex < 0) {
                    SHFILEINFOA file = {};
                    SHGetFileInfoA(entry.path.c_str(), 0, &file, sizeof(file), SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
                    entry.iconIndex = file.iIcon;
                }
                info->item.iImage = entry.iconIndex;
            }
            return TRUE;
        }
        }
        return FALSE;
    }

    void OnCommand(int id) {
        switch (id) {
        case IDOK:
            if (IsWindowEnabled(Item(IDOK))) OnOk();
            break;
        case IDCANCEL:
            EndDialog(hwnd_, IDCANCEL);
            break;
        case IDC_CHOOSE_OTHER:
            OnOtherProgram();
            break;
        }
    }

    void OnOtherProgram() {
        char path[MAX_PATH] = {};
        OPENFILENAMEA ofn = {};
        ofn.lStructSize = sizeof(ofn);
        ofn.hwndOwner = hwnd_;
        ofn.lpstrFilter = "Programs\0*.exe\0";
        ofn.lpstrFile = path;
        ofn.nMaxFile = sizeof(path);
        ofn.lpstrTitle = "Select program";
        ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
        if (!GetOpenFileNameA(&ofn)) return;
        const size_t before = choice_.programs.Count();
        const size_t index = choice_.programs.AddChosen(path, TitleWithoutExtension(path));
        if (choice_.programs.Count() > before)
            InsertRow(static_cast<int>(index + 1), choice_.programs.At(index).displayName.c_str());
        SelectRow(static_cast<int>(index + 1));
        UpdateOk();
    }

    void OnOk() {
        const ProgramEntry* program = SelectedProgram();
        if (!program) return;
        char parameters[64] = {};
        GetDlgItemTextA(hwnd_, IDC_CHOOSE_PARAMETERS, parameters, sizeof(parameters));
        const char* file = choice_.file.c_str();
        const bool windows = IsWindowsProgram(program->path.c_str());
        char shortFile[MAX_PATH] = {};
        const DWORD n = GetShortPathNameA(file, shortFile, sizeof(shortFile));
        if (n == 0 || n >= sizeof(shortFile)) lstrcpynA(shortFile, file, sizeof(shortFile));
        std::string line;
        if (!BuildProgramCommandLine(program->path.c_str(), parameters, file, shortFile, windows, &line)) {
            ShowCannotOpen(hwnd_, program->path.c_str(), ERROR_FILENAME_EXCED_RANGE);
            return;
        }
        choice_.program = program->path;
        choice_.commandLine = line;
        if (IsDlgButtonChecked(hwnd_, IDC_CHOOSE_ALWAYS) == BST_CHECKED)
            choice_.associated =
                AssociateProgram(choice_.extension.c_str(), program->path.c_str(), choice_.verb.c_str(), parameters);
        EndDialog(hwnd_, IDOK);
    }

    ProgramChoice& choice_;
};

}  // namespace

ProgramChoice ChooseProgram(HWND owner, const char* file, const char* verb, int useAlways, bool launch) {
    ProgramChoice choice;
    choice.file = file ? file : "";
    choice.verb = verb && *verb ? verb : "open";
    const char* name = FileNamePart(choice.file.c_str());
    const char* dot = std::strrchr(name, '.');
    choice.extension = dot ? dot : "";
    choice.useAlways = useAlways;
    ProgramChooser chooser(&choice);
    if (!chooser.Run(owner) || !launch) return choice;

    std::string line = choice.commandLine;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    BOOL ok;
    DWORD error;
    {
        WaitCursor wait;
        ok = CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
        error = GetLastError();
    }
    if (!ok) {
        ShowCannotOpen(owner, choice.program.c_str(), error);
        return choice;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    choice.started = true;
    return choice;
}
