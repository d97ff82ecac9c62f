// Finding images on real folders: names, patterns, keywords, hidden files,
// shortcut loops and links that loop on the file system, and dialog 116
// driven by keys and clicks.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/options.h"
#include "common/settings_key.h"
#include "filedata/find_images.h"
#include "filedata/find_terms.h"
#include "filedata/history_list.h"
#include "resources/resource.h"
#include "tests/filedata/temp_folder.h"
#include "tests/win32/harness/dialog_steps.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

// Drives the image search at two levels: SearchImages called directly on a small folder tree, and
// RunFindImages run with its dialog while prepared steps press keys and click. The search tests
// mostly go through Found, which turns text into terms, runs the search and hands back paths
// relative to the root in the order found, so the expected lists check order as well as content.
// The dialog tests build their step list before calling RunFindImages, because that call returns
// only once the steps have closed the dialog or its message box. What the steps saw is kept in
// local variables and checked afterwards.
const char kDialogCaption[] = "寻找图片";
const char kSettingsPath[] = "Software\\Tessel Works\\Pixora32 Tests\\Find images";

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }
std::string LoadUtf8(UINT id) { return gui::Utf8(gui::LoadResourceString(id)); }

// Returns true only when the link file was really saved; a failure at an earlier COM call leaves
// the result false. Both interfaces are released before CoUninitialize, since they must not be
// used after COM is shut down on the thread.
bool MakeShortcut(const std::string& linkPath, const std::string& target) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkA* link = nullptr;
    bool saved = false;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link)))) {
        link->SetPath(target.c_str());
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            wchar_t wide[MAX_PATH];
            // IPersistFile takes a wide path, while the tests hold paths in the ANSI code page.
            // The length of -1 makes the conversion include the closing null.
            MultiByteToWideChar(CP_ACP, 0, linkPath.c_str(), -1, wide, MAX_PATH);
            saved = SUCCEEDED(file->Save(wide, TRUE));
            file->Release();
        }
        link->Release();
    }
    CoUninitialize();
    return saved;
}

// root: mycat.jpg CAT01.GIF cat.txt dog.png hidcat.jpg (hidden) descript.ion
//   sub: cat2.png  deep: cat3.tif
struct Tree {
    TempFolder root{"find"};
    Tree() {
        // The content is a single letter, so these files can count as images only by their
        // extension. That is why cat.txt is there: its name fits "cat" but it must stay out of the
        // results.
        for (const char* name : {"mycat.jpg", "CAT01.GIF", "cat.txt", "dog.png"}) TempFolder::Write(root / name, "x");
        TempFolder::Write(root / "hidcat.jpg", "x", FILE_ATTRIBUTE_HIDDEN);
        // One line for each file: the name, a blank, then the description that keywords are tested
        // against. Only mycat.jpg has both "sunny" and "sea"; dog.png has just "sea" and CAT01.GIF
        // just "Sunny".
        TempFolder::Write(root / "descript.ion",
                          "mycat.jpg A sunny day by the sea\r\n"
                          "dog.png The sea at night\r\n"
                          "CAT01.GIF Sunny\r\n");
        CreateDirectoryA((root / "sub").c_str(), nullptr);
        TempFolder::Write(root / "sub\\cat2.png", "x");
        CreateDirectoryA((root / "sub\\deep").c_str(), nullptr);
        TempFolder::Write(root / "sub\\deep\\cat3.tif", "x");
    }
    std::string operator/(const std::string& name) const { return root / name; }
};

// Names and keywords are split and lower-cased with SystemLower before the search. The optional
// count receives SearchImages' own return value, so a test can compare it with the length of the
// list.
std::vector<std::string> Found(const Tree& tree, const std::string& names, const std::string& keywords,
                               bool subFolders, bool followLinks = true, bool showHidden = false,
                               int* count = nullptr) {
    FindRequest request;
    request.sources = {tree.root.path()};
    request.flags[kFindSubFolders] = subFolders;
    request.flags[kFindFollowLinks] = followLinks;
    request.patterns = SplitTerms(names, SystemLower);
    request.keywords = SplitTerms(keywords, SystemLower);
    FindSettings settings;
    settings.showHidden = showHidden;
    const int n = SearchImages(&request, settings, {});
    if (count) *count = n;
    std::vector<std::string> relative;
    // Cuts off the root and the backslash after it, so root\sub\cat2.png becomes sub\cat2.png.
    // This relies on each result starting with the root path, also when shortcuts are followed.
    for (const std::string& path : request.results) relative.push_back(path.substr(tree.root.path().size() + 1));
    return relative;
}

using Names = std::vector<std::string>;

TEST(FindImagesSearch, NamesPatternsKeywordsAndHiddenFiles) {
    Tree tree;
    int count = 0;
    EXPECT_EQ(Found(tree, "cat", "", true, true, false, &count),
              (Names{"CAT01.GIF", "mycat.jpg", "sub\\cat2.png", "sub\\deep\\cat3.tif"}));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(Found(tree, "cat", "", false), (Names{"CAT01.GIF", "mycat.jpg"}));
    // Patterns are alternatives: one match is enough. The .tif file in sub\deep fits neither, and
    // CAT01.GIF shows that case is ignored.
    EXPECT_EQ(Found(tree, "*.gif;*.png", "", true), (Names{"CAT01.GIF", "dog.png", "sub\\cat2.png"}));
    // Keywords must all occur in the description, unlike patterns, so files with only one of the
    // two words drop out.
    EXPECT_EQ(Found(tree, "", "sunny sea", true), (Names{"mycat.jpg"}));
    // The quotes keep "sea at" together as one term. As two words it would ask less: "sea" and
    // "at" could then stand anywhere in the description.
    EXPECT_EQ(Found(tree, "", "\"sea at\"", true), (Names{"dog.png"}));
    EXPECT_EQ(Found(tree, "cat", "", false, true, true), (Names{"CAT01.GIF", "hidcat.jpg", "mycat.jpg"}));
    // A bracket that is never closed matches nothing, rather than standing for itself or for every
    // name.
    EXPECT_TRUE(Found(tree, "[cat", "", true).empty());
}

TEST(FindImagesSearch, TheBrowsersOrderDecidesTheOrderFound) {
    Tree tree;
    CreateDirectoryA((tree / "another").c_str(), nullptr);
    TempFolder::Write(tree / "another\\cat9.jpg", "x");
    FindRequest request;
    request.sources = {tree.root.path()};
    // The flags are left at their defaults here, and the expected paths below sub and another
    // depend on those defaults including sub-folders.
    request.patterns = {"cat"};
    FindSettings settings;
    // Names in reverse, folders still first.
    settings.order = [](std::vector<FolderEntry>* entries) {
        SortByName(entries);
        // The partition puts folders ahead of files, and the reversal then turns the whole list
        // round. Files therefore come first, from mycat.jpg back to CAT01.GIF, followed by sub and
        // then another, which is the order expected of the results.
        std::stable_partition(entries->begin(), entries->end(),
                              [](const FolderEntry& e) { return e.type != FolderEntry::File; });
        std::reverse(entries->begin(), entries->end());
    };
    ASSERT_EQ(SearchImages(&request, settings, {}), 5);
    std::vector<std::string> relative;
    for (const std::string& path : request.results) relative.push_back(path.substr(tree.root.path().size() + 1));
    EXPECT_EQ(relative, (Names{"mycat.jpg", "CAT01.GIF", "sub\\cat2.png", "sub\\deep\\cat3.tif",
                               "another\\cat9.jpg"}));
}

TEST(FindImagesSearch, ShortcutLoopIsSearchedOnce) {
    Tree tree;
    // up.lnk leads from the deepest folder back to the root and closes a loop; again.lnk offers a
    // second way into sub. If either target were searched twice, cat2.png would be listed twice.
    ASSERT_TRUE(MakeShortcut(tree / "sub\\deep\\up.lnk", tree.root.path()));
    ASSERT_TRUE(MakeShortcut(tree / "again.lnk", tree / "sub"));
    EXPECT_EQ(Found(tree, "cat", "", true, true),
              (Names{"CAT01.GIF", "mycat.jpg", "sub\\cat2.png", "sub\\deep\\cat3.tif"}));
    // Without following links the shortcuts are plain files that are no images.
    EXPECT_EQ(Found(tree, "cat", "", true, false).size(), 4u);
}

// A tree with links made on the Linux side (a folder linked to its own
// parent and to itself) is given by the test script; under Z: Wine shows
// such links as folders.
TEST(FindImagesSearch, LinuxLinksThatLoopEndTheSearch) {
    const char* loop = std::getenv("PIXORA_FIND_LOOP_DIR");
    if (!loop) GTEST_SKIP() << "run by find_link_loop_test.sh";
    FindRequest request;
    request.sources = {loop};
    request.patterns = SplitTerms("*.png");
    int folders = 0;
    SearchObserver observer;
    // Counting the folders entered tells a loop that is noticed early from one that goes round
    // many times before it ends; the number of results alone would not show how much work was
    // done.
    observer.enteringFolder = [&](const std::string&, size_t) { ++folders; };
    EXPECT_EQ(SearchImages(&request, FindSettings(), observer), 2);
    ASSERT_EQ(request.results.size(), 2u);
    EXPECT_LT(folders, 20);
}

TEST(FindImagesSearch, StopKeepsWhatWasFound) {
    Tree tree;
    FindRequest request;
    request.sources = {tree.root.path()};
    request.patterns = {"cat"};
    int pumps = 0;
    SearchObserver observer;
    observer.pump = [&] {
        if (++pumps == 2) request.stopRequested = true;  // while entering sub
    };
    // A stopped search returns -1 instead of a count, but the results keep CAT01.GIF and mycat.jpg
    // from the root. Code that needs the number after a stop has to take it from results.size().
    EXPECT_EQ(SearchImages(&request, FindSettings(), observer), -1);
    EXPECT_EQ(request.results.size(), 2u);
}

// The settings key is deleted before each test as well as after it, so histories left by a run
// that broke off cannot change the outcome. The screen lock is a member and so is held from before
// SetUp until after TearDown.
class FindImagesDialogTest : public ::testing::Test {
protected:
    void SetUp() override { RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsPath); }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsPath); }
    gui::ScreenLock screen_;
};

gui::DialogSteps::Step WaitFor(std::function<bool(HWND)> test, const char* caption = kDialogCaption) {
    return gui::InDialog(caption, std::move(test));
}

// Returns false while the dialog is not there or cannot be brought to the front, which means the
// step is not done yet. The id and text are captured by value because the step runs after this
// function has returned. Nothing clears the field first, so it suits fields that start empty.
gui::DialogSteps::Step TypeInto(int id, const std::wstring& text) {
    return [id, text] {
        HWND d = gui::FindDialog(kDialogCaption);
        if (!d || !gui::ToFront(d)) return false;
        SetFocus(GetDlgItem(d, id));
        gui::TypeText(text);
        return true;
    };
}

TEST_F(FindImagesDialogTest, TypedNameFindsAndViewEndsWithOk) {
    Tree tree;
    {
        // Puts an older entry in the history so that the last check can show the new name going in
        // front of it. The inner block ends the key's life before the dialog uses the same path.
        RegistrySettingsKey key(kSettingsPath, RegistrySettingsKey::kWrite);
        SaveHistory(key, kFileFilterHistory, {"*.png"});
    }
    // Each flag starts as the opposite of what is expected, so a step that never ran makes the
    // checks fail.
    bool linksEnabledAtStart = false, viewEnabledAtStart = true, resultHidden = false;
    std::string location, result, start;
    gui::DialogSteps steps({
        WaitFor([&](HWND d) {
            location = gui::WindowText(GetDlgItem(d, IDC_FIND_LOCATION));
            linksEnabledAtStart = IsWindowEnabled(GetDlgItem(d, IDC_FIND_FOLLOW_LINKS));
            viewEnabledAtStart = IsWindowEnabled(GetDlgItem(d, IDC_FIND_VIEW));
            resultHidden = !IsWindowVisible(GetDlgItem(d, IDC_FIND_RESULT));
            return true;
        }),
        TypeInto(IDC_FIND_NAMES, L"cat"),
        gui::PressIn(kDialogCaption, VK_RETURN),  // Start is the default button
        WaitFor([&](HWND d) {
            // View becomes enabled when the search has ended with something to show, so the texts
            // are read only then and not halfway through the search.
            if (!IsWindowEnabled(GetDlgItem(d, IDC_FIND_VIEW))) return false;
            result = gui::WindowText(GetDlgItem(d, IDC_FIND_RESULT));
            start = gui::WindowText(GetDlgItem(d, IDC_FIND_START));
            gui::SaveScreenshot(d, gui::ScreenshotPath("find_images_dialog.bmp"));
            return true;
        }),
        gui::PressIn(kDialogCaption, VK_RETURN),  // the focus is on View now
    });
    Options options;
    // With this option off the dialog stays open after the search, which is what lets the steps
    // read the result and press Return a second time.
    options.FindOptions[kFindViewResults] = 0;
    options.FindOptions[kFindFollowLinks] = 0;
    FindRequest request;
    request.sources = {tree.root.path()};
    EXPECT_TRUE(RunFindImages(Instance(), nullptr, &request, options, kSettingsPath));
    ASSERT_TRUE(steps.Finished()) << steps.StepsDone();
    EXPECT_EQ(location, tree.root.path());
    EXPECT_TRUE(linksEnabledAtStart);
    EXPECT_FALSE(viewEnabledAtStart);
    EXPECT_TRUE(resultHidden);
    char expected[64];
    // Formatting takes two passes. The first puts a line break before the resource text and leaves
    // that text's own placeholder untouched; the second fills the placeholder with 4, the number
    // of images found.
    wsprintfA(expected, "\n%s", LoadUtf8(IDS_FIND_FOUND).c_str());
    char counted[128];
    wsprintfA(counted, expected, 4);
    EXPECT_EQ(result, counted);
    EXPECT_EQ(start, LoadUtf8(IDS_FIND_START));
    EXPECT_EQ(request.results.size(), 4u);
    EXPECT_EQ(options.FindOptions[kFindViewResults], 0);
    RegistrySettingsKey key(kSettingsPath, RegistrySettingsKey::kRead);
    EXPECT_EQ(LoadHistory(key, kFileFilterHistory), (std::vector<std::string>{"cat", "*.png"}));
}

TEST_F(FindImagesDialogTest, ViewResultsBoxEndsAtOnceAndFlagsGoBack) {
    Tree tree;
    gui::DialogSteps steps({
        [] {
            // Untick "include sub-folders" with a click: links go off with it.
            HWND d = gui::FindDialog(kDialogCaption);
            if (!d || !gui::ToFront(d)) return false;
            gui::ClickControl(GetDlgItem(d, IDC_FIND_SUBFOLDERS), 6);
            return true;
        },
        WaitFor([](HWND d) { return !IsWindowEnabled(GetDlgItem(d, IDC_FIND_FOLLOW_LINKS)); }),
        TypeInto(IDC_FIND_KEYWORDS, L"sunny"),
        gui::PressIn(kDialogCaption, VK_RETURN),
    });
    Options options;
    FindRequest request;
    request.sources = {tree.root.path()};
    EXPECT_TRUE(RunFindImages(Instance(), nullptr, &request, options, kSettingsPath));
    ASSERT_TRUE(steps.Finished()) << steps.StepsDone();
    ASSERT_EQ(request.results.size(), 2u);  // CAT01.GIF and mycat.jpg; sub's files not searched
    EXPECT_EQ(options.FindOptions[kFindSubFolders], 0);
    // The steps never touched the links box itself; it was cleared together with sub-folders, and
    // both values are written back to the options.
    EXPECT_EQ(options.FindOptions[kFindFollowLinks], 0);
    EXPECT_EQ(options.FindOptions[kFindViewResults], 1);
}

TEST_F(FindImagesDialogTest, MissingLocationIsRefusedAndNoSourceNeedsASelection) {
    Tree tree;
    const std::string errorCaption = LoadUtf8(IDS_ERROR);
    std::string text;
    bool searched = true;
    gui::DialogSteps steps({
        [] {
            HWND d = gui::FindDialog(kDialogCaption);
            if (!d || !gui::ToFront(d)) return false;
            HWND edit = GetDlgItem(d, IDC_FIND_LOCATION);
            SetFocus(edit);
            // Selects the whole location already filled in from the request, so that the typed
            // path replaces it instead of being inserted into it.
            SendMessageA(edit, EM_SETSEL, 0, -1);
            gui::TypeText(L"C:\\no such folder here");
            return true;
        },
        gui::PressIn(kDialogCaption, VK_RETURN),
        WaitFor(
            [&](HWND box) {
                text = gui::MessageText(box);
                return true;
            },
            errorCaption.c_str()),
        gui::PressIn(errorCaption, VK_RETURN),
        WaitFor([&](HWND d) {
            // The result text is still hidden after the message box is closed, which shows that
            // the refused location started no search and that the dialog stayed open for another
            // try.
            searched = IsWindowVisible(GetDlgItem(d, IDC_FIND_RESULT));
            return true;
        }),
        gui::PressIn(kDialogCaption, VK_ESCAPE),
    });
    Options options;
    FindRequest request;
    request.sources = {tree.root.path()};
    EXPECT_FALSE(RunFindImages(Instance(), nullptr, &request, options, kSettingsPath));
    ASSERT_TRUE(steps.Finished()) << steps.StepsDone();
    EXPECT_EQ(text, LoadUtf8(IDS_PATH_INVALID));
    EXPECT_FALSE(searched);

    std::string selection;
    gui::DialogSteps none({
        WaitFor(
            [&](HWND box) {
                selection = gui::MessageText(box);
                return true;
            },
            "Pixora 32"),
        gui::PressIn("Pixora 32", VK_RETURN),
    });
    // Without a source only the message box appears. No step here would close the find dialog, so
    // the test depends on the call returning before that dialog opens.
    FindRequest empty;
    EXPECT_FALSE(RunFindImages(Instance(), nullptr, &empty, options, kSettingsPath));
    EXPECT_TRUE(none.Finished());
    EXPECT_EQ(selection, "You must make a selection");
}

TEST_F(FindImagesDialogTest, StartAgainStopsAndKeepsTheFound) {
    TempFolder root("findstop");
    TempFolder::Write(root / "a.jpg", "x");
    // The many folders keep the search busy long enough for the click on Stop. Adding 1000 gives
    // names of equal length, d1000 to d1599, and a.jpg in the root is there to be found before
    // them.
    for (int i = 0; i < 600; ++i) {
        const std::string folder = root / ("d" + std::to_string(1000 + i));
        CreateDirectoryA(folder.c_str(), nullptr);
        TempFolder::Write(folder + "\\b.jpg", "x");
    }
    std::string result;
    gui::DialogSteps steps({
        gui::PressIn(kDialogCaption, VK_RETURN),
        [] {
            HWND d = gui::FindDialog(kDialogCaption);
            if (!d) return false;
            HWND start = GetDlgItem(d, IDC_FIND_START);
            // The same button starts and stops, so it is clicked only while it shows the Stop
            // text; a click at another time would start a search instead.
            if (gui::WindowText(start) != LoadUtf8(IDS_FIND_STOP) || !gui::ToFront(d)) return false;
            gui::ClickControl(start);
            return true;
        },
        WaitFor([&](HWND d) {
            // The caption returning to Start marks the end of the stopped search. The step before
            // has already seen Stop, so the Start text from before the search cannot be mistaken
            // for it.
            if (gui::WindowText(GetDlgItem(d, IDC_FIND_START)) != LoadUtf8(IDS_FIND_START)) return false;
            result = gui::WindowText(GetDlgItem(d, IDC_FIND_RESULT));
            return IsWindowEnabled(GetDlgItem(d, IDC_FIND_VIEW)) != FALSE;
        }),
        gui::PressIn(kDialogCaption, VK_RETURN),  // View
    });
    Options options;
    options.FindOptions[kFindViewResults] = 0;
    FindRequest request;
    request.sources = {root.path()};
    EXPECT_TRUE(RunFindImages(Instance(), nullptr, &request, options, kSettingsPath));
    ASSERT_TRUE(steps.Finished()) << steps.StepsDone();
    EXPECT_GE(request.results.size(), 1u);
    // The tree holds 601 images, a.jpg and one in each of the 600 folders, so a smaller number
    // proves that the search was cut short.
    EXPECT_LT(request.results.size(), 601u);
    EXPECT_EQ(request.results[0], root / "a.jpg");
    EXPECT_EQ(result.substr(0, 1), "\n");
}

}  // namespace
