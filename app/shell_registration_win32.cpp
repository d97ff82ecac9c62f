/*
 * Writes, finds and removes the program's entries under HKEY_CLASSES_ROOT. Associate saves the
 * name of a type's previous class under the extension's key, points the extension at a class of
 * the program's own, copies the old class's sub-keys into it and then writes the program's verbs
 * over them; Unassociate deletes that class and puts the saved name back. FindAssociatedExtensions
 * goes by the registered open commands, not by class names. The object holds just the executable
 * path and the verb choices, so the calls share their state through the registry.
 */
#include "app/shell_registration.h"

#include <windows.h>

#include <cstring>

#include "app/shell_extensions.h"
#include "common/handles.h"

namespace {

constexpr char kUndoClass[] = "UndoClass";
// Unassociate knows the program's classes by the first four characters of this prefix, so the two
// must change together.
constexpr char kClassPrefix[] = "QRNC_";
constexpr char kDdeService[] = "Pixora 32";
constexpr char kDdeTopic[] = "System";
constexpr char kDdeOpen[] = "[open(\"%1\")]";
constexpr char kOpenVerb[] = "Shell\\Open";
constexpr char kViewVerb[] = "Shell\\View with Pixora";
constexpr char kPrintVerb[] = "Shell\\Print with Pixora";
constexpr const char* kBrowseVerbs[] = {"Directory\\shell\\Browse with Pixora", "Drive\\shell\\Browse with Pixora"};
// Key names are at most 255 characters.
constexpr DWORD kKeyNameSize = 256;

// parent\path opened with access; empty when it cannot be opened.
RegistryKey OpenKey(HKEY parent, const std::string& path, REGSAM access) {
    HKEY key = nullptr;
    return RegistryKey(RegOpenKeyExA(parent, path.c_str(), 0, access, &key) == ERROR_SUCCESS ? key : nullptr);
}

// False for a missing key, a missing default value or one that is not a string; an empty string is
// still a success.
bool ReadDefault(HKEY parent, const std::string& path, std::string* value) {
    const RegistryKey key = OpenKey(parent, path, KEY_QUERY_VALUE);
    if (!key) return false;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key.get(), nullptr, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    // The extra zero byte ends text stored without a terminator. "abc" stored with its zero has
    // size 4, gets 5 bytes here and is cut back to 3 below.
    std::string text(size + 1, '\0');
    if (RegQueryValueExA(key.get(), nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(&text[0]), &size) !=
        ERROR_SUCCESS)
        return false;
    text.resize(std::strlen(text.c_str()));
    *value = text;
    return true;
}

std::string DefaultOf(HKEY parent, const std::string& path) {
    std::string value;
    ReadDefault(parent, path, &value);
    return value;
}

// RegSetValueA creates the key at path when it is absent, so callers need not create keys first.
void SetDefault(const std::string& path, const std::string& value) {
    RegSetValueA(HKEY_CLASSES_ROOT, path.c_str(), REG_SZ, value.c_str(), static_cast<DWORD>(value.size()));
}

bool SubKeyName(HKEY key, DWORD index, std::string* name) {
    char buffer[kKeyNameSize];
    DWORD size = sizeof(buffer);
    if (RegEnumKeyExA(key, index, buffer, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) return false;
    name->assign(buffer, size);
    return true;
}

// The key and everything under it.
void DeleteTree(HKEY parent, const std::string& path) {
    {
        // The inner block closes this handle before the key itself is deleted.
        const RegistryKey key = OpenKey(parent, path, KEY_READ | KEY_WRITE);
        if (!key) return;
        std::string child;
        // Deleting shifts the indexes: always take the first sub-key, and
        // stop when one resists so that a protected key cannot loop.
        std::string last;
        while (SubKeyName(key.get(), 0, &child) && child != last) {
            DeleteTree(key.get(), child);
            last = child;
        }
    }
    // Windows NT refuses to delete a key that still has sub-keys, so the children go first.
    RegDeleteKeyA(parent, path.c_str());
}

bool IsOpenName(const std::string& name) { return shellext::Upper(name) == "OPEN"; }

// The sub-keys of source with their default values, recursively, into the
// class key at target; a key named open comes across as edit.
void CopyTree(const std::string& source, const std::string& target) {
    // The default value of source itself is not copied, so the target keeps its own description.
    // shell\open\command arrives as shell\edit\command, leaving the open name free for the
    // program's verb.
    const RegistryKey key = OpenKey(HKEY_CLASSES_ROOT, source, KEY_READ);
    if (!key) return;
    std::string child;
    for (DWORD i = 0; SubKeyName(key.get(), i, &child); ++i) {
        const std::string from = source + "\\" + child;
        const std::string to = target + "\\" + (IsOpenName(child) ? std::string("edit") : child);
        std::string value;
        if (ReadDefault(HKEY_CLASSES_ROOT, from, &value)) {
            SetDefault(to, value);
        } else {
            HKEY created = nullptr;
            const bool made = RegCreateKeyA(HKEY_CLASSES_ROOT, to.c_str(), &created) == ERROR_SUCCESS;
            const RegistryKey madeKey(made ? created : nullptr);  // only made, closed again
        }
        CopyTree(from, to);
    }
}

bool SameNoCase(const std::string& a, const std::string& b) { return shellext::Upper(a) == shellext::Upper(b); }

}  // namespace

std::string ShellRegistration::ProgramPath() {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof(path));
    // A result as large as the buffer means the path was cut short, and a cut path must not be
    // registered.
    if (n == 0 || n >= sizeof(path)) return std::string();
    return std::string(path, n);
}

std::string ShellRegistration::ClassName(const std::string& ext) { return kClassPrefix + ext; }

std::vector<std::string> ShellRegistration::FindAssociatedExtensions() const {
    std::vector<std::string> found;
    if (exe_.empty()) return found;
    std::string name;
    for (DWORD i = 0; SubKeyName(HKEY_CLASSES_ROOT, i, &name); ++i) {
        if (name.size() < 2 || name[0] != '.') continue;
        std::string cls;
        if (!ReadDefault(HKEY_CLASSES_ROOT, name, &cls) || cls.empty()) continue;
        std::string command;
        if (!ReadDefault(HKEY_CLASSES_ROOT, cls + "\\shell\\open\\command", &command)) continue;
        if (shellext::CommandNamesProgram(command, exe_)) found.push_back(shellext::Upper(name.substr(1)));
    }
    return found;
}

// The command line carries /v and no file name. The shell puts the name into the DDEExec text in
// place of %1 and sends that to the service and topic named here.
void ShellRegistration::WriteDdeVerb(const std::string& verbKey) const {
    SetDefault(verbKey + "\\Command", "\"" + exe_ + "\" /v");
    SetDefault(verbKey + "\\DDEExec", kDdeOpen);
    SetDefault(verbKey + "\\DDEExec\\Application", kDdeService);
    SetDefault(verbKey + "\\DDEExec\\Topic", kDdeTopic);
    // The shell would send IFExec instead of the open when it had to start us.
    DeleteTree(HKEY_CLASSES_ROOT, verbKey + "\\DDEExec\\IFExec");
}

bool ShellRegistration::Associate(const std::string& ext) const {
    // Without the path every command would be broken: touch nothing.
    if (exe_.empty() || ext.empty()) return false;
    const std::string dotKey = "." + ext;
    const std::string cls = ClassName(ext);

    const std::string previous = DefaultOf(HKEY_CLASSES_ROOT, dotKey);
    // On a repeated call the extension already names our class. Saving it would replace the true
    // previous class in UndoClass, so for TGA a stored QRNC_TGA counts as no previous class.
    const bool hasPrevious = !previous.empty() && !SameNoCase(previous, cls);
    if (hasPrevious) SetDefault(dotKey + "\\" + kUndoClass, previous);
    SetDefault(dotKey, cls);
    SetDefault(cls, "Pixora " + ext + " Image");

    // Stays empty without a previous class, which leads to the program's own icon: for TGA, the
    // executable path followed by ",11".
    std::string previousIcon;
    if (hasPrevious) {
        CopyTree(previous, cls);
        previousIcon = DefaultOf(HKEY_CLASSES_ROOT, previous + "\\DefaultIcon");
    }
    // Types that draw their own icons ("%1") keep them.
    if (previousIcon.find("%1") != std::string::npos)
        SetDefault(cls + "\\DefaultIcon", previousIcon);
    else
        SetDefault(cls + "\\DefaultIcon", exe_ + "," + std::to_string(shellext::IconNumber(ext)));

    if (verbs_.open) {
        SetDefault(cls + "\\Shell", "Open");
        WriteDdeVerb(cls + "\\" + kOpenVerb);
    } else {
        DeleteTree(HKEY_CLASSES_ROOT, cls + "\\" + kOpenVerb);
    }
    if (verbs_.view)
        WriteDdeVerb(cls + "\\" + kViewVerb);
    else
        DeleteTree(HKEY_CLASSES_ROOT, cls + "\\" + kViewVerb);
    if (verbs_.print)
        SetDefault(cls + "\\" + kPrintVerb + "\\Command", "\"" + exe_ + "\" /p \"%1\"");
    else
        DeleteTree(HKEY_CLASSES_ROOT, cls + "\\" + kPrintVerb);
    return true;
}

void ShellRegistration::Unassociate(const std::string& ext) const {
    if (ext.empty()) return;
    const std::string dotKey = "." + ext;
    const std::string cls = DefaultOf(HKEY_CLASSES_ROOT, dotKey);
    // The class is read from the registry, not built with ClassName, and is deleted if its prefix
    // matches in either case.
    const bool ours = cls.size() >= 4 && shellext::Upper(cls.substr(0, 4)) == "QRNC";
    if (ours) DeleteTree(HKEY_CLASSES_ROOT, cls);

    const std::string undoKey = dotKey + "\\" + kUndoClass;
    std::string undo;
    bool hadUndo = false;
    {
        const RegistryKey key = OpenKey(HKEY_CLASSES_ROOT, undoKey, KEY_READ);
        hadUndo = static_cast<bool>(key);
    }
    if (hadUndo) {
        undo = DefaultOf(HKEY_CLASSES_ROOT, undoKey);
        DeleteTree(HKEY_CLASSES_ROOT, undoKey);
    }
    if (!undo.empty()) {
        SetDefault(dotKey, undo);
    } else if (ours) {
        // Nothing to go back to: no class rather than the deleted one.
        const RegistryKey key = OpenKey(HKEY_CLASSES_ROOT, dotKey, KEY_SET_VALUE);
        // A null name means the default value; the extension's key and its other values stay.
        if (key) RegDeleteValueA(key.get(), nullptr);
    }
}

void ShellRegistration::ApplyBrowseVerb() const {
    for (const char* verb : kBrowseVerbs) {
        // With browsing on but no executable path neither branch runs and existing keys stay. The
        // quotes keep a folder name with blanks as one argument.
        if (verbs_.browse && !exe_.empty())
            SetDefault(std::string(verb) + "\\command", "\"" + exe_ + "\" \"%1\"");
        else if (!verbs_.browse)
            DeleteTree(HKEY_CLASSES_ROOT, verb);
    }
}
