/*
 * Holds the fixed tables of image extensions and the logic between registered extensions and the
 * dialog's state. StateOf and OtherWords turn existing associations into check box states and a
 * line of words; ParseWords and Wanted go the other way, from the user's input to a list of
 * extensions. Extensions are compared exactly, so the functions rely on upper case, which
 * ParseWords supplies through Upper.
 */
#include "app/shell_extensions.h"

#include <algorithm>
#include <cstring>

#include "resources/resource.h"

namespace shellext {

namespace {

struct IconEntry {
    const char* ext;
    int icon;
};

// Holds the same extensions as Groups(). One missing there would have no check box and, being
// standard, would be skipped by OtherWords too. Icon numbers here must not be 0, which IsStandard
// reads as absent.
constexpr IconEntry kIcons[] = {
    {"BMP", 2},  {"DIB", 2},  {"RLE", 2},  {"GIF", 3},  {"IFF", 4},  {"ILBM", 4}, {"LBM", 4},
    {"JFIF", 5}, {"JIF", 5},  {"JPE", 5},  {"JPEG", 5}, {"JPG", 5},  {"PCD", 6},  {"DCX", 7},
    {"PCX", 7},  {"PIC", 8},  {"PNG", 9},  {"PSD", 10}, {"TGA", 11}, {"TIF", 12}, {"TIFF", 12},
    {"WMF", 13},
};

constexpr char kSequenceExtension[] = "QIS";

bool IsRefusedCharacter(unsigned char c) { return c < 0x20 || std::strchr("\\/:*?\"<>|", c) != nullptr; }

}  // namespace

// Wanted pairs check box states with groups by index, so a caller's states must follow the order
// used here. The list is built on the first call and then reused.
const std::vector<Group>& Groups() {
    static const std::vector<Group> groups = {
        {IDC_ASSOC_BMP, {"BMP", "DIB", "RLE"}},
        {IDC_ASSOC_GIF, {"GIF"}},
        {IDC_ASSOC_IFF, {"IFF", "LBM", "ILBM"}},
        {IDC_ASSOC_JPEG, {"JPG", "JPEG", "JPE", "JIF", "JFIF"}},
        {IDC_ASSOC_PCD, {"PCD"}},
        {IDC_ASSOC_PCX, {"PCX", "DCX"}},
        {IDC_ASSOC_PIC, {"PIC"}},
        {IDC_ASSOC_PNG, {"PNG"}},
        {IDC_ASSOC_PSD, {"PSD"}},
        {IDC_ASSOC_TGA, {"TGA"}},
        {IDC_ASSOC_TIF, {"TIF", "TIFF"}},
        {IDC_ASSOC_WMF, {"WMF"}},
    };
    return groups;
}

int IconNumber(const std::string& ext) {
    for (const IconEntry& entry : kIcons)
        if (ext == entry.ext) return entry.icon;
    return 0;
}

bool IsStandard(const std::string& ext) { return IconNumber(ext) != 0; }

bool IsOffered(const std::string& ext) { return ext != kSequenceExtension; }

std::string Upper(const std::string& text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Words are first gathered as typed, so that *refused shows the user's own spelling, and upper
// cased after all have passed. "tga .xyz XYZ" is gathered as tga, xyz, XYZ and ends as TGA, XYZ.
bool ParseWords(const std::string& text, std::vector<std::string>* words, std::string* refused) {
    words->clear();
    std::vector<std::string> found;
    std::string word;
    auto finish = [&]() {
        if (!word.empty() && std::find(found.begin(), found.end(), word) == found.end()) found.push_back(word);
        word.clear();
    };
    for (const char c : text) {
        if (c == ' ' || c == '.') {
            finish();
            continue;
        }
        word += c;
    }
    // Ends a last word that has no blank or dot after it.
    finish();
    for (const std::string& w : found) {
        for (const char c : w) {
            if (IsRefusedCharacter(static_cast<unsigned char>(c))) {
                *refused = w;
                return false;
            }
        }
    }
    for (const std::string& w : found) {
        const std::string upper = Upper(w);
        if (std::find(words->begin(), words->end(), upper) == words->end()) words->push_back(upper);
    }
    return true;
}

std::string OtherWords(const std::vector<std::string>& associated) {
    std::string out;
    for (const std::string& ext : associated) {
        if (IsStandard(ext) || !IsOffered(ext)) continue;
        if (!out.empty()) out += ' ';
        out += ext;
    }
    return out;
}

// With TIF associated and TIFF not, the count is 1 of 2 and the group is mixed.
GroupState StateOf(const Group& group, const std::set<std::string>& associated) {
    size_t count = 0;
    for (const std::string& ext : group.extensions) count += associated.count(ext);
    if (count == 0) return GroupState::kClear;
    return count == group.extensions.size() ? GroupState::kChecked : GroupState::kMixed;
}

std::vector<std::string> Wanted(const std::vector<GroupState>& states, const std::set<std::string>& associated,
                                bool othersChecked, const std::vector<std::string>& words) {
    std::vector<std::string> wanted;
    auto add = [&](const std::string& ext) {
        if (std::find(wanted.begin(), wanted.end(), ext) == wanted.end()) wanted.push_back(ext);
    };
    const std::vector<Group>& groups = Groups();
    // Groups without a state are treated as clear.
    for (size_t i = 0; i < groups.size() && i < states.size(); ++i) {
        for (const std::string& ext : groups[i].extensions) {
            if (states[i] == GroupState::kChecked || (states[i] == GroupState::kMixed && associated.count(ext)))
                add(ext);
        }
    }
    if (othersChecked)
        for (const std::string& ext : words) add(ext);
    return wanted;
}

bool CommandNamesProgram(const std::string& command, const std::string& exePath) {
    // An empty path would be found in every command.
    if (exePath.empty()) return false;
    return Upper(command).find(Upper(exePath)) != std::string::npos;
}

}  // namespace shellext
