// What finding images matches: name patterns and description keywords typed
// as terms, and the test of one folder entry against them. Platform-neutral;
// the lower-casing is passed in (the system's on Windows).
#pragma once

#include <functional>
#include <string>
#include <vector>

using LowerText = std::function<std::string(const std::string&)>;
// ASCII letters only; other bytes stay.
std::string AsciiLowerText(const std::string& text);

// Terms separated by blanks and ";"; after a double quote a term runs to the
// next double quote (blanks and ";" included), or, when none follows, to the
// next blank or ";". Quotes are dropped, terms lower-cased.
std::vector<std::string> SplitTerms(const std::string& text, const LowerText& lower = AsciiLowerText);

// A pattern without "*" gets one on each side, then one without "." gets
// ".*": cat becomes *cat*.*.
std::string WidenPattern(const std::string& pattern);

// The name patterns and keywords of one search, as SplitTerms gave them.
class FindMatcher {
public:
    FindMatcher(const std::vector<std::string>& patterns, const std::vector<std::string>& keywords,
                LowerText lower = AsciiLowerText);

    // A plain file with an image name that matches at least one pattern
    // (when there are any) and whose description holds every keyword (when
    // there are any; no or an empty description then never matches).
    bool MatchesRequest(const std::string& name, bool plainFile, const std::string* description) const;

private:
    std::vector<std::string> patterns_;  // widened
    std::vector<std::string> keywords_;
    LowerText lower_;
};
