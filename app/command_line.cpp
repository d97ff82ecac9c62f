#include "app/command_line.h"

#include <cstring>

const char* ArgumentsOfCommandLine(const char* line) {
    if (!line) return "";
    const char* p = line;
    if (*p == '"') {
        ++p;
        while (*p && *p != '"') ++p;
        if (*p) ++p;
    } else {
        while (*p && *p != ' ' && *p != '\t') ++p;
    }
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

bool CommandLineWaitsForDde(const char* line) { return std::strstr(line, "/v") != nullptr; }

void TokenizeCommandLine(char* line, StringList* tokens, bool* printMode) {
    char* p = line;
    char lastTerminator = 0;  // the character a NUL replaced, as the text had it
    while (*p) {
        char* const skipFrom = p;
        while (*p == ' ' || *p == '"') ++p;
        if (!*p) break;
        char* start = p;
        // With nothing skipped, the byte before start is already a NUL, so lastTerminator stands
        // in: a"b c" yields a, then b c as one quoted token.
        const char before = start == line ? 0 : (start != skipFrom ? start[-1] : lastTerminator);
        const bool quoted = before == '"';
        if (quoted) {
            while (*p && *p != '"') ++p;
        } else {
            while (*p && *p != ' ' && *p != '"') ++p;
        }
        // Read before the NUL is written, which would make every token look like the last.
        const bool atEnd = *p == 0;
        lastTerminator = *p;
        *p = 0;
        if ((start[0] == '/') && (start[1] == 'p' || start[1] == 'P') && start[2] == 0) {
            if (printMode) *printMode = true;
        } else if (*start) {
            tokens->Add(start);
        }
        if (atEnd) break;
        ++p;
    }
}
