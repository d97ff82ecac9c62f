// The open dialog driven for real: a thread timer finds the dialog from
// inside its modal loop, types or selects names and presses its buttons.
#include <gtest/gtest.h>

#include <windows.h>
#include <cderr.h>
#include <commctrl.h>
#include <dlgs.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/path_helpers.h"
#include "output/open_dialog.h"
#include "resources/resource.h"
#include "tests/fixtures/bmp_fixtures.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/output/open_dialog_fields.h"
#include "tests/win32/harness/dialog_steps.h"
#include "tests/win32/harness/gui_harness.h"

namespace {


// A folder of its own for each test: ctest runs them side by side.
std::string ScratchFolder() {
    char temp[MAX_PATH];
    GetTempPathA(sizeof(temp), temp);
    // The test's name alone tells the folders apart, so tests of the same name in two suites would
    // share one.
    const std::string name =
        std::string("PixoraOpen_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    char path[MAX_PATH];
    JoinPath(path, sizeof(path), temp, name.c_str());
    // The result is not looked at, since a folder that already exists serves as well.
    CreateDirectoryA(path, nullptr);
    return path;
}

// A 24-bit bitmap of one colour (0xRRGGBB).
std::string WriteSolidBmp(const std::string& folder, const char* name, int width, int height, uint32_t rgb) {
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bits = 24;
    layout.pixels = StoreRows(std::vector<uint32_t>(static_cast<size_t>(width) * height, rgb), width, height, 24,
                              false);
    // The folder comes without a closing backslash, and the tests put their expected paths
    // together in the same way.
    const std::string path = folder + "\\" + name;
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void. The
    // path is returned even if writing failed.
    EXPECT_TRUE(WriteFileBytes(path, BuildBmp(layout)));
    return path;
}

// The template's panel: the child dialog that holds the preview box.
HWND Panel(HWND dialog) {
    HWND found = nullptr;
    EnumChildWindows(
        dialog,
        [](HWND window, LPARAM param) -> BOOL {
            // GetDlgItem looks at direct children only, while the enumeration visits every level,
            // so the match is the immediate parent of both controls.
            if (GetDlgItem(window, IDC_PREVIEW_BOX) && GetDlgItem(window, IDC_PREVIEW_FRAME)) {
                *reinterpret_cast<HWND*>(param) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    // Null as long as no such child exists; steps can use that to wait.
    return found;
}

// Searches the descendants at every depth and returns the first whose class name matches exactly,
// or null. The parent must be a real window, as EnumChildWindows walks the top-level windows when
// given null.
HWND FindChildOfClass(HWND parent, const char* className) {
    struct Search {
        const char* cls;
        HWND found;
    } search = {className, nullptr};
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM param) -> BOOL {
            // A lambda can serve as a system callback only if it captures nothing, so the class
            // name and the result travel through the LPARAM.
            auto* s = reinterpret_cast<Search*>(param);
            char cls[64] = {};
            GetClassNameA(window, cls, sizeof(cls));
            if (std::strcmp(cls, s->cls) == 0) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Selects the file list's items of those names, as clicks would; false
// until the list shows all of them.
bool SelectInList(HWND dialog, const std::vector<std::string>& names) {
    // Works in two passes: it first finds the index of each name and selects only when all were
    // found, so a list that is still filling is left untouched for the next try.
    HWND list = FindChildOfClass(dialog, WC_LISTVIEWA);
    if (!list) return false;
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    std::vector<int> found;
    for (const std::string& name : names) {
        for (int i = 0; i < count; ++i) {
            char text[MAX_PATH] = {};
            // Zeroing the item also sets iSubItem to 0, the column that holds the name.
            LVITEMA item = {};
            item.pszText = text;
            item.cchTextMax = sizeof(text);
            // The message carries a pointer to a local buffer, which works because the dialog
            // lives in this process.
            SendMessageA(list, LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
            // The list may hide known extensions.
            const size_t length = std::strlen(text);
            // The shown text must be the whole name or the part before a dot: "red" matches
            // "red.bmp", but "re" does not, since a 'd' follows. A text longer than the name
            // already fails the comparison, so name[length] is not read beyond the end.
            if (length > 0 && _strnicmp(text, name.c_str(), length) == 0 &&
                (name.size() == length || name[length] == '.')) {
                found.push_back(i);
                break;
            }
        }
    }
    if (found.size() != names.size()) return false;
    for (int i : found) {
        LVITEMA state = {};
        // The mask limits the change to these two bits. Selecting one item this way does not clear
        // the others, so the selection adds up, while the focus ends on the last item.
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(list, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&state));
    }
    return true;
}

// The names of a text of quoted names, in order.
std::vector<std::string> QuotedNames(const std::string& text) {
    // Walks from quote to quote. In "a.bmp" "b.gif" the first pair is at 0 and 6, giving five
    // characters from 1, and the search goes on at 7. A text without quotes gives an empty list,
    // which is how a single name may appear.
    std::vector<std::string> names;
    size_t at = 0;
    while ((at = text.find('"', at)) != std::string::npos) {
        const size_t close = text.find('"', at + 1);
        // An opening quote without a partner ends the walk, and what follows it is dropped.
        if (close == std::string::npos) break;
        names.push_back(text.substr(at + 1, close - at - 1));
        at = close + 1;
    }
    return names;
}

OpenRequest Request(const std::string& folder, const char* title) {
    OpenRequest request;
    request.title = title;
    request.multipleSelection = true;
    // With sequences offered there are three filters, so the last one has index 2 in the type box.
    request.offerSequences = true;
    request.startFolder = folder;
    return request;
}

TEST(OpenDialog, SeveralTypedNamesComeBackLastFirst) {
    const std::string folder = ScratchFolder();
    for (const char* name : {"one.bmp", "two.bmp", "three.bmp"}) WriteSolidBmp(folder, name, 8, 8, 0x336699);
    OpenRequest request = Request(folder, "Pick three");
    // The driver has to exist before OpenImageDialog is called: that call returns only when the
    // dialog has closed, and the steps run inside it.
    gui::DialogSteps driver(request.title.c_str(),
                            {[](HWND d) { return TypeNames(d, "\"one.bmp\" \"two.bmp\" \"three.bmp\""); },
                             [](HWND d) {
                                 // The last filter, so the index comes back counted from 0.
                                 HWND types = GetDlgItem(d, cmb1);
                                 // CB_SETCURSEL changes the box without notifying its parent, so
                                 // the dialog learns of the pick only through the messages sent
                                 // below.
                                 SendMessageA(types, CB_SETCURSEL, 2, 0);
                                 // What a user's pick sends: the change, then its end.
                                 for (WORD code : {CBN_SELCHANGE, CBN_SELENDOK}) {
                                     SendMessageA(d, WM_COMMAND, MAKEWPARAM(cmb1, code),
                                                  reinterpret_cast<LPARAM>(types));
                                 }
                                 // The next step types the names again, so the result does not
                                 // depend on what the filter change leaves in the name field.
                                 return true;
                             },
                             [](HWND d) { return TypeNames(d, "\"one.bmp\" \"two.bmp\" \"three.bmp\""); },
                             [](HWND d) { return gui::PostButtonClick(d, IDOK); }});
    ASSERT_TRUE(OpenImageDialog(request));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(request.result, (std::vector<std::string>{folder + "\\three.bmp", folder + "\\two.bmp",
                                                        folder + "\\one.bmp"}));
    // The combo box counts from 0 but nFilterIndex in OPENFILENAME counts from 1, so a pick of 2
    // must come back as 2 and not as 3.
    EXPECT_EQ(request.filterIndex, 2);
    // The remembered folder ends in a backslash, unlike the start folder that was passed in.
    EXPECT_EQ(std::string(OpenDialogLastFolder()), folder + "\\");
}

TEST(OpenDialog, ThreeSelectedInTheListComeBackReversedAndTheFirstIsPreviewed) {
    const std::string folder = ScratchFolder();
    // pN.bmp is N pixels wide, so the width label tells which one is previewed.
    const std::vector<std::string> files = {"p10.bmp", "p20.bmp", "p30.bmp"};
    for (int i = 0; i < 3; ++i) WriteSolidBmp(folder, files[i].c_str(), 10 * (i + 1), 10, 0x0000FF);
    OpenRequest request = Request(folder, "Pick from the list");
    std::vector<std::string> reported;
    std::string previewWidth;
    gui::DialogSteps driver(request.title.c_str(), {[&files](HWND d) { return SelectInList(d, files); },
                                                    [&](HWND d) {
                                                        // The dialog decides the order in which it lists
                                                        // selected names, so the test reads that order from
                                                        // the field instead of assuming it. Each new try
                                                        // overwrites what the last one read.
                                                        reported = QuotedNames(FileNameText(d));
                                                        // Fewer than three names means the selection has not
                                                        // fully reached the name field yet. From "p20.bmp"
                                                        // the substr below takes "20", the width to expect.
                                                        if (reported.size() != 3) return false;
                                                        // The preview follows the first name the dialog lists.
                                                        const std::string expected = reported[0].substr(1, 2);
                                                        previewWidth =
                                                            gui::WindowText(GetDlgItem(Panel(d), IDC_PREVIEW_WIDTH));
                                                        // False until the label shows the right width, which
                                                        // gives the preview time to catch up.
                                                        return previewWidth == expected;
                                                    },
                                                    [](HWND d) { return gui::PostButtonClick(d, IDOK); }});
    ASSERT_TRUE(OpenImageDialog(request));
    ASSERT_TRUE(driver.Finished());
    ASSERT_EQ(reported.size(), 3u);
    // Compared with the order the field showed, not with the order in which the files were
    // selected.
    EXPECT_EQ(request.result, (std::vector<std::string>{folder + "\\" + reported[2], folder + "\\" + reported[1],
                                                        folder + "\\" + reported[0]}));
}

TEST(OpenDialog, CancelReturnsNothingAndKeepsTheBoxState) {
    const std::string folder = ScratchFolder();
    OpenRequest request = Request(folder, "Cancel me");
    // Starts ticked, so the single click below must leave it off.
    request.showPreview = true;
    gui::DialogSteps driver(request.title.c_str(), {[](HWND d) {
                                                        HWND panel = Panel(d);
                                                        // Without the panel there is no box to click, so the
                                                        // step waits for it.
                                                        if (!panel) return false;
                                                        // Sent and not posted, so the click has been handled
                                                        // before the next step cancels.
                                                        SendMessageA(GetDlgItem(panel, IDC_PREVIEW_BOX), BM_CLICK, 0,
                                                                     0);
                                                        return true;
                                                    },
                                                    [](HWND d) { return gui::PostButtonClick(d, IDCANCEL); }});
    EXPECT_FALSE(OpenImageDialog(request));
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(request.result.empty());
    // The box's new state is handed back even though the dialog was cancelled and no names are.
    EXPECT_FALSE(request.showPreview);
}

// A stand-in for the system call that refuses the first name, as the system
// does with a malformed one, then shows the real dialog.
std::vector<std::string> gNamesOffered;
bool RefuseFirstName(OPENFILENAMEA* ofn, DWORD* error) {
    // Copied into a string at each call, so a later change of the buffer does not alter what was
    // recorded.
    gNamesOffered.push_back(ofn->lpstrFile);
    // The list doubles as the call counter: size 1 means the first call, so it must be empty when
    // a test starts.
    if (gNamesOffered.size() == 1) {
        *error = FNERR_INVALIDFILENAME;
        return false;
    }
    // From the second call on the real dialog runs. When it returns false, CommDlgExtendedError
    // gives 0 for a cancel and a code for a failure.
    if (GetOpenFileNameA(ofn)) return true;
    *error = CommDlgExtendedError();
    return false;
}

TEST(OpenDialog, RefusedInitialNameOpensAgainWithoutIt) {
    const std::string folder = ScratchFolder();
    const std::string file = WriteSolidBmp(folder, "again.bmp", 8, 8, 0x00FF00);
    OpenRequest request = Request(folder, "Second try");
    // A quote is not allowed in a Windows file name, so this is a name the system could really
    // refuse.
    request.initialFile = folder + "\\bad\"name.bmp";
    gNamesOffered.clear();
    SetOpenFileCall(RefuseFirstName);
    // Starts as a text that differs from the expected empty one, so the check below fails if the
    // step never read the field.
    std::string shownName = "unread";
    gui::DialogSteps driver(request.title.c_str(), {[&shownName](HWND d) {
                                                        shownName = FileNameText(d);
                                                        return TypeNames(d, "again.bmp");
                                                    },
                                                    [](HWND d) { return gui::PostButtonClick(d, IDOK); }});
    const bool chosen = OpenImageDialog(request);
    // Reset before the first ASSERT: a failing ASSERT leaves the test at once and would keep the
    // replacement in place for the tests after it.
    SetOpenFileCall(nullptr);
    ASSERT_TRUE(chosen);
    ASSERT_EQ(gNamesOffered.size(), 2u);
    // Only the name part is offered, without the folder.
    EXPECT_EQ(gNamesOffered[0], "bad\"name.bmp");
    EXPECT_EQ(gNamesOffered[1], "");
    EXPECT_EQ(shownName, "");
    // The first call was refused before any window appeared, so the driver meets one dialog
    // although two calls were made.
    EXPECT_EQ(driver.DialogsSeen(), 1);
    EXPECT_EQ(request.result, std::vector<std::string>{file});
}

// The colour the view painted at its centre. Read from the window's own
// surface, not the screen: tests running side by side overlap on screen.
COLORREF ViewCentreColour(HWND view) {
    // RDW_UPDATENOW makes the view paint before the call returns, so the pixel read below is
    // fresh.
    RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT r;
    GetClientRect(view, &r);
    HDC dc = GetDC(view);
    // For a 64 by 48 view this is the pixel at 32, 24.
    const COLORREF colour = GetPixel(dc, r.right / 2, r.bottom / 2);
    ReleaseDC(view, dc);
    return colour;
}

TEST(OpenDialog, SelectedPictureIsPreviewedAndTheBoxHidesIt) {
    const std::string folder = ScratchFolder();
    WriteSolidBmp(folder, "red.bmp", 64, 48, 0xFF0000);
    OpenRequest request = Request(folder, "Preview");
    request.showPreview = true;
    std::string width, height;
    // CLR_INVALID has all bits set, so a colour that was never read shows 255 for green and fails
    // the check for 0.
    COLORREF centre = CLR_INVALID;
    SIZE viewSize = {0, 0};
    bool hiddenAfterClick = false;
    // The screen is taken before the dialog opens: waiting for it inside a
    // step would run out the dialog's deadline.
    gui::ScreenLock screen;
    gui::DialogSteps driver(request.title.c_str(),
                            {[](HWND d) { return SelectInList(d, {"red.bmp"}); },
                             [&](HWND d) {
                                 HWND panel = Panel(d);
                                 HWND view = FindChildOfClass(panel, "ImageViewWndClass");
                                 // The view may not exist or be shown yet right after the
                                 // selection; false makes the step wait for it.
                                 if (!view || !IsWindowVisible(view)) return false;
                                 width = gui::WindowText(GetDlgItem(panel, IDC_PREVIEW_WIDTH));
                                 height = gui::WindowText(GetDlgItem(panel, IDC_PREVIEW_HEIGHT));
                                 RECT r;
                                 GetClientRect(view, &r);
                                 // A client rectangle starts at 0, 0, so right and bottom are the
                                 // width and height.
                                 viewSize = {r.right, r.bottom};
                                 gui::SaveScreenshot(d, gui::ScreenshotPath("open_dialog_preview.bmp"));
                                 centre = ViewCentreColour(view);
                                 return true;
                             },
                             [&](HWND d) {
                                 HWND panel = Panel(d);
                                 SendMessageA(GetDlgItem(panel, IDC_PREVIEW_BOX), BM_CLICK, 0, 0);
                                 // The click was sent, so the box has already reacted and the
                                 // frame's visibility can be read at once.
                                 hiddenAfterClick = !IsWindowVisible(GetDlgItem(panel, IDC_PREVIEW_FRAME));
                                 return true;
                             },
                             [](HWND d) { return gui::PostButtonClick(d, IDOK); }});
    ASSERT_TRUE(OpenImageDialog(request));
    ASSERT_TRUE(driver.Finished());
    EXPECT_EQ(width, "64");
    EXPECT_EQ(height, "48");
    // A 64 by 48 picture is shown at its own size, not enlarged to fill the frame.
    EXPECT_EQ(viewSize.cx, 64);
    EXPECT_EQ(viewSize.cy, 48);
    // The fixture takes 0xRRGGBB while a COLORREF keeps red in its lowest byte. The macros pick
    // each channel by name, so the two orders cannot be mixed up.
    EXPECT_EQ(GetRValue(centre), 255);
    EXPECT_EQ(GetGValue(centre), 0);
    EXPECT_EQ(GetBValue(centre), 0);
    EXPECT_TRUE(hiddenAfterClick);
    EXPECT_FALSE(request.showPreview);
    EXPECT_EQ(request.result, std::vector<std::string>{folder + "\\red.bmp"});
}

TEST(OpenDialog, PreviewFollowsTheFolderShownAfterNavigating) {
    const std::string folder = ScratchFolder();
    const std::string sub = folder + "\\sub";
    CreateDirectoryA(sub.c_str(), nullptr);
    // The file lies only in the subfolder, so the list can show it only after the dialog has moved
    // there.
    WriteSolidBmp(sub, "inner.bmp", 24, 12, 0x00FF00);
    OpenRequest request = Request(folder, "Navigate");
    std::string width;
    // OK on a typed folder name opens that folder and keeps the dialog up. The selecting step then
    // waits until the new list shows the file.
    gui::DialogSteps driver(request.title.c_str(), {[](HWND d) { return TypeNames(d, "sub"); },
                                                    [](HWND d) { return gui::PostButtonClick(d, IDOK); },
                                                    [](HWND d) { return SelectInList(d, {"inner.bmp"}); },
                                                    [&width](HWND d) {
                                                        width =
                                                            gui::WindowText(GetDlgItem(Panel(d), IDC_PREVIEW_WIDTH));
                                                        // Waiting for the width 24 proves that the name was
                                                        // looked up in the folder now shown, not in the
                                                        // start folder.
                                                        return width == "24";
                                                    },
                                                    [](HWND d) { return gui::PostButtonClick(d, IDOK); }});
    ASSERT_TRUE(OpenImageDialog(request));
    ASSERT_TRUE(driver.Finished());
    EXPECT_EQ(request.result, std::vector<std::string>{sub + "\\inner.bmp"});
    // The folder remembered is the one the file was picked from.
    EXPECT_EQ(std::string(OpenDialogLastFolder()), sub + "\\");
}

TEST(OpenDialog, LargePictureIsDecodedToTheFrameInTheBackground) {
    const std::string folder = ScratchFolder();
    const std::string path = folder + "\\large.bmp";
    // 1600 by 1200 is a ratio of 4 to 3, which the last check of this test relies on.
    ASSERT_TRUE(WriteLargeBmp24(path, 1600, 1200));
    OpenRequest request = Request(folder, "Large");
    std::string width;
    SIZE frame = {0, 0};
    SIZE decoded = {0, 0};
    gui::ScreenLock screen;  // taken before the dialog's deadline runs
    gui::DialogSteps driver(request.title.c_str(), {[&frame](HWND d) {
                                                        // The frame as the template made it, before a picture resizes
                                                        // it.
                                                        RECT r;
                                                        GetClientRect(GetDlgItem(Panel(d), IDC_PREVIEW_FRAME), &r);
                                                        // Measured before SelectInList in the same step. If
                                                        // the list is not ready the step runs again, but
                                                        // nothing has been selected by then, so the measure
                                                        // still holds.
                                                        frame = {r.right, r.bottom};
                                                        return SelectInList(d, {"large.bmp"});
                                                    },
                                                    [&](HWND d) {
                                                        HWND panel = Panel(d);
                                                        HWND view = FindChildOfClass(panel, "ImageViewWndClass");
                                                        if (!view || !IsWindowVisible(view)) return false;
                                                        width = gui::WindowText(GetDlgItem(panel, IDC_PREVIEW_WIDTH));
                                                        return true;
                                                    },
                                                    [&](HWND d) {
                                                        // Decoding goes on while the dialog answers messages.
                                                        HWND panel = Panel(d);
                                                        HWND view = FindChildOfClass(panel, "ImageViewWndClass");
                                                        RECT r;
                                                        GetClientRect(view, &r);
                                                        // The view's size stands for the size of the reduced
                                                        // picture.
                                                        decoded = {r.right, r.bottom};
                                                        return true;
                                                    },
                                                    [](HWND d) {
                                                        gui::SaveScreenshot(
                                                            d, gui::ScreenshotPath("open_dialog_large.bmp"));
                                                        return gui::PostButtonClick(d, IDCANCEL);
                                                    }});
    // The last step cancels, since only the preview matters here; false is the expected outcome.
    EXPECT_FALSE(OpenImageDialog(request));
    ASSERT_TRUE(driver.Finished());
    // The label gives the size of the picture itself, not the reduced size on show.
    EXPECT_EQ(width, "1600");
    // Fitted into the frame with the picture's proportions, touching one side.
    ASSERT_GT(decoded.cx, 0);
    // An empty view would pass both of these limits and the ratio check, which is why the width is
    // first required to be above 0.
    EXPECT_LE(decoded.cx, frame.cx);
    EXPECT_LE(decoded.cy, frame.cy);
    EXPECT_TRUE(decoded.cx == frame.cx || decoded.cy == frame.cy);
    // At 4 to 3, three times the width equals four times the height: 100 by 75 gives 300 and 300.
    // The tolerance of 8 lets rounding move the height by two pixels, as 100 by 73 gives 300 and
    // 292.
    EXPECT_NEAR(decoded.cx * 3, decoded.cy * 4, 8);
}

}  // namespace
