// The line format of descript.ion files: a name (between double quotes when
// it holds a blank), blanks, then the rest of the line: the description text
// and its sections. Lines end in CR LF.
#pragma once

#include <cstddef>
#include <string>

// Longest rest of a line each reader keeps; what follows, up to the line
// feed, is skipped.
constexpr size_t kFolderLineLimit = 4095;
constexpr size_t kSingleLineLimit = 4999;
// Longest quoted name kept.
constexpr size_t kQuotedNameLimit = 257;

struct DescriptionLine {
    std::string name;
    std::string rest;  // description text and sections, raw bytes
};

// Reads lines from a file image (not owned; it must outlive the reader).
// A line ends at a line feed, and a carriage return before it is dropped. A
// NUL byte ends the line's content. A quoted name runs to the closing quote
// (or the line end when there is none); a bare name to the next blank.
// Lines without a name are skipped.
class DescriptionLineReader {
public:
    DescriptionLineReader(const char* data, size_t size, size_t restLimit);
    // False at the end of the data.
    bool Next(DescriptionLine* line);

private:
    const char* data_;
    size_t size_;
    size_t at_ = 0;
    size_t restLimit_;
};

// Splits a line's rest at its first section mark.
void SplitRest(const std::string& rest, std::string* text, std::string* sections);

// Appends name (quoted when it holds a blank), a blank, rest and CR LF.
void AppendLine(std::string* out, const std::string& name, const std::string& rest);
