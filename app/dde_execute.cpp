#include "app/dde_execute.h"

#include <cstring>
#include <string>

#include "common/path_helpers.h"

bool ParseDdeExecute(const char* text, size_t length, bool defaultAdd, bool defaultViewAll,
                     DdeOpenRequest* request) {
    // Work on a bounded, terminated copy: the data need not end in a NUL.
    const char* nul = static_cast<const char*>(std::memchr(text, 0, length));
    const std::string s(text, nul ? static_cast<size_t>(nul - text) : length);
    const size_t bracket = s.find('[');
    const size_t open = s.find('(');
    if (bracket == std::string::npos || open == std::string::npos || open < bracket) return false;
    const std::string word = s.substr(bracket + 1, open - bracket - 1);
    if (word.size() > kDdeCommandWordMax) return false;
    const size_t close = s.rfind(')');
    if (close == std::string::npos || close < open || close == open + 2) return false;

    // Names are read from just after the parenthesis, quote pair by quote
    // pair; what lies outside the quotes is ignored.
    StringList names;
    size_t pos = open + 1;
    for (;;) {
        const size_t q1 = s.find('"', pos);
        if (q1 == std::string::npos) break;
        const size_t q2 = s.find('"', q1 + 1);
        if (q2 == std::string::npos) break;
        const size_t n = q2 - q1 - 1;
        if (n == 1) break;
        // A name that cannot be a path is dropped rather than cut.
        if (n < kMaxPath) names.Add(s.substr(q1 + 1, n).c_str());
        pos = q2 + 1;
        while (pos < s.size() && s[pos] == ' ') ++pos;
    }
    if (names.Empty()) return false;

    bool add = defaultAdd;
    if (word.find("-add") != std::string::npos) add = true;
    if (word.find("-noadd") != std::string::npos) add = false;
    bool viewAll = defaultViewAll;
    if (word.find("-viewall") != std::string::npos) viewAll = true;
    if (word.find("-noviewall") != std::string::npos) viewAll = false;

    request->names = std::move(names);
    request->addToList = add;
    request->viewAll = viewAll;
    return true;
}

std::string BuildOpenExecute(const StringList& names) {
    if (names.Empty()) return std::string();
    std::string s = names.Count() > 1 ? "[open-add-noviewall(" : "[open-add(";
    for (size_t i = 0; i < names.Count(); ++i) {
        s += '"';
        s += names[i];
        s += "\" ";
    }
    s += ")]";
    return s;
}

std::string BuildSingleOpenExecute(const char* path) {
    return std::string("[open-add(\"") + (path ? path : "") + "\")]";
}
