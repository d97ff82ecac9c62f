// Handing a file to other programs: the shell verbs of its file type, the
// program chooser (dialog 1005) and the handler it can store for the type,
// and the shell's own context menu of files. Used by the viewer and the
// browser on the GUI thread; COM must be initialised for the context menu.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "output/program_command.h"

namespace verb_command {
// Verb i of a verb menu is command kFirst + i; the rest are not offered.
constexpr int kFirst = 30000;
constexpr int kLast = 30020;
constexpr int kCount = kLast - kFirst + 1;
}  // namespace verb_command

// The executable whose handler commands take files by DDE.
constexpr char kProgramExecutable[] = "Pixora32.exe";

// The wait cursor while the object lives (the shell or a program starting).
class WaitCursor {
public:
    WaitCursor() : before_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(before_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR before_;
};

enum class ShellItemKind { kFile, kFolder, kDrive };

// The class of a file type: the default value of the extension's key under
// HKEY_CLASSES_ROOT, or the extension itself when that value is empty or
// missing; empty for no extension.
std::string ClassOfExtension(const char* extension);
// The default value of the extension's class's "shell\<verb>\command", or
// empty when the type has none.
std::string HandlerCommand(const char* extension, const char* verb);

// The program a handler command names (ProgramInCommand), found on the
// search path; empty when it names none or the file does not exist.
std::string ProgramFromCommand(const char* command);
// True for a program of the shell's executable type "PE".
bool IsWindowsProgram(const char* program);

// The verbs of an item's type (a folder or the parent entry: kFolder).
VerbMenu BuildVerbMenu(const char* path, ShellItemKind kind);
// Inserts the verbs into menu before position as commands 30000 and up;
// returns how many were inserted.
int InsertVerbItems(HMENU menu, UINT position, const VerbMenu& verbs);

// RunVerb with verb `index` of the menu, or its default verb for index -1
// (the browser's open of a plain file that is not an image).
bool RunShellVerb(HWND owner, const VerbMenu& verbs, int index, const char* file, const char* folder);
// The shell runs verb on file in folder; a type with no or an incomplete
// association for the verb opens the program chooser, which starts the
// program chosen. Other failures show the system's text under string 510.
// True when a program was started.
bool RunVerb(HWND owner, const char* file, const char* folder, const char* verb);

struct ProgramChoice {
    std::string file;
    std::string verb;
    std::string extension;  // from the file's last ".", or empty
    int useAlways = -1;     // initial check box: -1 from the registry, 0 or 1 that state
    ProgramList programs;
    std::string program;      // the program chosen
    std::string commandLine;  // empty when cancelled
    bool associated = false;  // the program became the type's handler
    bool started = false;     // the program was started (with launching)
};

// The program chooser. With launch the command line is started; a failure
// shows the system's text under string 510.
ProgramChoice ChooseProgram(HWND owner, const char* file, const char* verb, int useAlways, bool launch);

// Makes program the handler of the extension's type for verb. False when the
// verb's key can be neither opened nor created (nothing is written then).
bool AssociateProgram(const char* extension, const char* program, const char* verb, const char* parameters);

// The shell's own context menu for full paths (all in one folder) at a
// screen point, the chosen command carried out. False when it cannot be
// shown (the caller beeps).
bool ShowShellContextMenu(HWND owner, const std::vector<std::string>& paths, POINT screen);

// String 510 with name filled in, as the caption of the system's text for error.
void ShowCannotOpen(HWND owner, const char* name, DWORD error);

// The viewer's and browser's commands 20116 (open), 20108 (edit), 20166
// (open with) and 20167 (edit with) on one file; false for other commands.
bool RunExternalProgramCommand(HWND owner, int command, const char* file);
