#include "output/program_command.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>

namespace {

std::string Lower(const char* text) {
    std::string out(text ? text : "");
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Upper(const std::string& text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool SameText(const std::string& a, const std::string& b) { return Lower(a.c_str()) == Lower(b.c_str()); }

// Joined with single blanks, leaving out empty parts, so an empty parameter
// text leaves no double blank in the command.
std::string JoinParts(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (p.empty()) continue;
        if (!out.empty()) out += ' ';
        out += p;
    }
    return out;
}

std::string Quoted(const char* text) { return std::string("\"") + (text ? text : "") + "\""; }

bool Fits(std::string text, std::string* out) {
    if (text.size() > kMaxCommandLine) return false;
    *out = std::move(text);
    return true;
}

std::string ExtensionWord(const char* extension) {
    const char* word = extension ? extension : "";
    if (*word == '.') ++word;
    return Upper(word);
}

}  // namespace

std::string ProgramInCommand(const char* command) {
    // Searched without regard to case; the path keeps the command's own case.
    const std::string original = command ? command : "";
    const std::string text = Lower(command);
    if (!text.empty() && text[0] == '"') {
        const size_t close = text.find('"', 1);
        if (close == std::string::npos) return std::string();
        return original.substr(1, close - 1);
    }
    const size_t exe = text.find(".exe");
    if (exe == std::string::npos) return std::string();
    return original.substr(0, exe + 4);
}

bool BuildProgramCommandLine(const char* program, const char* parameters, const char* file,
                             const char* fileForDos, bool windowsProgram, std::string* line) {
    const std::string args = parameters ? parameters : "";
    if (!program || !*program) return Fits(JoinParts({Quoted(file), args}), line);
    const std::string target = windowsProgram ? Quoted(file) : std::string(fileForDos ? fileForDos : "");
    return Fits(JoinParts({Quoted(program), args, target}), line);
}

bool BuildHandlerCommand(const char* shortProgram, const char* parameters, bool windowsProgram,
                         bool thisProgram, std::string* command) {
    if (thisProgram) return Fits(JoinParts({Quoted(shortProgram), "/v"}), command);
    const std::string placeholder = windowsProgram ? "\"%1\"" : "%1";
    return Fits(JoinParts({Quoted(shortProgram), parameters ? parameters : "", placeholder}), command);
}

bool IsProgramExtension(const char* extension) {
    const std::string e = Lower(extension);
    return e == ".exe" || e == ".bat" || e == ".com";
}

std::string AutoFileClassName(const char* extension) { return ExtensionWord(extension) + "_auto_file"; }

std::string AutoFileClassDescription(const char* extension) { return ExtensionWord(extension) + " File"; }

bool IsThisProgram(const char* program, const char* executableName) {
    const std::string name = Lower(executableName);
    return !name.empty() && Lower(program).find(name) != std::string::npos;
}

void ProgramList::Add(const std::string& path, const std::string& displayName, bool current) {
    for (ProgramEntry& e : entries_) {
        if (SameText(e.displayName, displayName)) {
            if (current) e.current = true;
            return;
        }
    }
    if (displayName.empty() || displayName[0] == '%') return;
    ProgramEntry entry;
    entry.path = path;
    entry.displayName = displayName;
    entry.current = current;
    entries_.push_back(std::move(entry));
}

size_t ProgramList::AddChosen(const std::string& path, const std::string& displayName) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (SameText(entries_[i].path, path)) return i;
    }
    ProgramEntry entry;
    entry.path = path;
    entry.displayName = displayName;
    entry.current = true;
    entries_.push_back(std::move(entry));
    return entries_.size() - 1;
}

void ProgramList::Sort() {
    std::stable_sort(entries_.begin(), entries_.end(), [](const ProgramEntry& a, const ProgramEntry& b) {
        return Lower(a.displayName.c_str()) < Lower(b.displayName.c_str());
    });
}

int ProgramList::CurrentIndex() const {
    for (size_t i = entries_.size(); i-- > 0;) {
        if (entries_[i].current) return static_cast<int>(i);
    }
    return -1;
}

int DefaultVerbIndex(const std::vector<std::string>& names, const char* defaultVerb) {
    const std::string wanted = defaultVerb && *defaultVerb ? defaultVerb : "Open";
    for (size_t i = 0; i < names.size(); ++i) {
        if (SameText(names[i], wanted)) return static_cast<int>(i);
    }
    return 0;
}
