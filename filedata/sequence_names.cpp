/*
 * Turns file names into numbered templates and templates into new names. DeriveTemplate suggests a
 * template and start number, RenameFormat splits a template once, and MakeSequenceName prints one
 * name from it. FirstClash tests the plain numbering start, start + 1 and so on, while
 * AssignSequenceNames steps over taken numbers. Both learn what exists only through the taken
 * callback, so nothing here touches the disk.
 */
#include "filedata/sequence_names.h"

#include <cstring>

#include "filedata/name_hash.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Characters a file name cannot hold.
constexpr char kForbidden[] = "\\/:*?\"<>|";

}  // namespace

DerivedTemplate DeriveTemplate(const std::string& fileName) {
    DerivedTemplate result;
    std::string text = fileName;
    const size_t dot = text.rfind('.');
    // The base part runs up to the last "." (the whole name without one).
    size_t end = dot == std::string::npos ? text.size() : dot;
    // Scans backwards, first over non-digits and then over the digit run. For "a12b3.txt" the run
    // is just "3", giving "a12b#" and start 3; the earlier 12 stays as text.
    size_t p = end;
    while (p > 0 && !IsDigit(text[p - 1])) --p;
    const size_t runEnd = p;
    while (p > 0 && IsDigit(text[p - 1])) --p;
    uint64_t value = 0;
    for (size_t i = p; i < runEnd; ++i) {
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        // Holding the value one above the maximum keeps a long digit run from overflowing 64 bits,
        // yet still marks it as too large for the cap below.
        if (value > kMaxSequenceStart) value = kMaxSequenceStart + 1;
        text[i] = '#';
    }
    result.start = static_cast<uint32_t>(value > kMaxSequenceStart ? kMaxSequenceStart : value);
    text.resize(end);
    // A name without digits that already contains "#" keeps it as its number field.
    if (text.find('#') == std::string::npos) text += "###";
    result.text = std::move(text);
    return result;
}

RenameFormat RenameFormat::FromTemplate(const std::string& text) {
    RenameFormat format;
    const size_t first = text.find('#');
    if (first == std::string::npos) return format;
    size_t last = first;
    while (last < text.size() && text[last] == '#') ++last;
    format.before = text.substr(0, first);
    format.width = last - first;
    format.after = text.substr(last);
    return format;
}

std::string RenameFormat::Print(uint64_t number) const {
    std::string digits = std::to_string(number);
    // Width 3 prints 7 as "007" and 1234 as "1234".
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return before + digits + after;
}

std::string MakeSequenceName(const std::string& oldName, const RenameFormat& format, uint64_t number) {
    if (format.Empty()) return std::string();
    std::string name = format.Print(number);
    const bool formatHasDot =
        format.before.find('.') != std::string::npos || format.after.find('.') != std::string::npos;
    if (!formatHasDot) {
        // With the format "img##" and number 7, "a.jpg" becomes "img07.jpg"; an old name without a
        // dot adds nothing.
        const size_t dot = oldName.rfind('.');
        if (dot != std::string::npos) name += oldName.substr(dot);
    } else if (!format.after.empty() && format.after.back() == '.') {
        // The name ends with format.after, so the character removed is that final dot: "img##."
        // and 7 give "img07".
        name.pop_back();  // a template ending in "." asks for no extension
    }
    return name;
}

TemplateProblem CheckRenameTemplate(const std::string& text) {
    TemplateProblem problem;
    if (text.find('#') == std::string::npos) {
        problem.kind = TemplateProblem::NoNumberField;
        return problem;
    }
    const size_t bad = text.find_first_of(kForbidden, 0, std::strlen(kForbidden));
    if (bad != std::string::npos) {
        problem.kind = TemplateProblem::ForbiddenCharacter;
        problem.position = bad;
    }
    return problem;
}

bool ContainsNameIgnoringCase(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names) {
        if (SameNameIgnoringCase(n.c_str(), name.c_str())) return true;
    }
    return false;
}

namespace {

bool TakenByOther(const std::vector<std::string>& oldNames, const std::string& name, const NameTaken& taken) {
    // A name held by one of the files being renamed counts as free, since that file gives it up in
    // the same operation.
    return taken(name) && !ContainsNameIgnoringCase(oldNames, name);
}

}  // namespace

std::string FirstClash(const std::vector<std::string>& oldNames, const RenameFormat& format, uint32_t start,
                       const NameTaken& taken) {
    for (size_t i = 0; i < oldNames.size(); ++i) {
        // The sum is made in 64 bits so that it cannot wrap for a large start.
        std::string name = MakeSequenceName(oldNames[i], format, uint64_t{start} + i);
        if (TakenByOther(oldNames, name, taken)) return name;
    }
    return std::string();
}

bool AssignSequenceNames(const std::vector<std::string>& oldNames, const RenameFormat& format, uint32_t start,
                         const NameTaken& taken, std::vector<std::string>* newNames) {
    // Numbers beyond 32 bits would only come from a folder with billions of
    // matching names; stop there rather than loop on.
    constexpr uint64_t kLastNumber = 0xFFFFFFFFull;
    newNames->clear();
    if (format.Empty()) return false;
    uint64_t number = start;
    for (const std::string& oldName : oldNames) {
        std::string candidate = MakeSequenceName(oldName, format, number);
        // With start 5, three files and number 6 taken by another file, the numbers become 5, 7
        // and 8. A skipped number is not tried again for later files.
        while (TakenByOther(oldNames, candidate, taken)) {
            if (++number > kLastNumber) {
                newNames->clear();
                return false;
            }
            candidate = MakeSequenceName(oldName, format, number);
        }
        newNames->push_back(std::move(candidate));
        ++number;
    }
    return true;
}
