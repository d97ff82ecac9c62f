// The names sequence rename gives: a template whose first run of "#" marks a
// zero-padded running number, and the rules that carry extensions over.
// Platform-neutral; names are relative to one folder and never used as
// printf formats.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Longest template the dialog accepts.
constexpr size_t kMaxRenameTemplate = 80;
constexpr uint32_t kMaxSequenceStart = 999999999;

struct DerivedTemplate {
    std::string text;
    uint32_t start = 0;
};

// The template and start number a file's name suggests: the last run of
// digits before the extension becomes "#" per digit and gives the number
// (capped at kMaxSequenceStart); the extension is cut; a name without digits
// gets "###". img0012.jpg gives img#### and 12.
DerivedTemplate DeriveTemplate(const std::string& fileName);

// A template split around its first run of "#": the text before, the
// field's minimum width and the text after (later "#" stand for themselves).
struct RenameFormat {
    std::string before;
    size_t width = 0;  // 0: the template has no "#", no names are made
    std::string after;

    static RenameFormat FromTemplate(const std::string& text);
    bool Empty() const { return width == 0; }
    // before, number padded to width with zeros (wider ones in full), after.
    std::string Print(uint64_t number) const;
};

// The new name of oldName: the printed format; a format without "." takes
// oldName's extension, one ending in "." gives a name without extension,
// any other keeps the template's own. Empty when the format is.
std::string MakeSequenceName(const std::string& oldName, const RenameFormat& format, uint64_t number);

// What OK finds wrong with a template, in the order it checks.
struct TemplateProblem {
    enum Kind { None, NoNumberField, ForbiddenCharacter } kind = None;
    size_t position = 0;  // of the first forbidden character
};
TemplateProblem CheckRenameTemplate(const std::string& text);

// True when name is one of names, letter case ignored.
bool ContainsNameIgnoringCase(const std::vector<std::string>& names, const std::string& name);

// Is a file of this name present in the folder (other than the files renamed).
using NameTaken = std::function<bool(const std::string& name)>;

// The first new name among oldNames' that taken() reports for a file that
// is not one of oldNames; empty when there is none.
std::string FirstClash(const std::vector<std::string>& oldNames, const RenameFormat& format, uint32_t start,
                       const NameTaken& taken);

// One new name per old name, in order: the running number starts at start
// and skips every number whose name is taken by a file that is not one of
// oldNames. False (newNames empty) when the numbers run out.
bool AssignSequenceNames(const std::vector<std::string>& oldNames, const RenameFormat& format, uint32_t start,
                         const NameTaken& taken, std::vector<std::string>* newNames);
