/*
 * Checks the text parsing behind opening files, without starting the program: splitting a command
 * line into names, finding the arguments after the program name, and reading DDE execute strings.
 * Most tests run a table of inputs against expected results and print the input on a mismatch.
 * StringList, which carries the names out of both parsers, has its own test of copying against
 * pointing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/dde_execute.h"
#include "common/string_list.h"

namespace {

// The tokenizer takes a writable buffer, so the line is copied with its NUL. The list is a
// pointing one, so its names are copied into strings before the buffer goes away at return.
std::vector<std::string> Tokens(const char* line, bool* print = nullptr) {
    std::vector<char> buffer(line, line + std::strlen(line) + 1);
    StringList tokens(false);
    bool printMode = false;
    TokenizeCommandLine(buffer.data(), &tokens, &printMode);
    if (print) *print = printMode;
    std::vector<std::string> out;
    for (size_t i = 0; i < tokens.Count(); ++i) out.push_back(tokens[i]);
    return out;
}

TEST(StringList, OwningAndPointingLists) {
    char text[] = "abc";
    StringList owning;
    StringList pointing(false);
    owning.Add(text);
    pointing.Add(text);
    // Changing the source after both adds tells the lists apart: the owning one kept its copy, the
    // pointing one sees the change.
    text[0] = 'x';
    EXPECT_STREQ(owning[0], "abc");
    EXPECT_STREQ(pointing[0], "xbc");
    for (int i = 0; i < 200; ++i) owning.Add("n");
    // One entry plus 200 makes 201, the insert 202 and the removal 201 again; "second" moves from
    // index 1 to 0.
    owning.Insert(1, "second");
    owning.Remove(0);
    EXPECT_EQ(owning.Count(), 201u);
    EXPECT_STREQ(owning[0], "second");
}

// /p counts in either case, but only as a whole token: /px stays a name. A quote ends the token
// before it, so a"b c" gives a and b c, and an empty pair of quotes gives nothing.
TEST(CommandLine, Tokens) {
    struct Case {
        const char* line;
        std::vector<std::string> tokens;
        bool print;
    } cases[] = {
        {"a.jpg b.jpg", {"a.jpg", "b.jpg"}, false},
        {"\"C:\\My Photos\\a.jpg\" /p", {"C:\\My Photos\\a.jpg"}, true},
        {"/P", {}, true},
        {"  \"\"  x", {"x"}, false},
        {"\"unterminated name", {"unterminated name"}, false},
        {"a\"b c\"", {"a", "b c"}, false},
        {"/px", {"/px"}, false},
        {"", {}, false},
    };
    for (const Case& c : cases) {
        bool print = false;
        EXPECT_EQ(Tokens(c.line, &print), c.tokens) << c.line;
        EXPECT_EQ(print, c.print) << c.line;
    }
    // The switch is found even in the middle of a path, but only in lower case.
    EXPECT_TRUE(CommandLineWaitsForDde("C:\\dir/v\\a.jpg"));
    EXPECT_FALSE(CommandLineWaitsForDde("/V"));
}

// A quoted program name ends at its closing quote, so an argument may follow with no blank
// between. Bytes above 0x7F come back unchanged, whatever their encoding.
TEST(CommandLine, ArgumentsFollowTheProgramName) {
    struct Case {
        const char* line;
        const char* arguments;
    } cases[] = {
        {"\"C:\\Program Files\\Pixora32.exe\" a.jpg", "a.jpg"},
        {"Pixora32.exe  \t b.jpg c.jpg", "b.jpg c.jpg"},
        {"\"C:\\P x\\Pixora32.exe\"\"quoted.jpg\"", "\"quoted.jpg\""},
        {"Pixora32.exe \xD0\x81\xD0\xBB.png", "\xD0\x81\xD0\xBB.png"},    // Cyrillic, UTF-8
        {"Pixora32.exe \xE9" "a.jpg", "\xE9" "a.jpg"},                     // code page 1252
        {"Pixora32.exe \xF0\x9F\x98\x80.png \xE6\x97\xA5.png", "\xF0\x9F\x98\x80.png \xE6\x97\xA5.png"},
        {"Pixora32.exe", ""},
        {"Pixora32.exe   ", ""},
        {"\"unterminated program name", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(ArgumentsOfCommandLine(c.line), c.arguments) << c.line;
    EXPECT_STREQ(ArgumentsOfCommandLine(nullptr), "");
}

// With ok false the other fields are not compared.
struct DdeCase {
    const char* text;
    bool ok;
    std::vector<std::string> names;
    bool add;
    bool viewAll;
};

// For both options the negative word wins in either order: add-noadd doesn't add,
// noviewall-viewall doesn't view all.
TEST(DdeExecute, ParsesNamesAndOptionWords) {
    const DdeCase cases[] = {
        {"[open(\"C:\\a.jpg\")]", true, {"C:\\a.jpg"}, false, true},
        {"[whatever-add(\"C:\\a.jpg\", \"C:\\b.jpg\")]", true, {"C:\\a.jpg", "C:\\b.jpg"}, true, true},
        {"[open-add-noadd(\"C:\\a.jpg\")]", true, {"C:\\a.jpg"}, false, true},
        {"[open-noviewall-viewall(\"C:\\a.jpg\")]", true, {"C:\\a.jpg"}, false, false},
        {"[open(\"C:\\x (1).jpg\")]", true, {"C:\\x (1).jpg"}, false, true},
        {"[open() \"C:\\a.jpg\"]", true, {"C:\\a.jpg"}, false, true},  // names are read on past the ")"
        {"[open(\"\" \"C:\\a.jpg\")]", true, {"", "C:\\a.jpg"}, false, true},
        {"[open(\"C:\\a.jpg\" \"b\" \"C:\\c.jpg\")]", true, {"C:\\a.jpg"}, false, true},  // one-character name stops
        {"open(\"C:\\a.jpg\")", false, {}, false, false},    // no bracket
        {"[open\"C:\\a.jpg\"]", false, {}, false, false},    // no parenthesis
        {"[open(\"C:\\a.jpg\"]", false, {}, false, false},   // no closing parenthesis
        {"[open(x)]", false, {}, false, false},              // one character between parentheses
        {"[open()]", false, {}, false, false},               // no name
        {"[open(\"C:\\a.jpg)]", false, {}, false, false},    // unterminated quote
        {"[\"\"\"\"\"\"(\"\"\"\"\")]", true, {"", ""}, false, true},
        {"[a-very-long-command-word-beyond-limit(\"C:\\a.jpg\")]", false, {}, false, false},
    };
    for (const DdeCase& c : cases) {
        DdeOpenRequest request;
        // The two flags are the defaults for adding and viewing all, used when the command word
        // names neither. The length includes the NUL here.
        ASSERT_EQ(ParseDdeExecute(c.text, std::strlen(c.text) + 1, false, true, &request), c.ok) << c.text;
        if (!c.ok) continue;
        std::vector<std::string> names;
        for (size_t i = 0; i < request.names.Count(); ++i) names.push_back(request.names[i]);
        EXPECT_EQ(names, c.names) << c.text;
        EXPECT_EQ(request.addToList, c.add) << c.text;
        EXPECT_EQ(request.viewAll, c.viewAll) << c.text;
    }
}

TEST(DdeExecute, DataWithoutTerminatorAndOverlongNames) {
    // Nine bytes and no NUL, so the parser has to stop at the given size. The word o holds no
    // option, so addToList comes from the default, true.
    const char text[] = {'[', 'o', '(', '"', 'a', 'b', '"', ')', ']'};
    DdeOpenRequest request;
    ASSERT_TRUE(ParseDdeExecute(text, sizeof(text), true, false, &request));
    EXPECT_STREQ(request.names[0], "ab");
    EXPECT_TRUE(request.addToList);
    std::string longName = "[open(\"" + std::string(5000, 'x') + "\")]";
    // An overlong name refuses the whole request rather than being cut short.
    EXPECT_FALSE(ParseDdeExecute(longName.c_str(), longName.size(), false, false, &request));
}

}  // namespace
