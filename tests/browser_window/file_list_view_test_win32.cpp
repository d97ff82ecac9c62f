// The file list in a small frame of the test's own, driven by real input:
// view styles in screenshots, thumbnail cells, highlights, sorting by the
// header, renaming by label editing, deleting, new folders, viewing and the
// context menus.
#include "tests/browser_window/list_host_win32.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "browser/column_text.h"
#include "browser/file_item.h"
#include "browser/item_order.h"
#include "resources/resource.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/win32/harness/dialog_steps.h"
#include "tests/win32/harness/gui_harness.h"
#include "tests/win32/harness/shell_files.h"
#include "tests/win32/harness/user_input.h"

namespace {

// These are in 0xRRGGBB order, as WriteBmp takes them. A COLORREF has red in its low byte, so a
// screenshot of the red picture is searched for RGB(255, 0, 0), not for this constant.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

std::string Text(UINT id) { return gui::Utf8(gui::LoadResourceString(id)); }

// The bounding box of the screenshot's pixels near a colour.
RECT BoxOf(const gui::Screenshot& shot, COLORREF colour) {
    // The box starts inside out so that the first matching pixel sets all four sides. Right and
    // bottom lie one past the last match, which makes right - left the width. When nothing matches
    // the box stays inside out and its width is negative.
    RECT box{shot.width, shot.height, -1, -1};
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const COLORREF c = shot.At(x, y);
            // Each channel may differ by up to 39, so RGB(220, 30, 30) still counts as red. The
            // channel values are widened to int before the subtraction, so a negative difference
            // is handled by abs.
            if (std::abs(GetRValue(c) - GetRValue(colour)) < 40 && std::abs(GetGValue(c) - GetGValue(colour)) < 40 &&
                std::abs(GetBValue(c) - GetBValue(colour)) < 40) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
    return box;
}

// Unlike BoxOf this wants the exact colour. It suits flat fills such as a label's background,
// where the few pixels of the text do not matter because callers ask for a minimum count or for
// none.
int CountColour(const gui::Screenshot& shot, const RECT& area, COLORREF colour) {
    int count = 0;
    // The area is cut to the picture first, since a row's rectangle may reach past the captured
    // frame and At would then be asked for pixels that are not there.
    for (int y = std::max<LONG>(0, area.top); y < std::min<LONG>(shot.height, area.bottom); ++y)
        for (int x = std::max<LONG>(0, area.left); x < std::min<LONG>(shot.width, area.right); ++x)
            if (shot.At(x, y) == colour) ++count;
    return count;
}

// A step that waits for the message box of that caption, keeps its text and
// presses Enter in it.
gui::DialogSteps::Step AnswerBox(const std::string& caption, std::string* text) {
    // The step returns false while there is nothing to answer yet and true once it has acted. It
    // keeps the caller's pointer, so the string must outlive the steps.
    return [caption, text] {
        HWND box = gui::FindDialog(caption.c_str());
        if (!box || !gui::ToFront(box)) return false;
        *text = gui::MessageText(box);
        // The text has to be read before this key, because Enter closes the box and its text goes
        // with it.
        gui::PressKey(VK_RETURN);
        return true;
    };
}

// The Shift key pressed or released.
void ShiftKey(bool down) {
    // A press must be paired with a release, or Shift stays down for whatever is typed or clicked
    // next. The thread sees the new state through GetKeyState only after it has taken the key
    // message, so callers that depend on it let messages run first.
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = VK_SHIFT;
    in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    gui::SendInputs({in});
}

// Where Wine's recycle bin keeps the files.
std::string TrashFiles() { return gui::TrashFolder() + "\\files\\"; }

// A right click at a screen point.
void RightClick(POINT at) {
    // Absolute mouse input counts from 0 to 65535 across the primary screen, whatever its size. On
    // a screen 1024 pixels wide, x = 512 becomes 512 * 65535 / 1023 = 32799.
    const int x = at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    const int y = at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    std::vector<INPUT> inputs(3);
    for (INPUT& in : inputs) {
        in.type = INPUT_MOUSE;
        in.mi.dx = x;
        in.mi.dy = y;
    }
    // Only the first event moves the pointer; the press and the release then act where it stands.
    // The order of the three is what makes them a click at that point.
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_RIGHTUP | MOUSEEVENTF_ABSOLUTE;
    gui::SendInputs(inputs);
}

// The texts (and check marks) of the popup menu shown now, empty when none.
std::vector<std::string> OpenMenuTexts() {
    // "#32768" is the window class of popup menus, and MN_GETHMENU asks such a window for its
    // menu. An empty result means no menu is up yet, which the steps use as their sign to wait.
    HWND popup = FindWindowA("#32768", nullptr);
    if (!popup || !IsWindowVisible(popup)) return {};
    HMENU menu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
    std::vector<std::string> texts;
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        char text[128] = "";
        GetMenuStringA(menu, i, text, sizeof(text), MF_BYPOSITION);
        const UINT state = GetMenuState(menu, i, MF_BYPOSITION);
        // A separator has no text and is given as "-", so tests can look for separators at the
        // ends or side by side. Entries keep their menu positions, so callers may index the
        // result.
        std::string entry = (state & MF_SEPARATOR) ? "-" : text;
        if (state & MF_CHECKED) entry += " [x]";
        texts.push_back(entry);
    }
    return texts;
}

// The column index of the description column among the present ones.
int SubItemOfDescription(const Options& options) {
    // Subitems are numbered over the columns present, so the number of shown columns that come
    // before the description is its index. With ids 0, 2 and 3 shown the result is 3; showing or
    // hiding a column changes it, so it is worked out at the time of use.
    int index = 0;
    for (int id = 0; id < 5; ++id)
        if (options.ShowColumns[id]) ++index;
    return index;
}

class FileListViewTest : public testing::Test {
protected:
    // These are starting values only. A test changes the options it needs and writes its files
    // before it calls Start, which lists the folder and lets the worker run with them.
    void SetUp() override {
        CoInitialize(nullptr);
        // With the question off, a delete command finishes within SendCommand and its result can
        // be checked on the next line. ConfirmDeleteAsksUnlessCtrlIsHeld turns it on again.
        host_.options.ConfirmDelete = 0;
        host_.options.ReadImgHdrs = 1;
        host_.options.ShowColumns[2] = 1;  // type
        host_.options.HiliteImageFiles = 2;
        host_.options.AutoPreview = 0;
    }
    void TearDown() override {
        // The worker is released while COM is still initialised on this thread; the rest of the
        // host goes later, with the fixture's members.
        host_.worker.reset();
        CoUninitialize();
    }

    // The order matters: the window must exist before a folder can be listed in it, and the worker
    // has work only after the listing. A failed ASSERT here leaves only this helper, so the test
    // goes on and fails at its own checks.
    void Start() {
        ASSERT_TRUE(host_.Open());
        ASSERT_TRUE(host_.ChangeFolder(folder_.Path(), false));
        ASSERT_TRUE(host_.RunWorker());
    }
    HWND List() const { return host_.view->Handle(); }
    // count one-byte files named by format from number 0.
    void WriteNumbered(const char* format, int count) {
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof(name), format, i);
            ASSERT_TRUE(folder_.Write(name, {'x'}));
        }
    }
    // Row -1 addresses every row, so the old selection is gone before the new one is made and the
    // row ends as the only one selected. Keyboard focus goes to the list as well, because real key
    // presses go to the focused window.
    void Focus(int row) {
        ListView_SetItemState(List(), -1, 0, LVIS_SELECTED);
        host_.view->SelectRow(row);
        SetFocus(List());
    }
    // The result is false when the time runs out before the last step has succeeded, for instance
    // when an expected dialog never opens.
    bool RunSteps(gui::DialogSteps& steps, DWORD timeoutMs = 20000) {
        return host_.RunUntil([&] { return steps.Finished(); }, timeoutMs);
    }
    // The saved pictures are for looking at; no test compares them. Checks on pixels use a picture
    // captured in memory.
    std::string Shot(const char* name) {
        const std::string path = gui::ScreenshotPath(std::string("file_list_") + name + ".bmp");
        gui::SaveScreenshot(host_.Frame(), path);
        return path;
    }

    // Members are destroyed in reverse order: the window goes first, then the folder it showed,
    // and the screen lock is held until both are gone.
    gui::ScreenLock screen_;
    TestFolder folder_;
    ListHost host_;
};

TEST_F(FileListViewTest, EveryViewStyleShowsTheFolderAndThumbnailsAreFittedNeverEnlarged) {
    ASSERT_TRUE(folder_.WriteBmp("red.bmp", 640, 480, kRed));
    ASSERT_TRUE(folder_.WriteBmp("blue.bmp", 50, 40, kBlue));
    ASSERT_TRUE(folder_.Write("note.txt", {'h', 'i'}));
    ASSERT_TRUE(CreateDirectoryA(folder_.In("sub").c_str(), nullptr));
    // The cell size decides the sizes checked at the end: the large picture must shrink to fit 96
    // x 96 and the small one must not grow.
    host_.options.ThumbSize[0] = host_.options.ThumbSize[1] = 96;
    host_.options.LVStyle = 3;
    Start();
    EXPECT_EQ(host_.RowNames(), (std::vector<std::string>{"..", "sub", "blue.bmp", "note.txt", "red.bmp"}));

    // Details: texts from the model, identified images highlighted per kind.
    char text[64] = "";
    ListView_GetItemText(List(), host_.RowOf("red.bmp"), 1, text, sizeof(text));
    // The size column counts bytes: 640 * 480 pixels of 3 bytes are 921,600, and the bitmap's
    // headers add 54.
    EXPECT_STREQ(text, "921,654");
    gui::Screenshot details;
    ASSERT_TRUE(gui::CaptureWindow(host_.Frame(), &details));
    Shot("details");
    RECT frame;
    GetWindowRect(host_.Frame(), &frame);
    auto rowArea = [&](const std::string& name) {
        // Row rectangles are in screen coordinates while the captured picture starts at the
        // frame's top left corner, so the frame's position is taken off. The frame rectangle is
        // read once and serves the later pictures too, as the frame does not move.
        RECT r = host_.RowScreenRect(host_.RowOf(name), LVIR_LABEL);
        OffsetRect(&r, -frame.left, -frame.top);
        return r;
    };
    // This is the colour for kind 2 in the mode that colours per kind, which SetUp chose. The text
    // file is not identified as an image and so must show none of it.
    const COLORREF bmpColour = RGB(230, 230, 255);
    EXPECT_GT(CountColour(details, rowArea("red.bmp"), bmpColour), 50);
    EXPECT_GT(CountColour(details, rowArea("blue.bmp"), bmpColour), 50);
    EXPECT_EQ(CountColour(details, rowArea("note.txt"), bmpColour), 0);

    const struct {
        int command;
        int style;
        DWORD listStyle;
        const char* name;
    } views[] = {{IDM_BROWSER_LARGE_ICONS, 0, LVS_ICON, "large_icons"},
                 {IDM_BROWSER_SMALL_ICONS, 1, LVS_SMALLICON, "small_icons"},
                 {IDM_BROWSER_LIST, 2, LVS_LIST, "list"},
                 {IDM_BROWSER_THUMBNAILS, 4, LVS_ICON, "thumbnails"}};
    // Large icons and thumbnails both use LVS_ICON, so the control's style alone cannot tell them
    // apart. The option value and the checked command are compared as well.
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        gui::SendCommand(host_.Frame(), static_cast<WORD>(v.command));
        ASSERT_TRUE(host_.RunWorker());
        EXPECT_EQ(host_.options.LVStyle, v.style);
        EXPECT_EQ(GetWindowLongA(List(), GWL_STYLE) & LVS_TYPEMASK, static_cast<LONG>(v.listStyle));
        EXPECT_TRUE(host_.view->CommandChecked(v.command));
        RECT first{}, client{}, overlap{};
        // A details row spans all its columns. A first cell that is on screen and narrower than
        // 200 pixels shows that the control measured and placed the rows anew for the new style.
        ListView_GetItemRect(List(), 0, &first, LVIR_BOUNDS);
        GetClientRect(List(), &client);
        EXPECT_TRUE(IntersectRect(&overlap, &first, &client)) << "the first row is on screen";
        EXPECT_LT(first.right - first.left, 200) << "a row of its own size";
        // Without ShowFileThumbs the thumbnail view shows images only.
        EXPECT_EQ(host_.RowNames().size(), v.style == 4 ? 4u : 5u);
        Shot(v.name);
    }

    // Thumbnails: 640 x 480 drawn 96 x 72 centred in its cell, 50 x 40 at its own size.
    ASSERT_TRUE(host_.view->OwnerDrawnThumbnails());
    gui::Screenshot thumbs;
    ASSERT_TRUE(gui::CaptureWindow(host_.Frame(), &thumbs));
    // Pure red and pure blue are the colours of the two pictures, so each box is the area one
    // picture covers. 640 x 480 is scaled by 96 / 640 = 0.15 to 96 x 72, and 50 x 40 already fits.
    const RECT red = BoxOf(thumbs, RGB(255, 0, 0));
    const RECT blue = BoxOf(thumbs, RGB(0, 0, 255));
    EXPECT_EQ(red.right - red.left, 96);
    EXPECT_EQ(red.bottom - red.top, 72);
    EXPECT_EQ(blue.right - blue.left, 50);
    EXPECT_EQ(blue.bottom - blue.top, 40);
    RECT redIcon = host_.RowScreenRect(host_.RowOf("red.bmp"), LVIR_ICON);
    OffsetRect(&redIcon, -frame.left, -frame.top);
    // The centres may differ by one pixel, because halving an odd sum drops the remainder.
    EXPECT_NEAR((red.left + red.right) / 2, (redIcon.left + redIcon.right) / 2, 1);
    EXPECT_NEAR((red.top + red.bottom) / 2, (redIcon.top + redIcon.bottom) / 2, 1);
}

TEST_F(FileListViewTest, OwnIconsShowTypesAndIdentifiedFormatsOnly) {
    ASSERT_TRUE(folder_.WriteBmp("probed.bmp", 8, 8, kRed));
    ASSERT_TRUE(folder_.Write("fake.gif", {'n', 'o'}));
    ASSERT_TRUE(folder_.Write("plain.txt", {'p'}));
    ASSERT_TRUE(CreateDirectoryA(folder_.In("sub").c_str(), nullptr));
    host_.options.UseSysIcons = 0;
    host_.options.LVStyle = 1;
    Start();
    // Asks the control for the row's image index, so the answer is what would be drawn. The row is
    // looked up on each call and the lambda stays usable after the folder is listed again.
    auto imageOf = [&](const std::string& name) {
        LVITEMA item{};
        item.mask = LVIF_IMAGE;
        item.iItem = host_.RowOf(name);
        ListView_GetItem(List(), &item);
        return item.iImage;
    };
    // In the own image list 0 is a plain file, 1 a folder and 2 the parent entry, and formats
    // start at 4. A bitmap is kind 2 and gets 6, while a file that only has a picture's extension
    // falls back to 0 once its contents have been read.
    EXPECT_EQ(imageOf(".."), 2);
    EXPECT_EQ(imageOf("sub"), 1);
    EXPECT_EQ(imageOf("plain.txt"), 0);
    EXPECT_EQ(imageOf("probed.bmp"), 4 + 2);  // the BMP format icon
    EXPECT_EQ(imageOf("fake.gif"), 0);        // probed: not an image
    EXPECT_EQ(ImageList_GetImageCount(ListView_GetImageList(List(), LVSIL_SMALL)), 18);
    Shot("own_icons");

    // Not probed (headers never read here): the plain-file icon, no highlight.
    host_.options.ReadImgHdrs = 0;
    // Listing the same folder again makes the changed option take effect on new rows; the rows
    // already there had their headers read.
    ASSERT_TRUE(host_.ChangeFolder(folder_.Path(), false));
    ASSERT_TRUE(host_.RunWorker());
    EXPECT_EQ(imageOf("fake.gif"), 0);
}

TEST_F(FileListViewTest, ColumnsInfoTipsSelectAllAndDescribe) {
    ASSERT_TRUE(folder_.WriteBmp("pic.bmp", 64, 48, kRed));
    ASSERT_TRUE(folder_.Write("doc.txt", std::vector<uint8_t>(1234, 'd')));
    ASSERT_TRUE(CreateDirectoryA(folder_.In("sub").c_str(), nullptr));
    host_.options.LVStyle = 3;
    Start();
    HWND header = ListView_GetHeader(List());
    const int columns = Header_GetItemCount(header);
    // One column is added and another taken away, so the second count equals the first although
    // the columns differ. That is why the option of the size column is checked too.
    gui::SendCommand(host_.Frame(), IDM_BROWSER_COLUMN_DATE);
    EXPECT_EQ(Header_GetItemCount(header), columns + 1);
    EXPECT_TRUE(host_.view->CommandChecked(IDM_BROWSER_COLUMN_DATE));
    gui::SendCommand(host_.Frame(), IDM_BROWSER_COLUMN_SIZE);
    EXPECT_EQ(Header_GetItemCount(header), columns);
    EXPECT_EQ(host_.options.ShowColumns[1], 0);
    gui::SendCommand(host_.Frame(), IDM_BROWSER_FIT_COLUMNS);
    const int nameWidth = ListView_GetColumnWidth(List(), 0);
    // The lower bound includes two small icon widths: with icons of 16 pixels it is 12 + 30 + 32 =
    // 74. The upper bound shows that the column was fitted to these short names.
    EXPECT_GE(nameWidth, 12 + 30 + 2 * GetSystemMetrics(SM_CXSMICON));
    EXPECT_LT(nameWidth, 150);

    // Info tips: the label, the image in parentheses and the size in bytes.
    auto tip = [&](const std::string& name) {
        char text[256] = "";
        // Sends the frame the same notification the control would send, so no hovering is needed.
        // The reply is written into the local buffer, which starts empty; a request nobody answers
        // therefore reads as "".
        NMLVGETINFOTIPA request{};
        request.hdr.hwndFrom = List();
        request.hdr.idFrom = kFileListId;
        request.hdr.code = LVN_GETINFOTIPA;
        request.pszText = text;
        request.cchTextMax = sizeof(text);
        request.iItem = host_.RowOf(name);
        SendMessageA(host_.Frame(), WM_NOTIFY, kFileListId, reinterpret_cast<LPARAM>(&request));
        return std::string(text);
    };
    // The size follows from the picture: 64 * 48 * 3 = 9,216 bytes of pixels and 54 of headers.
    // The folder has no size, so its tip is the name alone.
    EXPECT_EQ(tip("pic.bmp"), "pic.bmp (64x48x16M bmp) - 9,270 bytes");
    EXPECT_EQ(tip("doc.txt"), "doc.txt - 1,234 bytes");
    EXPECT_EQ(tip("sub"), "sub");

    // Select all takes the plain files only.
    gui::SendCommand(host_.Frame(), IDM_BROWSER_SELECT_ALL);
    std::vector<std::string> selected;
    for (FileItem* item : host_.view->SelectedItems()) selected.push_back(item->name);
    EXPECT_EQ(selected, (std::vector<std::string>{"doc.txt", "pic.bmp"}));

    // Describe both with the text for all: the description file holds it.
    const std::string caption = "\xE5\x86\x85\xE5\xAE\xB9\xE5\x8F\x99\xE8\xBF\xB0";
    // The steps are set up before the command is sent, because a modal dialog keeps the command
    // from returning until it has been answered. Enter is a step of its own, so the text and the
    // check box are complete before the dialog closes.
    gui::DialogSteps steps({[&] {
                            HWND d = gui::FindDialog(caption.c_str());
                            if (!d || !gui::ToFront(d)) return false;
                            SetFocus(GetDlgItem(d, IDC_DESCRIBE_TEXT));
                            gui::TypeText(L"holiday");
                            CheckDlgButton(d, IDC_DESCRIBE_ALL, BST_CHECKED);
                            return true;
                        },
                        gui::PressIn(caption.c_str(), VK_RETURN)});
    gui::SendCommand(host_.Frame(), IDM_BROWSER_DESCRIBE);
    ASSERT_TRUE(RunSteps(steps));
    char text[64] = "";
    // The columns were changed above, so the description's index is computed from the current
    // options instead of being fixed.
    ListView_GetItemText(List(), host_.RowOf("doc.txt"), SubItemOfDescription(host_.options), text, sizeof(text));
    EXPECT_STREQ(text, "holiday");
    EXPECT_TRUE(folder_.Exists("descript.ion"));
}

TEST_F(FileListViewTest, ClickingHeadersSortsAndAgainReverses) {
    // The names and sizes are chosen so that order by name and order by size are exact opposites:
    // 3000, 200 and 10 bytes for a, b and c. A sort that did nothing would show.
    ASSERT_TRUE(folder_.Write("b_middle.txt", std::vector<uint8_t>(200, 'x')));
    ASSERT_TRUE(folder_.Write("a_large.txt", std::vector<uint8_t>(3000, 'x')));
    ASSERT_TRUE(folder_.Write("c_small.txt", std::vector<uint8_t>(10, 'x')));
    ASSERT_TRUE(CreateDirectoryA(folder_.In("folder").c_str(), nullptr));
    host_.options.LVStyle = 3;
    Start();
    EXPECT_EQ(host_.RowNames(),
              (std::vector<std::string>{"..", "folder", "a_large.txt", "b_middle.txt", "c_small.txt"}));

    HWND header = ListView_GetHeader(List());
    auto clickColumn = [&](int index) {
        RECT item;
        Header_GetItemRect(header, index, &item);
        ASSERT_TRUE(gui::ToFront(host_.Frame()));
        gui::ClickControl(header, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
        // A condition that is never true makes RunUntil a plain wait during which messages are
        // handled. It outlasts the double-click time, or the next click on the same header would
        // count as the second half of a double click.
        host_.RunUntil([] { return false; }, GetDoubleClickTime() + 200);
    };
    auto headerText = [&](int index) {
        // The last character of a header's text is its sort mark: "+" for ascending, "-" for
        // descending and a blank for a column not sorted by.
        char text[64] = "";
        LVCOLUMNA col{};
        col.mask = LVCF_TEXT;
        col.pszText = text;
        col.cchTextMax = sizeof(text);
        ListView_GetColumn(List(), index, &col);
        return std::string(text);
    };
    // The selection and the focus stay with their files in the new rows.
    Focus(host_.RowOf("a_large.txt"));
    ListView_SetItemState(List(), host_.RowOf("c_small.txt"), LVIS_SELECTED, LVIS_SELECTED);
    // Setting only the focused state moves the focus without selecting the row. Two files are
    // selected and a third has the focus, so a sort that mixed the two states up would be noticed.
    ListView_SetItemState(List(), host_.RowOf("b_middle.txt"), LVIS_FOCUSED, LVIS_FOCUSED);
    auto expectSelection = [&] {
        std::vector<std::string> selected;
        for (FileItem* item : host_.view->SelectedItems()) selected.push_back(item->name);
        // The selected items change their order with each sort, so the names are sorted before
        // they are compared.
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(selected, (std::vector<std::string>{"a_large.txt", "c_small.txt"}));
        for (const char* name : {"a_large.txt", "c_small.txt"})
            EXPECT_TRUE(ListView_GetItemState(List(), host_.RowOf(name), LVIS_SELECTED)) << name;
        ASSERT_NE(host_.view->FocusedItem(), nullptr);
        EXPECT_EQ(host_.view->FocusedItem()->name, "b_middle.txt");
    };
    clickColumn(1);  // size
    EXPECT_EQ(host_.options.SortMethod, 1);
    EXPECT_EQ(host_.options.SortReverse, 0);
    EXPECT_EQ(host_.RowNames(),
              (std::vector<std::string>{"..", "folder", "c_small.txt", "b_middle.txt", "a_large.txt"}));
    EXPECT_EQ(headerText(1).back(), '+');
    EXPECT_EQ(headerText(0).back(), ' ');
    expectSelection();
    clickColumn(1);  // the same column reverses; folders stay on top
    EXPECT_EQ(host_.options.SortReverse, 1);
    EXPECT_EQ(host_.RowNames(),
              (std::vector<std::string>{"..", "folder", "a_large.txt", "b_middle.txt", "c_small.txt"}));
    EXPECT_EQ(headerText(1).back(), '-');
    expectSelection();
    clickColumn(0);  // another column keeps the direction
    // Names in reverse give the same rows as sizes ascending, so the row order alone would not
    // prove that the column changed; the sort method does.
    EXPECT_EQ(host_.options.SortMethod, 0);
    EXPECT_EQ(host_.options.SortReverse, 1);
    EXPECT_EQ(host_.RowNames(),
              (std::vector<std::string>{"..", "folder", "c_small.txt", "b_middle.txt", "a_large.txt"}));
    expectSelection();
    Shot("sorted");
}

// Select all changes the selection whatever it was: the plain files
// alone, with Shift the folders too (never the parent's row).
TEST_F(FileListViewTest, SelectAllTakesTheFilesAndWithShiftTheFoldersToo) {
    ASSERT_TRUE(folder_.Write("one.txt", {'1'}));
    for (const char* sub : {"a", "b", "c"}) ASSERT_TRUE(CreateDirectoryA(folder_.In(sub).c_str(), nullptr));
    host_.options.LVStyle = 3;
    Start();
    ASSERT_EQ(host_.RowNames(), (std::vector<std::string>{"..", "a", "b", "c", "one.txt"}));
    // A folder is selected at the start, which the first call must replace and not merely add to.
    Focus(1);
    ASSERT_TRUE(gui::ToFront(host_.Frame()));
    auto selectAll = [&](bool shift) {
        if (shift) ShiftKey(true);
        // GetKeyState follows the messages this thread has taken, so the command is sent only
        // after the Shift press has come through. The same wait follows the release, so the next
        // call starts with the key up.
        host_.RunUntil([&] { return (GetKeyState(VK_SHIFT) < 0) == shift; }, 2000);
        gui::SendCommand(host_.Frame(), IDM_BROWSER_SELECT_ALL);
        if (shift) ShiftKey(false);
        host_.RunUntil([] { return GetKeyState(VK_SHIFT) >= 0; }, 2000);
        std::vector<std::string> names;
        for (FileItem* item : host_.view->SelectedItems()) names.push_back(item->name);
        return names;
    };
    EXPECT_EQ(selectAll(false), (std::vector<std::string>{"one.txt"}));
    EXPECT_EQ(selectAll(true), (std::vector<std::string>{"a", "b", "c", "one.txt"}));
    EXPECT_EQ(selectAll(false), (std::vector<std::string>{"one.txt"}));
    ASSERT_NE(host_.view->FocusedItem(), nullptr);
    EXPECT_EQ(host_.view->FocusedItem()->name, "one.txt");
}

// Letters typed into the list find the next row whose label starts with
// them (case ignored, round past the end); letters typed quickly one after
// another make one search.
TEST_F(FileListViewTest, TypedLettersFocusTheNextRowWhoseLabelStartsWithThem) {
    for (const char* name : {"apple.txt", "Apricot.txt", "avocado.txt", "banana.txt", "cherry.txt"})
        ASSERT_TRUE(folder_.Write(name, {'x'}));
    host_.options.LVStyle = 3;
    Start();
    ASSERT_EQ(host_.RowNames(), (std::vector<std::string>{"..", "apple.txt", "Apricot.txt", "avocado.txt",
                                                          "banana.txt", "cherry.txt"}));
    // Starting on the parent's row lets the first letter search downwards; "C" then ends on the
    // last row, which makes the following "A" wrap around.
    Focus(0);
    ASSERT_TRUE(gui::ToFront(host_.Frame()));
    const struct {
        const char* keys;
        const char* focused;
    } steps[] = {
        {"C", "cherry.txt"},
        {"A", "apple.txt"},     // round past the end
        {"A", "Apricot.txt"},   // the next one, case ignored
        {"AV", "avocado.txt"},  // one search of two letters
        {"Z", "avocado.txt"},   // nothing matches: the focus stays
        {"B", "banana.txt"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.keys);
        // Without this pause the "A" before "AV" would join it and the list would look for "aav".
        host_.RunUntil([] { return false; }, 700);  // a new search, not more of the last one
        // The virtual key codes of the letters equal their capital ASCII codes, so the strings in
        // the table must use capitals. The keys are pressed without Shift.
        for (const char* key = step.keys; *key; ++key) gui::PressKey(static_cast<WORD>(*key));
        host_.RunUntil([&] {
            const FileItem* focused = host_.view->FocusedItem();
            return focused && focused->name == step.focused;
        }, 3000);
        const FileItem* focused = host_.view->FocusedItem();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->name, step.focused);
        // The search must move the selection together with the focus and leave just that one row
        // selected.
        const std::vector<FileItem*> selected = host_.view->SelectedItems();
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(selected.front()->name, step.focused);
    }
}

// Selections the control makes itself over a range of rows (Shift with a
// key or a click) reach the frame's command states and status bar too.
TEST_F(FileListViewTest, RangeSelectionsByKeyAndClickAreToldToTheFrame) {
    WriteNumbered("r_%02d.txt", 40);
    host_.options.LVStyle = 3;
    Start();
    const int rows = ListView_GetItemCount(List());
    // The 40 files and the parent's entry make 41 rows.
    ASSERT_EQ(rows, 41);
    Focus(1);
    ASSERT_TRUE(gui::ToFront(host_.Frame()));
    host_.RunUntil([] { return false; }, 100);
    // The count is cleared after the messages of the first selection have run out, so what is
    // counted later comes from the range selection.
    host_.staleNotices = 0;
    gui::PressKey(VK_END, {VK_SHIFT});
    // From row 1 to the end are 40 rows: all but the parent's.
    host_.RunUntil([&] { return host_.view->SelectedItems().size() == static_cast<size_t>(rows - 1); }, 3000);
    EXPECT_EQ(host_.view->SelectedItems().size(), static_cast<size_t>(rows - 1));
    EXPECT_GT(host_.staleNotices, 0);

    // Home makes row 0 the single selected row and the start of the next range. Shift with a click
    // on row 3 then covers rows 0 to 3: the parent's entry and r_00 to r_02.
    gui::PressKey(VK_HOME);
    host_.RunUntil([&] { return host_.view->SelectedItems().size() == 1u; }, 3000);
    host_.staleNotices = 0;
    RECT third{};
    ASSERT_TRUE(ListView_GetItemRect(List(), 3, &third, LVIR_LABEL));
    ShiftKey(true);
    gui::Click(List(), POINT{(third.left + third.right) / 2, (third.top + third.bottom) / 2});
    ShiftKey(false);
    host_.RunUntil([&] { return host_.view->SelectedItems().size() == 4u; }, 3000);
    const std::vector<FileItem*> selected = host_.view->SelectedItems();
    ASSERT_EQ(selected.size(), 4u);
    EXPECT_EQ(selected.front()->name, "..");
    EXPECT_EQ(selected.back()->name, "r_02.txt");
    EXPECT_GT(host_.staleNotices, 0);
}

// Keys, typed letters and plain clicks that replace a small selection (here
// one or two rows of 101) leave the rows and focus a list view leaves, and
// the control never deselects every row in one pass (LVN_ITEMCHANGED for
// row -1): the list empties such a selection row by row first.
TEST_F(FileListViewTest, MovingASmallSelectionEndsAsTheControlWouldWithoutDeselectingEveryRow) {
    WriteNumbered("a_%02d.txt", 50);
    WriteNumbered("b_%02d.txt", 50);
    host_.options.LVStyle = 3;
    // The name column alone leaves space right of the rows.
    std::fill(std::begin(host_.options.ShowColumns), std::end(host_.options.ShowColumns), 0);
    Start();
    const int rows = ListView_GetItemCount(List());
    // The parent's entry is row 0 and 50 files of each letter follow, so the first name with b is
    // row 1 + 50 = 51. The letter case in the table depends on this.
    ASSERT_EQ(rows, 101);
    ASSERT_EQ(host_.RowNames()[51], "b_00.txt");
    constexpr int kLast = 100;
    constexpr int kPageBottom = -2;  // the last row wholly shown
    constexpr int kEmptySpace = -1;  // a click off every row
    constexpr int kNoClick = -3;
    auto range = [](int from, int to) {
        std::vector<int> r;
        for (int row = from; row <= to; ++row) r.push_back(row);
        return r;
    };
    // Each entry gives the state before, one key or click, and the state after. Ctrl+End, for
    // example, moves the focus to row 100 and leaves row 5 selected, while a click off the rows
    // clears the selection but leaves the focus on row 8.
    const struct {
        const char* name;
        std::vector<int> selected;
        int focused;
        WORD key;   // or a click
        WORD held;  // VK_SHIFT, VK_CONTROL or none
        int click;  // the row clicked, kEmptySpace or kNoClick
        std::vector<int> selectedAfter;
        int focusedAfter;
    } cases[] = {
        {"End", {5}, 5, VK_END, 0, kNoClick, {kLast}, kLast},
        {"Home", {50}, 50, VK_HOME, 0, kNoClick, {0}, 0},
        {"Up at the top row", {0, 3}, 0, VK_UP, 0, kNoClick, {0, 3}, 0},
        {"Down at the last row", {kLast}, kLast, VK_DOWN, 0, kNoClick, {kLast}, kLast},
        {"Down from two rows", {10, 12}, 12, VK_DOWN, 0, kNoClick, {13}, 13},
        {"Shift+End", {10}, 10, VK_END, VK_SHIFT, kNoClick, range(10, kLast), kLast},
        {"Ctrl+End", {5}, 5, VK_END, VK_CONTROL, kNoClick, {5}, kLast},
        {"a letter that matches", {1}, 1, 'B', 0, kNoClick, {51}, 51},
        {"a letter that matches nothing", {1, 3}, 3, 'Z', 0, kNoClick, {1, 3}, 3},
        {"Space on an unselected focused row", {10, 20}, 15, VK_SPACE, 0, kNoClick, {15}, 15},
        {"PageDown", {5}, 5, VK_NEXT, 0, kNoClick, {kPageBottom}, kPageBottom},
        {"a click on another row", {5}, 5, 0, 0, 8, {8}, 8},
        {"a click on one of two selected rows", {5, 8}, 5, 0, 0, 8, {8}, 8},
        {"a click off the rows", {5, 8}, 8, 0, 0, kEmptySpace, {}, 8},
    };
    ASSERT_TRUE(gui::ToFront(host_.Frame()));
    SetFocus(List());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This deselects all rows at once, which is exactly what the list itself must not do
        // below. The record of changed rows is therefore cleared only after this preparation.
        ListView_SetItemState(List(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (int row : c.selected) ListView_SetItemState(List(), row, LVIS_SELECTED, LVIS_SELECTED);
        ListView_SetItemState(List(), c.focused, LVIS_FOCUSED, LVIS_FOCUSED);
        // The selection mark is where a Shift range starts. Without setting it, Shift+End would
        // extend from wherever the case before had left it.
        ListView_SetSelectionMark(List(), c.focused);
        ListView_EnsureVisible(List(), c.focused, FALSE);
        // Pauses long enough that a letter starts a search of its own and a
        // click makes no double click with the one before.
        const bool letter = c.key >= 'A' && c.key <= 'Z';
        const DWORD pause = letter ? 800 : (c.click != kNoClick ? GetDoubleClickTime() + 100 : 100);
        host_.RunUntil([] { return false; }, pause);
        // Measured after the focused row was scrolled into view and the pause is over, since both
        // values depend on the scroll position. A top row of 0 with 20 rows to a page gives row
        // 19.
        const int pageBottom = ListView_GetTopIndex(List()) + ListView_GetCountPerPage(List()) - 1;
        auto resolve = [&](int row) { return row == kPageBottom ? pageBottom : row; };
        std::vector<int> expected;
        for (int row : c.selectedAfter) expected.push_back(resolve(row));
        const int expectedFocus = resolve(c.focusedAfter);
        host_.changedRows.clear();

        if (c.click == kNoClick) {
            if (c.held)
                gui::PressKey(c.key, {c.held});
            else
                gui::PressKey(c.key);
        } else {
            POINT at{};
            if (c.click == kEmptySpace) {
                // Right of the columns, level with a shown row.
                RECT row{};
                ASSERT_TRUE(ListView_GetItemRect(List(), c.focused, &row, LVIR_BOUNDS));
                RECT client{};
                GetClientRect(List(), &client);
                // Halfway between the row's right edge and the edge of the view, level with a row.
                // The two checks that follow make sure that there is room there and that the
                // control itself finds no row at that point.
                at = POINT{(row.right + client.right) / 2, (row.top + row.bottom) / 2};
                LVHITTESTINFO hit{};
                hit.pt = at;
                ASSERT_LT(row.right + 20, client.right) << "the columns fill the view";
                ASSERT_EQ(ListView_HitTest(List(), &hit), -1);
            } else {
                RECT label{};
                ASSERT_TRUE(ListView_GetItemRect(List(), c.click, &label, LVIR_LABEL));
                at = POINT{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
            }
            gui::Click(List(), at);
        }
        // Some cases end as they began, such as Up at the top row, and the condition below would
        // hold before the input had any effect. The fixed wait comes first so that a late, wrong
        // change is still seen.
        host_.RunUntil([] { return false; }, 250);
        host_.RunUntil([&] { return host_.view->Rows().SelectedRows() == expected && host_.view->Rows().FocusedRow() == expectedFocus; },
                       2000);
        EXPECT_EQ(host_.view->Rows().SelectedRows(), expected);
        EXPECT_EQ(host_.view->Rows().FocusedRow(), expectedFocus);
        EXPECT_EQ(std::count(host_.changedRows.begin(), host_.changedRows.end(), -1), 0)
            << "the control deselected every row";
    }
}

// The thumbnail worker starts at the first row on screen: right in every
// view, at the top, at the end and part way down, and every view paints
// its rows.
TEST_F(FileListViewTest, TheFirstRowOnScreenIsFoundInEveryView) {
    for (int i = 0; i < 150; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "p_%03d.bmp", i);
        // The numbers are padded to three digits so that order by name is order by number, and the
        // alternating colours make neighbouring thumbnails easy to tell apart in the pictures.
        ASSERT_TRUE(folder_.WriteBmp(name, 8, 8, i % 2 ? kRed : kBlue));
    }
    host_.options.LVStyle = 3;
    Start();
    // The first row whose cell reaches into the client area, row by row.
    auto firstShown = [&] {
        RECT client{};
        GetClientRect(List(), &client);
        // LVS_LIST scrolls sideways by whole columns, so a row is shown once its right edge is
        // past 0; the icon views scroll down and use the bottom edge. In details the row must
        // start at or below the header's lower edge.
        const bool byColumns = (GetWindowLongA(List(), GWL_STYLE) & LVS_TYPEMASK) == LVS_LIST;
        const bool details = (GetWindowLongA(List(), GWL_STYLE) & LVS_TYPEMASK) == LVS_REPORT;
        // Details: rows under the header are not shown.
        RECT header{};
        if (details) {
            GetWindowRect(ListView_GetHeader(List()), &header);
            // The header's rectangle comes in screen coordinates and is turned into the list's
            // own, in which the rows' rectangles are given. The count of 2 stands for its two
            // corner points.
            MapWindowPoints(nullptr, List(), reinterpret_cast<POINT*>(&header), 2);
        }
        for (int row = 0; row < ListView_GetItemCount(List()); ++row) {
            RECT cell{};
            // A row whose rectangle cannot be had is passed over; -1 is returned only when no row
            // is shown at all.
            if (!ListView_GetItemRect(List(), row, &cell, LVIR_BOUNDS)) continue;
            if (details ? cell.top >= header.bottom : (byColumns ? cell.right > 0 : cell.bottom > 0)) return row;
        }
        return -1;
    };
    const struct {
        int command;
        const char* name;
    } views[] = {{IDM_BROWSER_LARGE_ICONS, "large_icons"}, {IDM_BROWSER_SMALL_ICONS, "small_icons"},
                 {IDM_BROWSER_LIST, "list"}, {IDM_BROWSER_DETAILS, "details"},
                 {IDM_BROWSER_THUMBNAILS, "thumbnails"}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        gui::SendCommand(host_.Frame(), static_cast<WORD>(v.command));
        ASSERT_TRUE(host_.RunWorker());
        const int rows = ListView_GetItemCount(List());
        ASSERT_GE(rows, 150);  // and the parent's row but in the thumbnail view
        Focus(0);
        ASSERT_TRUE(gui::ToFront(host_.Frame()));
        // Home and End give the two ends, PageUp from the end a place part way, and the last Home
        // the way back. In each place the view's answer is held against the slow walk over all
        // rows.
        for (WORD key : {VK_HOME, VK_END, VK_PRIOR, VK_HOME}) {
            SCOPED_TRACE(key);
            gui::PressKey(key);
            host_.RunUntil([] { return false; }, 150);
            const int expected = firstShown();
            ASSERT_GE(expected, 0);
            EXPECT_EQ(host_.view->FirstVisibleRow(), expected);
            if (key == VK_END) {
                // An end position may be reported correctly while the last row is still out of
                // sight, so its rectangle must also overlap the client area.
                RECT client{}, last{}, overlap{};
                GetClientRect(List(), &client);
                ASSERT_TRUE(ListView_GetItemRect(List(), rows - 1, &last, LVIR_BOUNDS));
                EXPECT_TRUE(IntersectRect(&overlap, &last, &client)) << "the last row is shown";
                Shot((std::string("end_") + v.name).c_str());
            }
        }
    }
}

// The icon views of a virtual list place rows only when laid out: rows put
// in and taken out (one by one, or many while painting is held, as the
// refresh does) leave every row in its own cell in row order.
TEST_F(FileListViewTest, RowsPutInAndTakenOutOfAnIconViewAreLaidOutAgain) {
    WriteNumbered("i_%02d.txt", 30);
    host_.options.LVStyle = 0;
    Start();
    ListViewRows& rows = host_.view->Rows();
    auto expectLaidOut = [&] {
        // Positions must advance in reading order: further right on the same line, or on a lower
        // line. Two rows in one place, or one left at its old place, break this.
        POINT previous{-1, -1};
        for (int row = 0; row < rows.RowCount(); ++row) {
            POINT at{};
            ASSERT_TRUE(ListView_GetItemPosition(List(), row, &at));
            EXPECT_TRUE(at.y > previous.y || (at.y == previous.y && at.x > previous.x))
                << "row " << row << " at " << at.x << "," << at.y;
            previous = at;
        }
    };
    expectLaidOut();
    // The item is kept before its row is taken out. DeleteRow removes the row and not the file's
    // item, so the same object can be put in again at row 20.
    FileItem* moved = rows.RowItem(5);
    rows.DeleteRow(5);
    expectLaidOut();
    rows.InsertRow(20, *moved);
    expectLaidOut();
    EXPECT_EQ(rows.RowItem(20), moved);

    rows.SetRedraw(false);
    std::vector<FileItem*> taken;
    // The rows are taken out from the highest to the lowest, so that a removal does not shift the
    // ones still to come: taking row 3 first would make the old row 13 the new row 12.
    for (int row : {25, 12, 3}) {
        taken.push_back(rows.RowItem(row));
        rows.DeleteRow(row);
    }
    for (FileItem* item : taken) rows.InsertRow(0, *item);
    rows.SetRedraw(true);
    expectLaidOut();
    // The 30 files and the parent's entry are all back, so no row was lost or doubled while
    // painting was held.
    EXPECT_EQ(rows.RowCount(), 31);
    host_.RunUntil([] { return false; }, 200);
    Shot("icons_laid_out");
}

// The rows' marks are the view's own (the virtual control keeps only the
// selection and the focus): the control asks for them and draws them.
TEST_F(FileListViewTest, ShortcutCutAndDropMarksAreGivenToTheControlAndDrawn) {
    for (const char* name : {"cut.txt", "dropped.txt", "plain.txt"}) ASSERT_TRUE(folder_.Write(name, {'x'}));
    ASSERT_TRUE(gui::MakeShortcut(folder_.In("link.lnk"), folder_.In("plain.txt")));
    host_.options.LVStyle = 3;
    // With the image highlights off, the highlight colour in a label can come only from the drop
    // mark or the selection.
    host_.options.HiliteImageFiles = 0;
    host_.options.UseSysIcons = 0;  // the own icons carry the shortcut arrow as overlay 2
    Start();
    const int cutRow = host_.RowOf("cut.txt");
    const int dropRow = host_.RowOf("dropped.txt");
    const int linkRow = host_.RowOf("link.lnk");
    const int plainRow = host_.RowOf("plain.txt");
    // RowOf gives -1 for a name that is not listed and row 0 is the parent's, so each of the four
    // must be above 0 for the marks to mean anything.
    ASSERT_TRUE(cutRow > 0 && dropRow > 0 && linkRow > 0 && plainRow > 0);
    ASSERT_TRUE(host_.view->ItemAt(linkRow)->isShortcut);
    Focus(0);
    // The condition is asked per row and decides the mark both ways: a row for which it is false
    // loses the mark. The clearing further down relies on that.
    host_.view->Rows().SetMarks(LVIS_CUT, [&](int row) { return row == cutRow; });
    host_.view->Rows().SetMarks(LVIS_DROPHILITED, [&](int row) { return row == dropRow; });
    for (int row : {cutRow, dropRow, linkRow, plainRow}) {
        SCOPED_TRACE(host_.view->ItemAt(row)->name);
        const UINT state = ListView_GetItemState(List(), row, LVIS_CUT | LVIS_DROPHILITED | LVIS_OVERLAYMASK);
        EXPECT_EQ((state & LVIS_CUT) != 0, row == cutRow);
        EXPECT_EQ((state & LVIS_DROPHILITED) != 0, row == dropRow);
        // The overlay is a number inside the state bits, not a flag of its own:
        // INDEXTOOVERLAYMASK(2) is 0x200. The whole masked value is therefore compared, and rows
        // without an overlay must give 0.
        EXPECT_EQ(state & LVIS_OVERLAYMASK, row == linkRow ? INDEXTOOVERLAYMASK(2) : 0u);
    }
    // The search starts before row 0 and asks the control itself, so it shows that the control
    // learns of marks it does not store.
    EXPECT_EQ(ListView_GetNextItem(List(), -1, LVNI_CUT), cutRow);
    EXPECT_EQ(ListView_GetNextItem(List(), -1, LVNI_DROPHILITED), dropRow);
    EXPECT_EQ(ListView_GetSelectedCount(List()), 1u);  // the marks select nothing

    host_.RunUntil([] { return false; }, 200);
    gui::Screenshot shot;
    ASSERT_TRUE(gui::CaptureWindow(host_.Frame(), &shot));
    Shot("marks");
    RECT frame;
    GetWindowRect(host_.Frame(), &frame);
    auto area = [&](int row, int part) {
        RECT r = host_.RowScreenRect(row, part);
        OffsetRect(&r, -frame.left, -frame.top);
        return r;
    };
    // The drop target is drawn highlighted, the plain row is not.
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_GT(CountColour(shot, area(dropRow, LVIR_LABEL), highlight), 20);
    EXPECT_EQ(CountColour(shot, area(plainRow, LVIR_LABEL), highlight), 0);
    // A cut file's icon is drawn faded: it differs from the same plain-file
    // icon. (The shortcut's overlay is given above; Wine has no arrow icon
    // to draw for it.)
    auto iconPixels = [&](int row) {
        // Collects the icon's pixels line by line from whatever picture shot holds now. The lambda
        // refers to shot, so after each new capture the same call reads the new picture and
        // earlier results must not be kept across it.
        const RECT r = area(row, LVIR_ICON);
        std::vector<COLORREF> pixels;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) pixels.push_back(shot.At(x, y));
        return pixels;
    };
    EXPECT_NE(iconPixels(cutRow), iconPixels(plainRow));
    EXPECT_EQ(iconPixels(dropRow).size(), iconPixels(plainRow).size());
    // Large icons alike.
    gui::SendCommand(host_.Frame(), IDM_BROWSER_LARGE_ICONS);
    ASSERT_TRUE(host_.RunWorker());
    ASSERT_TRUE(gui::CaptureWindow(host_.Frame(), &shot));
    Shot("marks_large_icons");
    EXPECT_NE(iconPixels(cutRow), iconPixels(plainRow));
    EXPECT_GT(CountColour(shot, area(dropRow, LVIR_LABEL), highlight), 20);

    // Clearing the marks draws the rows plain again.
    host_.view->Rows().SetMarks(LVIS_CUT, [](int) { return false; });
    host_.view->Rows().SetMarks(LVIS_DROPHILITED, [](int) { return false; });
    EXPECT_EQ(ListView_GetNextItem(List(), -1, LVNI_CUT), -1);
    EXPECT_EQ(ListView_GetNextItem(List(), -1, LVNI_DROPHILITED), -1);
    host_.RunUntil([] { return false; }, 200);
    ASSERT_TRUE(gui::CaptureWindow(host_.Frame(), &shot));
    EXPECT_EQ(CountColour(shot, area(dropRow, LVIR_LABEL), highlight), 0);
    // Both icons are the plain-file icon again, so the difference seen before came from the cut
    // mark and not from the rows' places.
    EXPECT_EQ(iconPixels(cutRow), iconPixels(plainRow));
}

// Renames: typed in the label editor and ended with Enter.
class FileListRenameTest : public FileListViewTest {
protected:
    // Starts editing the row's label as F2 does, types text and presses Enter.
    gui::DialogSteps::Step TypeLabel(const std::wstring& text) {
        // The edit must have been started before, by Rename or by a click; until the control has
        // an edit box the step returns false. The text is copied into the step because the step
        // runs after the caller's argument is gone.
        return [this, text] {
            HWND edit = ListView_GetEditControl(List());
            if (!edit || !gui::ToFront(host_.Frame())) return false;
            // Selects the whole text, since an edit box may open with only part of it selected and
            // the typed text would then be put beside the rest.
            SendMessageA(edit, EM_SETSEL, 0, -1);
            gui::TypeText(text);
            gui::PressKey(VK_RETURN);
            return true;
        };
    }
    // Reads the text and leaves the edit box open, so a step that ends the edit, such as Cancel,
    // has to follow it.
    gui::DialogSteps::Step EditReopened(std::string* text) {
        return [this, text] {
            HWND edit = ListView_GetEditControl(List());
            if (!edit) return false;
            *text = gui::WindowText(edit);
            return true;
        };
    }
    gui::DialogSteps::Step Cancel() {
        return [this] {
            if (!ListView_GetEditControl(List()) || !gui::ToFront(host_.Frame())) return false;
            // Escape ends the edit and leaves the old name. The frame is brought to the front
            // first, because the key goes to whichever window has the keyboard.
            gui::PressKey(VK_ESCAPE);
            return true;
        };
    }
    // Returns with the label being edited or refused; the typing is left to the steps. The row is
    // focused first because the command works on the focused row.
    void Rename(const std::string& name) {
        Focus(host_.RowOf(name));
        gui::SendCommand(host_.Frame(), IDM_BROWSER_RENAME);
    }
    std::string Label(const std::string& name) {
        // Reads the text the control shows, which may differ from the item's name while they are
        // out of step. The row itself is found by the item's name.
        char text[300] = "";
        ListView_GetItemText(List(), host_.RowOf(name), 0, text, sizeof(text));
        return text;
    }
};

TEST_F(FileListRenameTest, ATypedNameRenamesTheFileAndItsRow) {
    const std::string old = "\xE5\x9B\xBE\xE7\x89\x87 old.bmp";  // a Chinese name
    ASSERT_TRUE(folder_.WriteBmp(old, 8, 8, kRed));
    host_.options.ClickRename = 0;
    Start();
    ASSERT_NE(host_.RowOf(old), -1);
    Rename(old);
    // Without ClickRename the edit-labels style is on for this edit only.
    EXPECT_TRUE(GetWindowLongA(List(), GWL_STYLE) & LVS_EDITLABELS);
    // Every character a name may hold that the keyboard gives an edit box
    // here (Wine hands characters beyond the keyboard's code page to it as "?").
    const std::wstring typed = L"new !#$%&'()+,-;=@[]^_`{}~ .bmp";
    // The second step waits for the edit box to go away. Without it the file and the row would be
    // checked while the rename might still be under way.
    gui::DialogSteps steps({TypeLabel(typed), [this] { return ListView_GetEditControl(List()) == nullptr; }});
    ASSERT_TRUE(RunSteps(steps));
    const std::string name = gui::Utf8(typed);
    EXPECT_TRUE(folder_.Exists(name));
    EXPECT_FALSE(folder_.Exists(old));
    EXPECT_NE(host_.RowOf(name), -1);
    EXPECT_EQ(Label(name), name);
    // The style was set for this edit alone and has to be taken back when it ends, or a later
    // click on the label would start an edit although the option is off.
    EXPECT_FALSE(GetWindowLongA(List(), GWL_STYLE) & LVS_EDITLABELS);
    Shot("renamed");
}

TEST_F(FileListRenameTest, AClickOnTheFocusedLabelEditsItWithClickRename) {
    ASSERT_TRUE(folder_.Write("click.txt", {'c'}));
    host_.options.LVStyle = 3;
    Start();
    // A click on a label starts an edit only if its row is already selected and focused; the first
    // click on another row merely selects it.
    Focus(host_.RowOf("click.txt"));
    const RECT label = host_.RowScreenRect(host_.RowOf("click.txt"), LVIR_LABEL);
    RECT list;
    GetWindowRect(List(), &list);
    // The point is counted from the list window's corner and lies 10 pixels into the label. The
    // control opens its edit box only after the double-click time has passed, so the step that
    // types has to wait for it.
    const int dx = label.left - list.left + 10;
    const int dy = (label.top + label.bottom) / 2 - list.top;
    gui::DialogSteps steps({[&] {
                            if (!gui::ToFront(host_.Frame())) return false;
                            gui::ClickControl(List(), dx, dy);
                            return true;
                        },
                        TypeLabel(L"clicked.txt"), [this] { return ListView_GetEditControl(List()) == nullptr; }});
    ASSERT_TRUE(RunSteps(steps));
    EXPECT_TRUE(folder_.Exists("clicked.txt"));
    EXPECT_NE(host_.RowOf("clicked.txt"), -1);
}

TEST_F(FileListRenameTest, InvalidNamesAndClashesAreRefusedAndTheEditReopens) {
    ASSERT_TRUE(folder_.Write("first.txt", {'1'}));
    ASSERT_TRUE(folder_.Write("second.txt", {'2'}));
    Start();
    const struct {
        const wchar_t* typed;
        std::string caption;
        std::string text;  // empty: the system's text, whatever it is
    } cases[] = {
        {L"bad|name.txt", Text(IDS_RENAME), Text(IDS_NAME_CHARACTERS)},
        {L"a:b.txt", Text(IDS_RENAME), Text(IDS_NAME_CHARACTERS)},
        {L".txt", "Rename", "You must enter a file name"},
        {L"second.txt", Text(IDS_RENAME), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(gui::Utf8(c.typed));
        Rename("first.txt");
        std::string shown, reopened;
        // The steps follow the refusal through: type, close the message, read the edit box that
        // comes back, give up with Escape and wait until the box is gone. The last wait keeps this
        // edit from running into the next case.
        gui::DialogSteps steps({TypeLabel(c.typed), AnswerBox(c.caption, &shown), EditReopened(&reopened), Cancel(),
                            [this] { return ListView_GetEditControl(List()) == nullptr; }});
        ASSERT_TRUE(RunSteps(steps));
        if (!c.text.empty())
            EXPECT_EQ(shown, c.text);
        else
            EXPECT_FALSE(shown.empty());
        EXPECT_EQ(reopened, gui::Utf8(c.typed));  // the typed text came back for fixing
        EXPECT_TRUE(folder_.Exists("first.txt"));
        EXPECT_EQ(Label("first.txt"), "first.txt");  // cancelled: the name again
    }
    // A rename onto an existing name must not replace that file, and its one byte of content
    // proves that it did not.
    EXPECT_EQ(ReadFileBytes(folder_.In("second.txt")), std::vector<uint8_t>{'2'});  // the clash left it alone
}

TEST_F(FileListRenameTest, ReadOnlyFilesAndTheParentEntryAreNotEdited) {
    ASSERT_TRUE(folder_.Write("locked.txt", {'x'}));
    SetFileAttributesA(folder_.In("locked.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    Start();
    std::string shown;
    // Prepared before Rename, because the message is shown from within the command and the command
    // does not return until the message is answered.
    gui::DialogSteps steps({AnswerBox(Text(IDS_RENAME), &shown)});
    Rename("locked.txt");  // the refusal is shown while the edit begins
    ASSERT_TRUE(RunSteps(steps));
    EXPECT_EQ(shown, Text(IDS_READ_ONLY_RENAME));
    EXPECT_EQ(ListView_GetEditControl(List()), nullptr);
    Rename("..");
    // That nothing opens cannot be waited for, so the edit box is given 200 milliseconds in which
    // it could appear.
    host_.RunUntil([] { return false; }, 200);
    EXPECT_EQ(ListView_GetEditControl(List()), nullptr);
    // A file with the read-only attribute cannot be deleted, so the attribute is cleared before
    // the test folder is cleaned up.
    SetFileAttributesA(folder_.In("locked.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FileListViewTest, DeleteRecyclesAndShiftDeletesForGood) {
    char stamp[32];
    // The tick count makes the name differ from those of earlier runs. A name already in the
    // recycle bin would be stored there under another one, and the check below would look in the
    // wrong place.
    std::snprintf(stamp, sizeof(stamp), "%lu", GetTickCount());
    const std::string recycled = std::string("recycled-") + stamp + ".txt";
    ASSERT_TRUE(folder_.Write(recycled, {'r'}));
    ASSERT_TRUE(folder_.Write("gone.txt", {'g'}));
    ASSERT_TRUE(folder_.Write("kept.txt", {'k'}));
    Start();
    Focus(host_.RowOf(recycled));
    gui::SendCommand(host_.Frame(), IDM_BROWSER_DELETE);
    EXPECT_FALSE(folder_.Exists(recycled));
    EXPECT_EQ(host_.RowOf(recycled), -1);
    const std::string trash = TrashFiles() + recycled;
    EXPECT_NE(GetFileAttributesA(trash.c_str()), INVALID_FILE_ATTRIBUTES) << trash;
    // Recycling leaves two files, the content and a record of where it came from. Both are
    // removed, so the runs do not fill the user's bin.
    DeleteFileA(trash.c_str());
    DeleteFileA((TrashFiles() + "..\\info\\" + recycled + ".trashinfo").c_str());

    // The focus moved on to the next row; Shift skips the recycle bin.
    Focus(host_.RowOf("gone.txt"));
    ASSERT_TRUE(gui::ToFront(host_.Frame()));
    INPUT shift[2] = {};
    shift[0].type = shift[1].type = INPUT_KEYBOARD;
    shift[0].ki.wVk = shift[1].ki.wVk = VK_SHIFT;
    shift[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &shift[0], sizeof(INPUT));
    // The command reads the state of Shift as this thread knows it, so the press has to arrive
    // before the command is sent. The release is sent right after it, before the checks.
    host_.RunUntil([] { return GetKeyState(VK_SHIFT) < 0; }, 2000);
    gui::SendCommand(host_.Frame(), IDM_BROWSER_DELETE);
    SendInput(1, &shift[1], sizeof(INPUT));
    EXPECT_FALSE(folder_.Exists("gone.txt"));
    // A missing file alone would not tell the two kinds of delete apart; that it is not in the bin
    // either does.
    EXPECT_EQ(GetFileAttributesA((TrashFiles() + "gone.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(host_.RowNames(), (std::vector<std::string>{"..", "kept.txt"}));
    EXPECT_EQ(ListView_GetNextItem(List(), -1, LVNI_FOCUSED), host_.RowOf("kept.txt"));
}

TEST_F(FileListRenameTest, NewFoldersAreNumberedAndNamedAtOnce) {
    Start();
    const std::string plain = Text(IDS_NEW_FOLDER);
    gui::SendCommand(host_.Frame(), IDM_BROWSER_NEW_FOLDER);
    EXPECT_TRUE(folder_.Exists(plain));
    ASSERT_NE(ListView_GetEditControl(List()), nullptr);  // its label is edited at once
    gui::DialogSteps steps({TypeLabel(L"pictures"), [this] { return ListView_GetEditControl(List()) == nullptr; }});
    ASSERT_TRUE(RunSteps(steps));
    EXPECT_TRUE(folder_.Exists("pictures"));
    // The frame is told twice, since both making and renaming a folder change the tree.
    EXPECT_EQ(host_.treeRebuilds, 2);  // made, renamed

    // The first new folder is now called something else, so the plain name is free and is taken
    // here by hand. The command then has to go on to the name numbered 2.
    ASSERT_TRUE(CreateDirectoryA(folder_.In(plain).c_str(), nullptr));
    gui::SendCommand(host_.Frame(), IDM_BROWSER_NEW_FOLDER);
    char numbered[300];
    std::snprintf(numbered, sizeof(numbered), Text(IDS_NEW_FOLDER_N).c_str(), 2);
    EXPECT_TRUE(folder_.Exists(numbered));
    gui::DialogSteps cancel({Cancel(), [this] { return ListView_GetEditControl(List()) == nullptr; }});
    ASSERT_TRUE(RunSteps(cancel));

    // A folder that cannot be made: the system's text under caption 119.
    SetCurrentDirectoryA("C:\\");
    // Windows does not remove a directory that is a process's current one, so the current
    // directory was moved away first. With its parent gone the new folder cannot be made.
    gui::RemoveTree(folder_.Path());
    std::string shown;
    gui::DialogSteps failure({AnswerBox(Text(IDS_CREATE_FOLDER), &shown)});
    gui::SendCommand(host_.Frame(), IDM_BROWSER_NEW_FOLDER);
    ASSERT_TRUE(RunSteps(failure));
    EXPECT_FALSE(shown.empty());
}

// The first visible dialog of this thread, whatever its caption.
HWND AnyDialog() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            // "#32770" is the window class of dialogs and message boxes. A longer class name is
            // cut to fit the buffer and still cannot equal it, and returning FALSE ends the search
            // at the first match.
            char cls[16] = "";
            GetClassNameA(window, cls, sizeof cls);
            if (!IsWindowVisible(window) || lstrcmpA(cls, "#32770") != 0) return TRUE;
            *reinterpret_cast<HWND*>(param) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST_F(FileListViewTest, ConfirmDeleteAsksUnlessCtrlIsHeld) {
    ASSERT_TRUE(folder_.Write("asked.txt", {'a'}));
    ASSERT_TRUE(folder_.Write("unasked.txt", {'u'}));
    host_.options.ConfirmDelete = 1;
    // With the recycle bin off as well, the files are deleted outright and leave nothing in the
    // bin to clean up.
    host_.options.NoRecycle = 1;
    Start();
    bool asked = false;
    gui::DialogSteps steps({[&] {
        HWND box = AnyDialog();
        if (!box || !gui::ToFront(box)) return false;
        // Noted by the step itself, because a file that is gone would not show whether the
        // question had been put.
        asked = true;
        gui::PressKey(VK_RETURN);  // yes
        return true;
    }});
    Focus(host_.RowOf("asked.txt"));
    gui::SendCommand(host_.Frame(), IDM_BROWSER_DELETE);
    ASSERT_TRUE(RunSteps(steps));
    EXPECT_TRUE(asked);
    EXPECT_FALSE(folder_.Exists("asked.txt"));

    // With Ctrl no question is asked.
    Focus(host_.RowOf("unasked.txt"));
    BYTE keys[256];
    GetKeyboardState(keys);
    // The high bit marks a key as down. SetKeyboardState changes this thread's own table at once,
    // so no message has to arrive before the command, and the table is put back right after it. If
    // a question did come up here, there would be no step to answer it.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    gui::SendCommand(host_.Frame(), IDM_BROWSER_DELETE);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_FALSE(folder_.Exists("unasked.txt"));
    EXPECT_EQ(host_.RowNames(), (std::vector<std::string>{".."}));
}

TEST_F(FileListViewTest, OpeningViewsImagesAndAFailedViewSays519) {
    ASSERT_TRUE(folder_.WriteBmp("a.bmp", 4, 4, kRed));
    ASSERT_TRUE(folder_.WriteBmp("b.bmp", 4, 4, kBlue));
    ASSERT_TRUE(folder_.Write("c.txt", {'c'}));
    ASSERT_TRUE(CreateDirectoryA(folder_.In("inner").c_str(), nullptr));
    Start();

    // ViewAll: every image of the folder, starting at the focused one.
    Focus(host_.RowOf("b.bmp"));
    gui::SendCommand(host_.Frame(), IDM_BROWSER_OPEN);
    // Both bitmaps are handed over in row order, without the text file and the folder. The start
    // is an index into that list, so b.bmp is 1.
    ASSERT_EQ(host_.viewed.size(), 2u);
    EXPECT_EQ(host_.viewed[0], folder_.In("a.bmp"));
    EXPECT_EQ(host_.viewStart, 1);
    EXPECT_FALSE(host_.slideShow);
    // With ViewAll off, the same focused row gives a list of one.
    host_.options.ViewAll = 0;
    gui::SendCommand(host_.Frame(), IDM_BROWSER_VIEW);
    EXPECT_EQ(host_.viewed, (std::vector<std::string>{folder_.In("b.bmp")}));
    gui::SendCommand(host_.Frame(), IDM_BROWSER_OPEN_NEW_WINDOW);
    EXPECT_EQ(host_.newInstance, (std::vector<std::string>{folder_.In("b.bmp")}));

    // Where headers are never read the images are known by name only; they
    // are viewed all the same.
    host_.options.ViewAll = 1;
    host_.options.ReadImgHdrs = 0;
    // The folder is listed again so that its items are made under the changed option and none of
    // them carries a result from reading headers.
    ASSERT_TRUE(host_.ChangeFolder(folder_.Path(), false));
    ASSERT_TRUE(host_.RunWorker());
    Focus(host_.RowOf("a.bmp"));
    gui::SendCommand(host_.Frame(), IDM_BROWSER_OPEN);
    EXPECT_EQ(host_.viewed, (std::vector<std::string>{folder_.In("a.bmp"), folder_.In("b.bmp")}));
    EXPECT_EQ(host_.viewStart, 0);

    host_.viewAccepts = false;
    std::string shown;
    // The host now turns the view down, and the browser has to say so in a message. The steps come
    // before the command because the message holds it up.
    gui::DialogSteps steps({AnswerBox("Pixora 32", &shown)});
    gui::SendCommand(host_.Frame(), IDM_BROWSER_VIEW);
    ASSERT_TRUE(RunSteps(steps));
    EXPECT_EQ(shown, Text(IDS_IMAGE_UNREADABLE));

    // A folder opens as the folder shown; the parent entry goes back with
    // the child folder selected.
    Focus(host_.RowOf("inner"));
    gui::SendCommand(host_.Frame(), IDM_BROWSER_OPEN);
    EXPECT_EQ(host_.folder.Folder(), folder_.In("inner"));
    Focus(host_.RowOf(".."));
    gui::SendCommand(host_.Frame(), IDM_BROWSER_OPEN);
    EXPECT_EQ(host_.folder.Folder(), folder_.Path());
    // Going up puts the focus on the folder just left, so opening it once more would lead straight
    // back.
    EXPECT_EQ(host_.view->FocusedItem()->name, "inner");
}

TEST_F(FileListViewTest, SlideShowsGatherImagesOrSay521And522) {
    ASSERT_TRUE(CreateDirectoryA(folder_.In("deep").c_str(), nullptr));
    ASSERT_TRUE(folder_.WriteBmp("deep\\x.bmp", 4, 4, kRed));
    ASSERT_TRUE(folder_.Write("plain.txt", {'p'}));
    Start();
    std::string shown;
    // The folder itself holds only a subfolder and a text file, so the plain slide show has
    // nothing to show and must not call the viewer.
    gui::DialogSteps none({AnswerBox(Text(IDS_SLIDE_SHOW), &shown)});
    gui::SendCommand(host_.Frame(), IDM_BROWSER_SLIDE_SHOW);
    ASSERT_TRUE(RunSteps(none));
    EXPECT_EQ(shown, Text(IDS_NO_IMAGES_IN_SELECTION));
    EXPECT_TRUE(host_.viewed.empty());

    gui::SendCommand(host_.Frame(), IDM_BROWSER_SLIDE_SHOW_BELOW);
    // The command that looks below the folder finds the picture inside the subfolder, with its
    // full path.
    EXPECT_EQ(host_.viewed, (std::vector<std::string>{folder_.In("deep\\x.bmp")}));
    EXPECT_TRUE(host_.slideShow);
}

TEST_F(FileListViewTest, ContextMenusOfHeaderBackgroundAndItems) {
    ASSERT_TRUE(folder_.WriteBmp("pic.bmp", 4, 4, kRed));
    host_.options.LVStyle = 3;
    Start();
    std::vector<std::string> headerMenu, backgroundMenu, itemMenu;
    // Makes a step that waits until a menu is open, keeps its texts and closes it with Escape. The
    // menu has to be closed before the next right click, or that click would only dismiss it.
    auto readAndClose = [](std::vector<std::string>* texts) {
        return [texts] {
            *texts = OpenMenuTexts();
            if (texts->empty()) return false;
            gui::PressKey(VK_ESCAPE);
            return true;
        };
    };
    auto rightClickAt = [this](POINT at) {
        return [this, at] {
            if (!gui::ToFront(host_.Frame())) return false;
            RightClick(at);
            return true;
        };
    };
    // The three places are measured before any menu opens. The background point lies 30 pixels
    // above the lower edge, well below the only two rows.
    RECT header;
    GetWindowRect(ListView_GetHeader(List()), &header);
    RECT list;
    GetWindowRect(List(), &list);
    const RECT row = host_.RowScreenRect(host_.RowOf("pic.bmp"), LVIR_LABEL);
    Focus(host_.RowOf("pic.bmp"));
    // Each click is followed by the step that reads its menu. An open menu runs its own message
    // loop, so the reading has to happen as a step and not after the click returns.
    gui::DialogSteps steps({rightClickAt(POINT{header.left + 20, (header.top + header.bottom) / 2}),
                        readAndClose(&headerMenu),
                        rightClickAt(POINT{row.left + 5, (row.top + row.bottom) / 2}), readAndClose(&itemMenu),
                        rightClickAt(POINT{list.left + 30, list.bottom - 30}), readAndClose(&backgroundMenu)});
    ASSERT_TRUE(RunSteps(steps));
    ASSERT_EQ(headerMenu.size(), 5u);
    EXPECT_NE(headerMenu[0].find("[x]"), std::string::npos);  // size shown
    EXPECT_NE(headerMenu[1].find("[x]"), std::string::npos);  // type shown (set up)
    EXPECT_EQ(headerMenu[2].find("[x]"), std::string::npos);  // date hidden
    ASSERT_FALSE(itemMenu.empty());
    // A separator at either end would mean that a group was left out without its divider.
    EXPECT_NE(itemMenu.front(), "-");
    EXPECT_NE(itemMenu.back(), "-");
    ASSERT_FALSE(backgroundMenu.empty());
    EXPECT_NE(backgroundMenu[4].find("[x]"), std::string::npos) << backgroundMenu[4];  // details
}

}  // namespace

namespace {

bool HasEntry(const std::vector<std::string>& menu, const std::string& start) {
    // Looking backwards from position 0 can only match at the very start, so this is a test for a
    // prefix. Menu texts go on with a mnemonic or a shortcut key, which is why whole texts are not
    // compared.
    return std::any_of(menu.begin(), menu.end(), [&](const std::string& e) { return e.rfind(start, 0) == 0; });
}

TEST_F(FileListViewTest, TheItemMenuDropsDisabledCommandsAndCtrlGivesTheShellsMenu) {
    ASSERT_TRUE(folder_.WriteBmp("pic.bmp", 4, 4, kRed));
    host_.options.LVStyle = 3;
    host_.disabled = {IDM_BROWSER_RENAME, IDM_BROWSER_DESCRIBE, IDM_BROWSER_WALLPAPER};
    Start();
    Focus(host_.RowOf("pic.bmp"));
    const RECT row = host_.RowScreenRect(host_.RowOf("pic.bmp"), LVIR_LABEL);
    const POINT at{row.left + 5, (row.top + row.bottom) / 2};
    std::vector<std::string> ours, shells;
    UINT defaultEntry = 0;
    INPUT control[2] = {};
    control[0].type = control[1].type = INPUT_KEYBOARD;
    control[0].ki.wVk = control[1].ki.wVk = VK_CONTROL;
    control[1].ki.dwFlags = KEYEVENTF_KEYUP;
    gui::DialogSteps steps({[&] {
                            if (!gui::ToFront(host_.Frame())) return false;
                            RightClick(at);
                            return true;
                        },
                        [&] {
                            ours = OpenMenuTexts();
                            if (ours.empty()) return false;
                            HWND popup = FindWindowA("#32768", nullptr);
                            // FALSE asks for the command's identifier and not its position, so the
                            // value can be compared with the command. It has to be read while the
                            // menu is still open.
                            defaultEntry = GetMenuDefaultItem(
                                reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0)), FALSE, 0);
                            gui::PressKey(VK_ESCAPE);
                            return true;
                        },
                        [&] {
                            if (!gui::ToFront(host_.Frame())) return false;
                            // Ctrl goes down only after the first menu has been closed, so the two
                            // menus come from the same click with and without the key.
                            SendInput(1, &control[0], sizeof(INPUT));
                            RightClick(at);
                            return true;
                        },
                        [&] {
                            shells = OpenMenuTexts();
                            if (shells.empty()) return false;
                            // Ctrl is let go before Escape is pressed, because Ctrl+Escape is the
                            // system's own shortcut for the Start menu and would not simply close
                            // this one.
                            SendInput(1, &control[1], sizeof(INPUT));
                            gui::PressKey(VK_ESCAPE);
                            return true;
                        }});
    const bool done = RunSteps(steps);
    // Sent again whatever happened, and before the ASSERT can leave the test: if the steps ran out
    // of time, Ctrl could still be down and would disturb the tests that follow.
    SendInput(1, &control[1], sizeof(INPUT));
    ASSERT_TRUE(done);
    const std::string rename = Text(IDS_RENAME);
    // The opening bracket of the mnemonic belongs to the search, so a longer entry that begins
    // with the same words does not count.
    EXPECT_FALSE(HasEntry(ours, rename + "("));
    EXPECT_FALSE(HasEntry(ours, "\xE5\x86\x85\xE5\xAE\xB9\xE5\x8F\x99\xE8\xBF\xB0"));  // describe
    EXPECT_FALSE(HasEntry(ours, "\xE6\xA1\x8C\xE9\x9D\xA2\xE5\xA3\x81\xE7\xBA\xB8"));  // wallpaper
    EXPECT_FALSE(HasEntry(ours, "\xE6\x8C\x89\xE9\xA1\xBA\xE5\xBA\x8F"));  // sequence rename: one file
    EXPECT_TRUE(HasEntry(ours, "\xE6\x9F\xA5\xE7\x9C\x8B"));                   // view
    EXPECT_NE(ours.back(), "-");
    // Leaving out a whole group must also take one of the separators around it, or two would stand
    // side by side.
    for (size_t i = 1; i < ours.size(); ++i) EXPECT_FALSE(ours[i] == "-" && ours[i - 1] == "-") << i;
    EXPECT_EQ(defaultEntry, static_cast<UINT>(IDM_BROWSER_VIEW));
    ASSERT_FALSE(shells.empty());
    EXPECT_FALSE(HasEntry(shells, "\xE6\x9F\xA5\xE7\x9C\x8B")) << "the shell's menu, not the browser's";
}

}  // namespace

// Sorting moves the rows with their states: selection, focus, the selection
// mark and the cut highlight stay on their files, and the focused one is
// scrolled into view, by the sort commands and the reverse order alike.
TEST_F(FileListViewTest, SortingKeepsEachRowsStatesWithItsFile) {
    for (int i = 0; i < 150; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "f_%03d.%s", i, i % 2 ? "txt" : "dat");
        // 37 and 150 have no common divisor, so each size from 1 to 150 occurs exactly once and
        // the order by size has no ties. File 0 gets 1 byte and file 73 gets 2, as 73 * 37 = 2701
        // leaves 1 when divided by 150.
        ASSERT_TRUE(folder_.Write(name, std::vector<uint8_t>(static_cast<size_t>((i * 37) % 150 + 1), 'x')));
    }
    host_.options.LVStyle = 3;
    Start();
    const int rows = ListView_GetItemCount(List());
    ASSERT_EQ(rows, 151);
    ListView_SetItemState(List(), -1, 0, LVIS_SELECTED);
    // The mark, a second selected row, the cut mark and the focus are put on files of their own,
    // four in all, so a state that moved to the wrong file can be told from the others.
    host_.view->SelectRow(host_.RowOf("f_003.txt"));  // the selection mark
    ListView_SetItemState(List(), host_.RowOf("f_120.dat"), LVIS_SELECTED, LVIS_SELECTED);
    const int cutRow = host_.RowOf("f_077.txt");
    host_.view->Rows().SetMarks(LVIS_CUT, [cutRow](int row) { return row == cutRow; });
    ListView_SetItemState(List(), host_.RowOf("f_002.dat"), LVIS_FOCUSED, LVIS_FOCUSED);

    // Each command builds on the one before. After the reverse order and the extension, sorting
    // forward still goes by extension, which is why the second .dat file follows the first. An
    // empty list leaves the check to the comparison of neighbours below.
    const struct {
        int command;
        std::vector<std::string> firstRows;
    } steps[] = {
        {IDM_BROWSER_SORT_REVERSE, {"..", "f_149.txt", "f_148.dat"}},
        {IDM_BROWSER_SORT_EXTENSION, {}},
        {IDM_BROWSER_SORT_FORWARD, {"..", "f_000.dat", "f_002.dat"}},
        {IDM_BROWSER_SORT_SIZE, {"..", "f_000.dat", "f_073.txt"}},  // sizes 1, 2, ...
        {IDM_BROWSER_SORT_NAME, {"..", "f_000.dat", "f_001.txt"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        gui::SendCommand(host_.Frame(), step.command);
        host_.RunUntil([] { return false; }, 100);
        const std::vector<std::string> names = host_.RowNames();
        ASSERT_EQ(static_cast<int>(names.size()), rows);
        if (!step.firstRows.empty()) {
            EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3), step.firstRows);
        }
        const SortOrder order{host_.options.SortMethod, host_.options.SortReverse != 0};
        for (int row = 0; row < rows; ++row) {
            // Each item carries its own row number, and this has to be brought up to date for
            // every moved row, not only for those with a state.
            ASSERT_EQ(host_.view->ItemAt(row)->listIndex, row);
            if (row > 0) {
                // Only a row that belongs before its predecessor is an error, so rows that compare
                // equal may stand in either order.
                ASSERT_FALSE(Less(*host_.view->ItemAt(row), *host_.view->ItemAt(row - 1), order)) << row;
            }
        }
        std::vector<std::string> selected;
        for (FileItem* item : host_.view->SelectedItems()) selected.push_back(item->name);
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(selected, (std::vector<std::string>{"f_003.txt", "f_120.dat"}));
        const int focused = ListView_GetNextItem(List(), -1, LVNI_FOCUSED);
        ASSERT_GE(focused, 0);
        EXPECT_EQ(names[static_cast<size_t>(focused)], "f_002.dat");
        EXPECT_EQ(ListView_GetSelectionMark(List()), host_.RowOf("f_003.txt"));
        const int cut = ListView_GetNextItem(List(), -1, LVNI_CUT);
        ASSERT_GE(cut, 0);
        EXPECT_EQ(names[static_cast<size_t>(cut)], "f_077.txt");
        // The search goes on from the row just found, so a cut mark left behind at the old place
        // would be seen as a second one.
        EXPECT_EQ(ListView_GetNextItem(List(), cut, LVNI_CUT), -1);
        RECT client, cell;
        GetClientRect(List(), &client);
        ASSERT_TRUE(ListView_GetItemRect(List(), focused, &cell, LVIR_BOUNDS));
        // The whole height of the focused row must lie in the client area, so a row cut off at the
        // lower edge does not count as scrolled into view.
        EXPECT_TRUE(cell.top >= 0 && cell.bottom <= client.bottom) << cell.top << " " << cell.bottom;
    }
}
