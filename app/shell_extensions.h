// The image file types the program offers to the shell: the standard
// extensions with their icon numbers, the dialog's groups of them, and the
// words a user types for other extensions. Plain logic, no registry.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace shellext {

// The dialog's check boxes for the standard types and their extensions.
struct Group {
    int control;
    std::vector<std::string> extensions;
};
const std::vector<Group>& Groups();

// Number of the icon in the program's executable for ext (upper case);
// 0 for an extension outside the standard table.
int IconNumber(const std::string& ext);
bool IsStandard(const std::string& ext);
// Sequence files are never offered in the dialog (neither listed nor removed).
bool IsOffered(const std::string& ext);

// ASCII upper case; bytes above 0x7F stay as they are.
std::string Upper(const std::string& text);

// The user's words for other extensions: split at blanks and dots, upper
// cased, empty words dropped, duplicates kept once. A word with a backslash
// or a character no file name holds (/ : * ? " < > | or a control
// character) would name another registry key: false with that word in
// *refused, *words left empty.
bool ParseWords(const std::string& text, std::vector<std::string>* words, std::string* refused);

// The associated extensions outside the standard table that the dialog
// lists, blank separated, in the order given.
std::string OtherWords(const std::vector<std::string>& associated);

enum class GroupState { kClear, kMixed, kChecked };
GroupState StateOf(const Group& group, const std::set<std::string>& associated);

// What the dialog's OK asks for: a checked group gives all its extensions,
// a mixed one those of them associated before, a clear one none; then the
// typed words when their box is checked. Each extension once, in that order.
std::vector<std::string> Wanted(const std::vector<GroupState>& states, const std::set<std::string>& associated,
                                bool othersChecked, const std::vector<std::string>& words);

// True when command (a shell verb's command line) names the program at
// exePath, compared without regard to ASCII case.
bool CommandNamesProgram(const std::string& command, const std::string& exePath);

}  // namespace shellext
