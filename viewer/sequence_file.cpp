/*
 * Turns a sequence file into a list of paths and back. ReadSequenceLines gathers one line at a
 * time and hands it to AcceptLine, which cuts out the path and adds it to the caller's list. Both
 * public functions work on a stream that the caller has opened, and leave closing it to the
 * caller.
 */
#include "viewer/sequence_file.h"

#include <cstring>
#include <string>

namespace {

void AcceptLine(const std::string& line, StringList* names) {
    std::string path;
    if (!line.empty() && line[0] == '"') {
        const size_t close = line.find('"', 1);
        if (close == std::string::npos) return;
        path = line.substr(1, close - 1);
    } else {
        // Without a blank or tab find_first_of gives npos and substr takes the whole line; a line
        // that starts with a blank gives an empty path and is dropped below.
        path = line.substr(0, line.find_first_of(" \t"));
    }
    // Embedded NULs from binary junk end the path where C strings would.
    path.resize(std::strlen(path.c_str()));
    if (!path.empty()) names->Add(path.c_str());
}

}  // namespace

void ReadSequenceLines(FILE* file, StringList* names) {
    std::string line;
    bool skipping = false;  // past the 4095 characters of an over-long line
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            AcceptLine(line, names);
            line.clear();
            skipping = false;
            continue;
        }
        if (skipping) continue;
        line += static_cast<char>(c);
        if (line.size() == kSequenceLineMax + 1 && line.back() != '\r') {
            line.pop_back();
            AcceptLine(line, names);
            line.clear();
            skipping = true;
        }
    }
    if (!line.empty()) {
        if (line.back() == '\r') line.pop_back();
        AcceptLine(line, names);
    }
}

bool WriteSequenceLines(FILE* file, const StringList& names) {
    for (size_t i = 0; i < names.Count(); ++i) {
        if (!names[i][0]) continue;
        if (std::fprintf(file, "\"%s\"\r\n", names[i]) < 0) return false;
    }
    // Flushing brings a failure of buffered output, such as a full disk, into the result.
    return std::fflush(file) == 0;
}
