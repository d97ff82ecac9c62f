/*
 * Builds DDE open commands from paths and parses them back, which holds sender and receiver to one
 * syntax. Parse hands the parser the receiver's own defaults for adding and viewing all, and words
 * in the command can override them. A separate table checks when a new conversation is accepted.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/dde_execute.h"

namespace {

DdeOpenRequest Parse(const std::string& text, bool add = false, bool viewAll = true) {
    DdeOpenRequest request;
    EXPECT_TRUE(ParseDdeExecute(text.data(), text.size(), add, viewAll, &request)) << text;
    return request;
}

TEST(OpenExecute, SeveralNamesAddWithoutViewAll) {
    StringList names;
    names.Add("C:\\Photos\\a.jpg");
    names.Add("C:\\My Photos\\b c.gif");
    const std::string text = BuildOpenExecute(names);
    EXPECT_EQ(text, "[open-add-noviewall(\"C:\\Photos\\a.jpg\" \"C:\\My Photos\\b c.gif\" )]");
    // The receiver reads back exactly what was sent.
    const DdeOpenRequest request = Parse(text);
    // Fatal on a wrong count, because the next line indexes the second name.
    ASSERT_EQ(request.names.Count(), 2u);
    EXPECT_STREQ(request.names[1], "C:\\My Photos\\b c.gif");
    EXPECT_TRUE(request.addToList);
    EXPECT_FALSE(request.viewAll);
}

TEST(OpenExecute, OneNameLeavesViewAllToTheReceiver) {
    StringList names;
    names.Add("D:\\x.png");
    const std::string text = BuildOpenExecute(names);
    EXPECT_EQ(text, "[open-add(\"D:\\x.png\" )]");
    // With no viewall word in the text, the receiver's default comes through unchanged, whereas
    // the add word overrides a default of false.
    EXPECT_TRUE(Parse(text, false, true).viewAll);
    EXPECT_FALSE(Parse(text, false, false).viewAll);
    EXPECT_TRUE(Parse(text, false, false).addToList);
}

TEST(OpenExecute, SinglePathFormHasNoBlank) {
    EXPECT_EQ(BuildSingleOpenExecute("E:\\cam\\p1.kdc"), "[open-add(\"E:\\cam\\p1.kdc\")]");
    EXPECT_STREQ(Parse(BuildSingleOpenExecute("E:\\cam\\p1.kdc")).names[0], "E:\\cam\\p1.kdc");
}

// An empty list gives empty text, not a command without names.
TEST(OpenExecute, NothingToSend) { EXPECT_EQ(BuildOpenExecute(StringList()), ""); }

TEST(DdeConnectRule, AcceptsOnlyWhileBrowserHiddenAndViewerMayTakeFiles) {
    struct Case {
        bool browserVisible;
        int startupMode;
        bool viewListEmpty;
        bool accepted;
    };
    // With the browser hidden, mode 0 accepts only while the view list is empty, but modes 1 and 2
    // accept with a filled one. A visible browser refuses even in mode 2.
    const Case cases[] = {
        {false, 0, true, true},  {false, 0, false, false}, {false, 1, false, true}, {false, 2, false, true},
        {true, 0, true, false},  {true, 2, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DdeAcceptsConversation(c.browserVisible, c.startupMode, c.viewListEmpty), c.accepted)
            << c.browserVisible << " " << c.startupMode << " " << c.viewListEmpty;
    }
}

}  // namespace
