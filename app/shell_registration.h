// The program's registration with the shell under HKEY_CLASSES_ROOT: file
// types (".EXT" pointing to the class "QRNC_EXT", the type's previous class
// kept in ".EXT\UndoClass" and its verbs kept inside ours with open renamed
// edit), the open, view and print verbs with their DDE keys, and the browse
// verb on folders and drives. Registry failures of single keys are ignored,
// as the shell itself tolerates a partly written class.
#pragma once

#include <string>
#include <vector>

// Which verbs a registration writes (the Shell*Assoc settings).
struct ShellVerbs {
    bool open = true;
    bool view = false;
    bool print = true;
    bool browse = true;
};

class ShellRegistration {
public:
    // exePath: the full path the verbs start; see ProgramPath.
    ShellRegistration(std::string exePath, ShellVerbs verbs) : exe_(std::move(exePath)), verbs_(verbs) {}

    // The running program's executable; empty when it cannot be had.
    static std::string ProgramPath();

    // Extensions (upper case, no dot) whose class's open command names the
    // executable.
    std::vector<std::string> FindAssociatedExtensions() const;

    // Makes ext (upper case, no dot) the program's. Without an executable
    // path nothing at all is written and the result is false.
    bool Associate(const std::string& ext) const;
    // Gives ext back to the class it had before; a type that had none is
    // left without a class rather than naming the deleted one.
    void Unassociate(const std::string& ext) const;
    // Writes the folder and drive verb, or removes it when it is off.
    void ApplyBrowseVerb() const;

    // "QRNC_EXT".
    static std::string ClassName(const std::string& ext);

private:
    void WriteDdeVerb(const std::string& verbKey) const;

    std::string exe_;
    ShellVerbs verbs_;
};
