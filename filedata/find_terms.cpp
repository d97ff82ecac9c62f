/*
 * Turns the typed text of a search into terms and tests folder entries against them. SplitTerms
 * cuts and lower-cases the text, the FindMatcher constructor widens the name patterns once, and
 * MatchesRequest lower-cases each name and description before comparing. Patterns and keywords are
 * not lowered again, so they must arrive already lowered by a function that agrees with the
 * matcher's own.
 */
#include "filedata/find_terms.h"

#include "imagelib/image_kind.h"
#include "common/wildcard.h"

std::string AsciiLowerText(const std::string& text) {
    std::string lowered = text;
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ';'; }

}  // namespace

std::vector<std::string> SplitTerms(const std::string& text, const LowerText& lower) {
    std::vector<std::string> terms;
    size_t i = 0;
    while (i < text.size()) {
        if (IsSeparator(text[i])) {
            ++i;
            continue;
        }
        std::string term;
        if (text[i] == '"') {
            const size_t close = text.find('"', i + 1);
            if (close != std::string::npos) {
                term = text.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                // Without a closing quote only the opening one is dropped: "red car gives red, and
                // car becomes the next term.
                size_t end = i + 1;
                while (end < text.size() && !IsSeparator(text[end])) ++end;
                term = text.substr(i + 1, end - i - 1);
                i = end;
            }
        } else {
            // A quote also ends a bare term, so ab"c d" gives ab and then c d with no blank
            // between them.
            size_t end = i;
            while (end < text.size() && !IsSeparator(text[end]) && text[end] != '"') ++end;
            term = text.substr(i, end - i);
            i = end;
        }
        // An empty pair of quotes yields no term; as a keyword it would be found in every
        // description.
        if (!term.empty()) terms.push_back(lower(term));
    }
    return terms;
}

std::string WidenPattern(const std::string& pattern) {
    std::string widened = pattern;
    // The order matters: with ".*" added first, cat would hold a star already and stay cat.* with
    // none in front.
    if (widened.find('*') == std::string::npos) widened = "*" + widened + "*";
    if (widened.find('.') == std::string::npos) widened += ".*";
    return widened;
}

FindMatcher::FindMatcher(const std::vector<std::string>& patterns, const std::vector<std::string>& keywords,
                         LowerText lower)
    : keywords_(keywords), lower_(std::move(lower)) {
    for (const std::string& pattern : patterns) patterns_.push_back(WidenPattern(pattern));
}

bool FindMatcher::MatchesRequest(const std::string& name, bool plainFile, const std::string* description) const {
    if (!plainFile || !IsImageFileName(name.c_str())) return false;
    if (!patterns_.empty()) {
        const std::string lowered = lower_(name);
        bool any = false;
        for (const std::string& pattern : patterns_) {
            if (MatchPattern(lowered.c_str(), pattern.c_str())) {
                any = true;
                break;
            }
        }
        if (!any) return false;
    }
    if (!keywords_.empty()) {
        if (!description || description->empty()) return false;
        const std::string lowered = lower_(*description);
        for (const std::string& keyword : keywords_) {
            // A plain substring test: the keyword cat is also found in concatenate.
            if (lowered.find(keyword) == std::string::npos) return false;
        }
    }
    return true;
}
