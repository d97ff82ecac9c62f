/*
 * Starts other programs on a file through the shell and reads and writes the registry entries that
 * decide which program that is. An extension leads to a class, and the class's shell key holds the
 * verbs and their commands. BuildVerbMenu collects those verbs, InsertVerbItems shows them and
 * RunShellVerb turns a chosen index back into a verb for RunVerb. RunVerb falls back to the
 * program chooser when the type has no usable association.
 */
#include "output/external_programs.h"

#include <shellapi.h>

#include <cstring>

#include "output/class_registry_win32.h"
#include "ui/message_boxes.h"
#include "common/path_helpers.h"
#include "resources/resource.h"

namespace {

bool SameText(const char* a, const char* b) { return lstrcmpiA(a ? a : "", b ? b : "") == 0; }

std::string FolderOf(const char* file) {
    const char* name = FileNamePart(file);
    // The trailing separator stays, as the text is cut just before the name; FileNamePart has to
    // return a pointer into file.
    return std::string(file, static_cast<size_t>(name - file));
}

}  // namespace

bool IsWindowsProgram(const char* program) {
    const DWORD_PTR type = SHGetFileInfoA(program, 0, nullptr, 0, SHGFI_EXETYPE);
    // The low word holds the signature, 0x50 'P' in its low byte and 0x45 'E' above. Console
    // programs carry it too; they differ in the high word, which is not looked at.
    return LOWORD(type) == 0x4550;  // "PE"
}

std::string ProgramFromCommand(const char* command) {
    const std::string program = ProgramInCommand(command);
    if (program.empty()) return program;
    char found[MAX_PATH] = {};
    char* name = nullptr;
    const DWORD n = SearchPathA(nullptr, program.c_str(), ".exe", sizeof(found), found, &name);
    // A result as large as the buffer or larger is the size needed, not a found path, so it counts
    // as not found.
    if (n == 0 || n >= sizeof(found)) return std::string();
    return found;
}

// The name is an argument of the format, never the format.
void ShowCannotOpen(HWND owner, const char* name, DWORD error) {
    char caption[1100] = {};
    LoadFormattedString(caption, GetModuleHandleA(nullptr), IDS_CANNOT_OPEN, name ? name : "");
    // Set last, since loading the caption may itself change the thread's error, which
    // ShowLastError reports.
    SetLastError(error);
    if (!ShowLastError(owner, caption)) MessageBoxA(owner, caption, kProgramCaption, MB_OK | MB_ICONWARNING);
}

std::string ClassOfExtension(const char* extension) {
    if (!extension || !*extension) return std::string();
    std::string cls;
    if (ReadClassValue(extension, &cls) && !cls.empty()) return cls;
    return extension;
}

std::string HandlerCommand(const char* extension, const char* verb) {
    const std::string cls = ClassOfExtension(extension);
    std::string command;
    // An extension of class txtfile and the verb open read txtfile\shell\open\command.
    if (!cls.empty()) ReadClassValue(cls + "\\shell\\" + verb + "\\command", &command);
    return command;
}

VerbMenu BuildVerbMenu(const char* path, ShellItemKind kind) {
    VerbMenu menu;
    std::string cls;
    switch (kind) {
    case ShellItemKind::kFolder: cls = "Directory"; break;
    case ShellItemKind::kDrive: cls = "Drive"; break;
    case ShellItemKind::kFile: cls = ClassOfExtension(ExtensionPart(path)); break;
    }
    if (cls.empty()) return menu;
    const std::string shell = cls + "\\shell";
    std::string defaultVerb;
    ReadClassValue(shell, &defaultVerb);
    for (const std::string& name : ClassSubKeys(shell, verb_command::kCount)) {
        std::string text;
        if (!ReadClassValue(shell + "\\" + name, &text) || text.empty()) text = name;
        // names and texts grow together, so one index fits both; a verb without display text shows
        // its key name.
        menu.names.push_back(name);
        menu.texts.push_back(text);
    }
    menu.defaultIndex = DefaultVerbIndex(menu.names, defaultVerb.c_str());
    return menu;
}

int InsertVerbItems(HMENU menu, UINT position, const VerbMenu& verbs) {
    int inserted = 0;
    for (size_t i = 0; i < verbs.texts.size() && i < static_cast<size_t>(verb_command::kCount); ++i) {
        // The command number follows i, not the count inserted, so a failed insertion closes the
        // gap in the menu but the later commands still name the right verbs.
        if (InsertMenuA(menu, position + inserted, MF_BYPOSITION | MF_STRING,
                        verb_command::kFirst + static_cast<UINT>(i), verbs.texts[i].c_str()))
            ++inserted;
    }
    return inserted;
}

bool RunShellVerb(HWND owner, const VerbMenu& verbs, int index, const char* file, const char* folder) {
    if (index < 0) index = verbs.defaultIndex;
    // A type without verbs still has the shell's default one.
    if (verbs.names.empty()) return index == verbs.defaultIndex && RunVerb(owner, file, folder, "Open");
    if (index >= static_cast<int>(verbs.names.size())) return false;
    return RunVerb(owner, file, folder, verbs.names[index].c_str());
}

bool RunVerb(HWND owner, const char* file, const char* folder, const char* verb) {
    INT_PTR result;
    {
        // The inner block restores the cursor before a chooser or message can appear.
        WaitCursor wait;
        result = reinterpret_cast<INT_PTR>(ShellExecuteA(GetDesktopWindow(), verb, file, nullptr, folder, SW_SHOW));
    }
    if (result == SE_ERR_ASSOCINCOMPLETE || result == SE_ERR_NOASSOC)
        return ChooseProgram(owner, file, verb, -1, true).started;
    if (result > 32) return true;
    // The small results of ShellExecute are system error codes of their own
    // (file or path not found, access denied, out of memory, bad format).
    const DWORD last = GetLastError();
    ShowCannotOpen(owner, file, last ? last : static_cast<DWORD>(result));
    return false;
}

bool AssociateProgram(const char* extension, const char* program, const char* verb, const char* parameters) {
    if (!extension || !*extension || !program || !*program || !verb || !*verb) return false;
    std::string cls;
    if (!ReadClassValue(extension, &cls) || cls.empty()) {
        // An extension with a key but no class value serves as its own class, as in
        // ClassOfExtension; only one without a key gets a new class.
        if (!ClassKeyExists(extension)) {
            cls = AutoFileClassName(extension);
            WriteClassValue(extension, cls);
            WriteClassValue(cls, AutoFileClassDescription(extension));
        } else {
            cls = extension;
        }
    }
    char shortPath[MAX_PATH] = {};
    const DWORD n = GetShortPathNameA(program, shortPath, sizeof(shortPath));
    // The long path serves when no short one is to be had or it does not fit.
    if (n == 0 || n >= sizeof(shortPath)) lstrcpynA(shortPath, program, sizeof(shortPath));
    const std::string verbKey = cls + "\\shell\\" + verb;
    ClassKey key;
    if (!key.Open(verbKey) && !key.Create(verbKey)) return false;

    const bool self = IsThisProgram(shortPath, kProgramExecutable);
    if (self) {
        WriteClassValue(verbKey + "\\DDEExec", "[open(\"%1\")]");
        WriteClassValue(verbKey + "\\DDEExec\\Application", "Pixora 32");
        WriteClassValue(verbKey + "\\DDEExec\\Topic", "System");
    } else {
        // A DDEExec key left from an earlier handler would make the shell talk DDE to the new
        // program.
        DeleteClassTree(verbKey + "\\DDEExec");
    }
    std::string command;
    if (!BuildHandlerCommand(shortPath, parameters, IsWindowsProgram(shortPath), self, &command)) return false;
    if (!WriteClassValue(verbKey + "\\command", command)) return false;

    // Case is ignored because the commands here pass the verb as Open.
    if (SameText(verb, "open")) {
        // A type that draws each file's own icon keeps doing so; any other
        // shows the program's icon.
        std::string icon;
        ReadClassValue(cls + "\\DefaultIcon", &icon);
        if (icon != "%1") WriteClassValue(cls + "\\DefaultIcon", shortPath);
    }
    return true;
}

bool RunExternalProgramCommand(HWND owner, int command, const char* file) {
    if (!file || !*file) return false;
    const std::string folder = FolderOf(file);
    switch (command) {
    case 20116: return RunVerb(owner, file, folder.c_str(), "Open");
    case 20108: return RunVerb(owner, file, folder.c_str(), "Edit");
    case 20166: return ChooseProgram(owner, file, "Open", -1, true).started;
    case 20167: return ChooseProgram(owner, file, "Edit", -1, true).started;
    default: return false;
    }
}
