// The file operations' dialogs driven as a user does (SendInput): the
// overwrite confirmation answered each way, its picture choices, the
// destination dialog with its checks and history, the rename dialog; and
// deleting, new folders and shortcuts on real files.
#include <windows.h>
#include <shlobj.h>

#include <set>

#include "common/string_list.h"
#include "filedata/description_file.h"
#include "filedata/transfer_rules.h"
#include "resources/resource.h"
#include "tests/filedata/file_ops_support.h"
#include "tests/fixtures/bmp_fixtures.h"
#include "tests/win32/harness/gui_harness.h"
#include "ui/image_view.h"

namespace {

using namespace fileops_test;

// The escapes spell out the UTF-8 bytes, so matching a caption does not depend on the encoding the
// compiler assumes for this source.
const char kOverwriteCaption[] = "\xe7\xa1\xae\xe8\xae\xa4\xe6\x96\x87\xe4\xbb\xb6\xe6\x9b\xbf\xe6\x8d\xa2";  // 确认文件替换
const char kCopyCaption[] = "\xe5\xa4\x8d\xe5\x88\xb6\xe6\x96\x87\xe4\xbb\xb6";                          // 复制文件
// Shared by the rename dialog and by the message box that refuses a taken name, so steps tell the
// two apart by the control they ask for as well.
const char kRenameCaption[] = "\xe9\x87\x8d\xe6\x96\xb0\xe5\x91\xbd\xe5\x90\x8d";                        // 重新命名

class FileDialogsTest : public FileOpsTest {
protected:
    // Runs one copy from src_ to dst_ and returns what Transfer returns: true when the run went
    // through, even with files skipped, and false when the user cancelled. It blocks while a
    // dialog is open, so a driver has to be set up before the call.
    bool Copy(const std::vector<std::string>& names) {
        StringList list;
        for (const std::string& name : names) list.Add(name.c_str());
        TransferRequest request;
        request.operation = TransferOperation::Copy;
        request.sourceFolder = src_;
        request.destinationFolder = dst_;
        // The request holds a pointer to the local list, which has to live until Transfer returns.
        request.names = &list;
        return Transfer(host_, request);
    }
};

// Clicks into the edit, selects its text with Home, Shift+End and types.
gui::DialogSteps::Step TypeInto(const std::string& caption, int editId, const std::wstring& text) {
    // The step runs long after this function has returned, so the lambda holds copies of the id
    // and the text.
    return gui::OnDialog(caption, editId, [editId, text](HWND dialog) {
        HWND edit = GetDlgItem(dialog, editId);
        if (HWND inner = FindWindowExA(edit, nullptr, "Edit", nullptr)) edit = inner;  // a combo box's edit
        gui::ClickControl(edit, 8);
        // Lets the click take effect and the focus arrive before the keys are sent; they go to
        // whichever control has the focus.
        gui::PumpMessages(50);
        gui::PressKey(VK_HOME);
        // With the old content selected, the typed text replaces it instead of being added to it.
        gui::PressKey(VK_END, {VK_SHIFT});
        gui::PumpMessages(50);
        gui::TypeText(text);
        return true;
    });
}

// The control id only helps to recognise the dialog. The key goes to whatever has the focus, so
// Return presses the default button or the focused one, and Escape cancels.
gui::DialogSteps::Step PressOn(const std::string& caption, int controlId, WORD key) {
    return gui::OnDialog(caption, controlId, [key](HWND) {
        gui::PressKey(key);
        return true;
    });
}

TEST_F(FileDialogsTest, OverwriteAnsweredEachWay) {
    enum Answer { kReplace, kSkip, kReplaceAll, kCancel, kRename };
    struct Case {
        const char* name;
        Answer answer;
        bool finished;
        const char* aAfter;
        const char* bAfter;
        const char* renamedAfter;  // dst\renamed.txt
        // Number of questions expected. Two files collide, so it is 2 unless the first answer
        // settles the rest of the run, as replace all and cancel do.
        int asked;
    } cases[] = {
        {"replace", kReplace, true, "new a", "new b", nullptr, 2},
        {"skip", kSkip, true, "old a", "new b", nullptr, 2},
        {"replace all", kReplaceAll, true, "new a", "new b", nullptr, 1},
        {"cancel", kCancel, false, "old a", "old b", nullptr, 1},
        {"rename", kRename, true, "old a", "new b", "new a", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty destination, so no result of the case before can be
        // taken for one of its own.
        RemoveTree(dst_);
        CreateDirectoryA(dst_.c_str(), nullptr);
        Put(Src("a.txt"), "new a");
        Put(Src("b.txt"), "new b");
        Put(Dst("a.txt"), "old a");
        Put(Dst("b.txt"), "old b");
        // Set again for each case, whatever the run before may have left in the options.
        options_.MCOverwriteAction = static_cast<int>(OverwriteAction::Ask);
        int asked = 0;
        std::string suggested;
        std::vector<gui::DialogSteps::Step> steps;
        // Tells which file the dialog is asking about by the last five characters of the target
        // name, the length of "a.txt". The size check comes first because compare throws when the
        // start position lies beyond the end.
        auto about = [](HWND dialog, const char* name) {
            const std::string target = gui::WindowText(GetDlgItem(dialog, IDC_OVERWRITE_TARGET_NAME));
            return target.size() >= 5 && target.compare(target.size() - 5, 5, name) == 0;
        };
        // Only looks and counts, leaving the dialog open for the answering step that follows.
        // Returning false means the step is not done yet and will be tried again.
        steps.push_back(gui::OnDialog(kOverwriteCaption, IDC_OVERWRITE_NEW_NAME, [&](HWND dialog) {
            if (!about(dialog, "a.txt")) return false;
            ++asked;
            suggested = gui::WindowText(GetDlgItem(dialog, IDC_OVERWRITE_NEW_NAME));
            return true;
        }));
        switch (c.answer) {
        case kReplace:
            // Return is pressed without clicking anything first, so this case also shows that
            // Replace is the default button.
            steps.push_back(PressOn(kOverwriteCaption, IDC_OVERWRITE_REPLACE, VK_RETURN));
            break;
        case kSkip:
            steps.push_back(gui::ClickButton(kOverwriteCaption, IDC_OVERWRITE_SKIP));
            break;
        case kReplaceAll:
            steps.push_back(gui::ClickButton(kOverwriteCaption, IDC_OVERWRITE_REPLACE_ALL));
            break;
        case kCancel:
            // Escape ends the whole run and not just this file: b.txt is never asked about and
            // keeps its old content.
            steps.push_back(PressOn(kOverwriteCaption, IDC_OVERWRITE_REPLACE, VK_ESCAPE));
            break;
        case kRename:
            steps.push_back(TypeInto(kOverwriteCaption, IDC_OVERWRITE_NEW_NAME, L"renamed.txt"));
            // Typing in the name makes rename the default button.
            steps.push_back(PressOn(kOverwriteCaption, IDC_OVERWRITE_NEW_NAME, VK_RETURN));
            break;
        }
        if (c.asked == 2) {
            // Both questions have the same caption and controls, and the one about a.txt may still
            // be on screen when this step is first tried. Without the name check it could be
            // counted twice. Return then replaces b.txt, whatever the answer for a.txt was.
            steps.push_back(gui::OnDialog(kOverwriteCaption, IDC_OVERWRITE_REPLACE, [&](HWND dialog) {
                if (!about(dialog, "b.txt")) return false;
                ++asked;
                gui::PressKey(VK_RETURN);
                return true;
            }));
        }
        // Has to exist before Copy is called, since Copy does not return until the dialogs have
        // been answered.
        gui::DialogSteps driver(steps);
        EXPECT_EQ(Copy({"a.txt", "b.txt"}), c.finished);
        // A step that never found its dialog shows up here, and the count of steps done tells
        // which one it was.
        EXPECT_TRUE(driver.Finished()) << driver.StepsDone();
        EXPECT_EQ(asked, c.asked);
        // The suggestion is made when the dialog opens, so it is the same in all five cases: the
        // name a.txt is taken and the next free one is a_2.txt.
        EXPECT_EQ(suggested, "a_2.txt");
        EXPECT_EQ(Bytes(Dst("a.txt")), c.aAfter);
        EXPECT_EQ(Bytes(Dst("b.txt")), c.bAfter);
        // The renamed file may exist only in the rename case; there it holds the new content while
        // a.txt keeps the old.
        EXPECT_EQ(Exists(Dst("renamed.txt")), c.renamedAfter != nullptr);
        if (c.renamedAfter) {
            EXPECT_EQ(Bytes(Dst("renamed.txt")), c.renamedAfter);
        }
    }
}

// Typing the name of another existing file brings up a message box, after which the question about
// a.txt is still open. Escape then ends the run, so Copy returns false and both old files must be
// intact.
TEST_F(FileDialogsTest, RenameToATakenNameKeepsTheDialogOpen) {
    Put(Src("a.txt"), "new a");
    Put(Dst("a.txt"), "old a");
    Put(Dst("b.txt"), "old b");
    std::string boxText;
    gui::DialogSteps driver({TypeInto(kOverwriteCaption, IDC_OVERWRITE_NEW_NAME, L"b.txt"),
                             gui::ClickButton(kOverwriteCaption, IDC_OVERWRITE_RENAME),
                             gui::OnDialog(kRenameCaption, IDOK,
                                           [&](HWND box) {
                                               boxText = gui::MessageText(box);
                                               // Only the box's text is checked here: its answer is posted, so
                                               // another window taking the foreground cannot swallow it.
                                               PostMessageA(box, WM_COMMAND, IDOK, 0);
                                               return true;
                                           }),
                             // Still asking: the user gives up.
                             PressOn(kOverwriteCaption, IDC_OVERWRITE_REPLACE, VK_ESCAPE)});
    EXPECT_FALSE(Copy({"a.txt"}));
    EXPECT_TRUE(driver.Finished()) << driver.StepsDone();
    // The resource string is wide and the box text narrow, so the box text is widened before the
    // two are compared.
    EXPECT_EQ(gui::Wide(boxText), gui::LoadResourceString(IDS_NAME_TAKEN));
    EXPECT_EQ(Bytes(Dst("a.txt")), "old a");
    EXPECT_EQ(Bytes(Dst("b.txt")), "old b");
}

TEST_F(FileDialogsTest, ImagesGetThePictureDialogAndItsChoicesAreKept) {
    BmpLayout layout;
    layout.width = 4;
    layout.height = 2;
    // A row of 12 bytes is already a multiple of four, as BMP rows must be, so no padding is
    // needed: 2 rows make 24 bytes.
    layout.pixels.assign(2 * 12, 0x80);  // rows of 4 × 3 bytes
    const std::vector<uint8_t> bmp = BuildBmp(layout);
    Put(Src("p.bmp"), std::string(bmp.begin(), bmp.end()));
    // The extra byte makes the two files differ while the header still describes the same picture.
    Put(Dst("p.bmp"), std::string(bmp.begin(), bmp.end()) + "x");
    options_.MCOverwriteAction = static_cast<int>(OverwriteAction::Ask);
    // 1 stands for the fitted view and 2 for full size, as the checked button and the value after
    // the click show.
    options_.MCShowImages = 1;
    options_.MCScrollUnison = 1;
    // Each flag starts with the opposite of what is expected, so a step that never ran cannot pass
    // unnoticed.
    bool fittedChecked = false, unisonEnabledBefore = true, unisonEnabledAfter = false;
    std::string sourceImage;
    gui::DialogSteps driver(
        {gui::OnDialog(kOverwriteCaption, IDC_OVERWRITE_FULL,
                       [&](HWND d) {
                           fittedChecked = IsDlgButtonChecked(d, IDC_OVERWRITE_FITTED) == BST_CHECKED;
                           // Scrolling in unison can be chosen only for full-size pictures, so its
                           // box is disabled while the fitted view is on.
                           unisonEnabledBefore = IsWindowEnabled(GetDlgItem(d, IDC_OVERWRITE_UNISON));
                           sourceImage = gui::WindowText(GetDlgItem(d, IDC_OVERWRITE_SOURCE_IMAGE));
                           return true;
                       }),
         gui::ClickButton(kOverwriteCaption, IDC_OVERWRITE_FULL),
         gui::OnDialog(kOverwriteCaption, IDC_OVERWRITE_FULL,
                       [&](HWND d) {
                           unisonEnabledAfter = IsWindowEnabled(GetDlgItem(d, IDC_OVERWRITE_UNISON));
                           // Holds this step until the click on full size has been handled, since
                           // the next step clicks the unison box and needs it enabled.
                           return unisonEnabledAfter;
                       }),
         gui::ClickButton(kOverwriteCaption, IDC_OVERWRITE_UNISON),
         gui::OnDialog(kOverwriteCaption, IDC_OVERWRITE_FULL,
                       [](HWND d) {
                           gui::SaveScreenshot(d, gui::ScreenshotPath("overwrite_images.bmp"));
                           return true;
                       }),
         gui::ClickButton(kOverwriteCaption, IDC_OVERWRITE_SKIP)});
    EXPECT_TRUE(Copy({"p.bmp"}));
    EXPECT_TRUE(driver.Finished()) << driver.StepsDone();
    EXPECT_TRUE(fittedChecked);
    EXPECT_FALSE(unisonEnabledBefore);
    EXPECT_TRUE(unisonEnabledAfter);
    EXPECT_EQ(sourceImage, "4 x 2");
    // The picture choices are stored although the file itself was skipped. The unison setting
    // began at 1, so one click on its box turns it off.
    EXPECT_EQ(options_.MCShowImages, 2);
    EXPECT_EQ(options_.MCScrollUnison, 0);
}

// Builds a 24-bit BMP file in memory. The same arguments give the same bytes, so a test can build
// the picture again to check that a file is unchanged.
std::string Picture(int width, int height, uint32_t colour) {
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    std::vector<uint32_t> values(static_cast<size_t>(width) * height);
    // i / width is the row and i % width the column, which gives diagonal stripes eight pixels
    // wide: row 0 has the colour in columns 0 to 7 and white in 8 to 15, and each further row
    // shifts the pattern by one.
    for (size_t i = 0; i < values.size(); ++i) values[i] = (i / width + i % width) % 16 < 8 ? colour : 0xffffff;
    layout.pixels = StoreRows(values, width, height, 24, false);
    const std::vector<uint8_t> bmp = BuildBmp(layout);
    return std::string(bmp.begin(), bmp.end());
}

// The previews in the dialog: the image display controls, by frame (the
// views live only as long as the dialog).
struct ShownPreviews {
    ImageView* target = nullptr;
    ImageView* source = nullptr;
    RECT targetRect{}, sourceRect{}, targetFrame{}, sourceFrame{};
    // Counts the visible views, so it is 0 when no pictures are shown. The tests check it because
    // a view outside the source frame is simply taken to be the target.
    int count = 0;
    // Copied out while the dialog is open, like the rectangles, so that a test can check it after
    // the views are gone.
    int sourceDecodedWidth = 0;
    bool sourceScrollable = false;

    // Gives a window's rectangle in the dialog's client coordinates. MapWindowPoints treats the
    // RECT as two points, hence the 2, and a null source window stands for the screen.
    static RECT InDialog(HWND dialog, HWND window) {
        RECT r;
        GetWindowRect(window, &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // Takes a snapshot of the dialog: the two frames first, as they are needed to sort the views,
    // then the views, and last the values read from the source view.
    explicit ShownPreviews(HWND dialog) {
        targetFrame = InDialog(dialog, GetDlgItem(dialog, IDC_OVERWRITE_TARGET_VIEW));
        sourceFrame = InDialog(dialog, GetDlgItem(dialog, IDC_OVERWRITE_SOURCE_VIEW));
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            char name[64] = {};
            GetClassNameA(child, name, sizeof name);
            // This test has to come before the cast below, which is valid only for windows of the
            // ImageView class. Hidden views are passed over as not shown.
            if (std::string(name) != ImageView::kClassName || !IsWindowVisible(child)) continue;
            ++count;
            // The control keeps the pointer to its object in the window's extra bytes at offset 0.
            auto* view = reinterpret_cast<ImageView*>(GetWindowLongPtrA(child, 0));
            const RECT r = InDialog(dialog, child);
            RECT overlap;
            // A view belongs to the source when it overlaps the source frame. Overlap is enough,
            // since a fitted picture may be much smaller than its frame.
            if (IntersectRect(&overlap, &r, &sourceFrame)) {
                source = view;
                sourceRect = r;
            } else {
                target = view;
                targetRect = r;
            }
        }
        // Without a document or a first page the width stays 0, so a picture that failed to load
        // fails the comparison instead of crashing the test.
        if (source && source->Document() && source->Document()->Page(0))
            sourceDecodedWidth = source->Document()->Page(0)->width;
        if (source) sourceScrollable = source->Scrollable();
    }
};

// Edges that coincide count as inside, so a view may fill its frame exactly.
bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

TEST_F(FileDialogsTest, PreviewsShowBothPicturesAsChosen) {
    // The new picture is larger than its frame; the existing one smaller.
    Put(Src("p.bmp"), Picture(400, 300, 0x2040c0));
    Put(Dst("p.bmp"), Picture(60, 40, 0xc04020));
    options_.MCOverwriteAction = static_cast<int>(OverwriteAction::Ask);
    options_.MCShowImages = 1;
    std::vector<ShownPreviews> seen;
    // Makes a step that waits until the given button is checked and then records the previews. The
    // button is captured by value because the step outlives the call; the list is captured by
    // reference and must outlive the driver.
    auto note = [&](int button) {
        return gui::OnDialog(kOverwriteCaption, IDC_OVERWRITE_FULL, [&, button](HWND d) {
            // The click before may not have been handled yet, so the step is tried again until the
            // dialog has changed over.
            if (IsDlgButtonChecked(d, button) != BST_CHECKED) return false;
            gui::PumpMessages(200);  // the pictures load step by step
            seen.emplace_back(d);
            if (button == IDC_OVERWRITE_FITTED)
                gui::SaveScreenshot(d, gui::ScreenshotPath("overwrite_previews_fitted.bmp"));
            return true;
        });
    };
    gui::DialogSteps driver({note(IDC_OVERWRITE_FITTED), gui::ClickButton(kOverwriteCaption, IDC_OVERWRITE_NO_IMAGES),
                             note(IDC_OVERWRITE_NO_IMAGES), gui::ClickButton(kOverwriteCaption, IDC_OVERWRITE_FULL),
                             note(IDC_OVERWRITE_FULL), gui::ClickButton(kOverwriteCaption, IDC_OVERWRITE_SKIP)});
    EXPECT_TRUE(Copy({"p.bmp"}));
    EXPECT_TRUE(driver.Finished()) << driver.StepsDone();
    // The snapshots are indexed below, so a missing one has to end the test here.
    ASSERT_EQ(seen.size(), 3u);

    const ShownPreviews& fitted = seen[0];
    ASSERT_EQ(fitted.count, 2);
    ASSERT_TRUE(fitted.source && fitted.target);  // (not to be used after the dialog)
    // Fitted: the large picture shrunk into its frame, keeping its shape;
    // the small one at its own size, centred.
    const RECT& s = fitted.sourceRect;
    EXPECT_TRUE(Inside(s, fitted.sourceFrame));
    // The space for a picture is 4 pixels less than the frame control in each direction.
    const int frameWidth = fitted.sourceFrame.right - fitted.sourceFrame.left - 4;
    const int frameHeight = fitted.sourceFrame.bottom - fitted.sourceFrame.top - 4;
    // A picture shrunk to fit touches the limit in at least one direction; which one depends on
    // the shape of the frame.
    EXPECT_TRUE(s.right - s.left == frameWidth || s.bottom - s.top == frameHeight);
    // At 4:3, three times the width equals four times the height. Rounding by a pixel shifts the
    // left side by 3 and the right side by 4, 7 in all, so 8 is enough.
    EXPECT_NEAR((s.right - s.left) * 3.0, (s.bottom - s.top) * 4.0, 8.0);
    // The fitted picture is held at the width it is shown at, and not at its full 400 pixels,
    // which are expected further down for the full-size view.
    EXPECT_EQ(fitted.sourceDecodedWidth, s.right - s.left);
    EXPECT_EQ(fitted.targetRect.right - fitted.targetRect.left, 60);
    EXPECT_EQ(fitted.targetRect.bottom - fitted.targetRect.top, 40);
    const POINT frameCentre = Centre(fitted.targetFrame), viewCentre = Centre(fitted.targetRect);
    // Both centres are rounded to whole pixels by integer division, so they may differ by one.
    EXPECT_LE(std::abs(frameCentre.x - viewCentre.x), 1);
    EXPECT_LE(std::abs(frameCentre.y - viewCentre.y), 1);

    // With pictures turned off no view may remain visible in the dialog.
    EXPECT_EQ(seen[1].count, 0);

    // Full size: the large picture fills its frame and can be dragged.
    const ShownPreviews& full = seen[2];
    ASSERT_EQ(full.count, 2);
    ASSERT_TRUE(full.source);
    EXPECT_EQ(full.sourceRect.right - full.sourceRect.left, frameWidth);
    EXPECT_EQ(full.sourceRect.bottom - full.sourceRect.top, frameHeight);
    EXPECT_EQ(full.sourceDecodedWidth, 400);
    // 400 × 300 does not fit into the frame, so part of the picture lies outside it and can be
    // scrolled into view.
    EXPECT_TRUE(full.sourceScrollable);
    EXPECT_EQ(full.targetRect.right - full.targetRect.left, 60);
    // The run ended with Skip, so the existing picture must be unchanged byte by byte.
    EXPECT_EQ(Bytes(Dst("p.bmp")), Picture(60, 40, 0xc04020));
}

// Drags the picture under the dialog's point by (dx, dy) with the left button.
void DragIn(HWND dialog, POINT at, int dx, int dy) {
    ClientToScreen(dialog, &at);
    gui::DragMouse(at, {at.x + dx, at.y + dy}, 4, 50);
}

TEST_F(FileDialogsTest, FullPicturesScrollTogetherOnlyInUnison) {
    // Both pictures are larger than their frames, since a picture that fits has nothing to scroll
    // and could not show whether it follows the other.
    Put(Src("p.bmp"), Picture(500, 400, 0x2040c0));
    Put(Dst("p.bmp"), Picture(450, 350, 0xc04020));
    options_.MCOverwriteAction = static_cast<int>(OverwriteAction::Ask);
    options_.MCShowImages = 2;
    options_.MCScrollUnison = 0;
    // Element 0 takes the distance scrolled by the source and element 1 that of the target, once
    // before and once after the unison box is clicked.
    POINT alone[2] = {}, together[2] = {};
    auto drag = [&](POINT* scrolled) {
        return gui::OnDialog(kOverwriteCaption, IDC_OVERWRITE_FULL, [&, scrolled](HWND d) {
            gui::PumpMessages(200);
            ShownPreviews shown(d);
            // The pictures may still be loading, so the step is tried again until the source can
            // be scrolled; a drag before that would move nothing.
            if (!shown.source || !shown.target || !shown.source->Scrollable()) return false;
            const POINT before = {shown.source->ScrollX(), shown.source->ScrollY()};
            const POINT other = {shown.target->ScrollX(), shown.target->ScrollY()};
            // Dragging the picture left and up uncovers what lies to the right and below, so (-30,
            // -20) with the mouse raises the scroll position by (30, 20).
            DragIn(d, Centre(shown.sourceRect), -30, -20);
            // Differences are stored because the second drag starts from where the first one left
            // the picture.
            scrolled[0] = {shown.source->ScrollX() - before.x, shown.source->ScrollY() - before.y};
            scrolled[1] = {shown.target->ScrollX() - other.x, shown.target->ScrollY() - other.y};
            return true;
        });
    };
    gui::DialogSteps driver({drag(alone), gui::ClickButton(kOverwriteCaption, IDC_OVERWRITE_UNISON), drag(together),
                             gui::ClickButton(kOverwriteCaption, IDC_OVERWRITE_SKIP)});
    EXPECT_TRUE(Copy({"p.bmp"}));
    EXPECT_TRUE(driver.Finished()) << driver.StepsDone();
    EXPECT_EQ(alone[0].x, 30);
    EXPECT_EQ(alone[0].y, 20);
    // Without unison the other picture must not move at all.
    EXPECT_EQ(alone[1].x, 0);
    EXPECT_EQ(alone[1].y, 0);
    EXPECT_EQ(together[0].x, 30);
    EXPECT_EQ(together[1].x, 30);
    EXPECT_EQ(together[1].y, 20);
    // The click on the box turned the setting from 0 to 1, and it is kept after the dialog closes.
    EXPECT_EQ(options_.MCScrollUnison, 1);
}

TEST_F(FileDialogsTest, ReplaceAllHoldsForOneFolderRunOnly) {
    Put(Src("a.txt"), "new a");
    Put(Src("b.txt"), "new b");
    // Lies in another folder than a.txt and b.txt, which makes it a run of its own within the same
    // request.
    Put(root_ + "\\c.txt", "new c");
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) Put(Dst(name), "old");
    options_.MCOverwriteAction = static_cast<int>(OverwriteAction::Ask);
    std::vector<std::string> askedAbout;
    auto answer = [&](int button) {
        // The button serves twice: its presence identifies the dialog, and then it is the one
        // clicked.
        return gui::OnDialog(kOverwriteCaption, button, [&, button](HWND d) {
            const std::string target = gui::WindowText(GetDlgItem(d, IDC_OVERWRITE_TARGET_NAME));
            // The dialog just answered may still be on screen when the next step is tried. The
            // same target again means no new question has come up yet.
            if (!askedAbout.empty() && askedAbout.back() == target) return false;
            askedAbout.push_back(target);
            gui::ClickControl(GetDlgItem(d, button), 8);
            return true;
        });
    };
    gui::DialogSteps driver({answer(IDC_OVERWRITE_REPLACE_ALL), answer(IDC_OVERWRITE_REPLACE)});
    StringList names;
    // Full paths are given here and the request names no source folder, which lets one request
    // take files from several folders.
    for (const std::string& path : {Src("a.txt"), Src("b.txt"), root_ + "\\c.txt"}) names.Add(path.c_str());
    TransferRequest request;
    request.operation = TransferOperation::Copy;
    request.destinationFolder = dst_;
    request.names = &names;
    EXPECT_TRUE(Transfer(host_, request));
    EXPECT_TRUE(driver.Finished()) << driver.StepsDone();
    // b.txt is missing from the list because replace all answered for it, while c.txt from the
    // next folder is asked about again.
    EXPECT_EQ(askedAbout, (std::vector<std::string>{Dst("a.txt"), Dst("c.txt")}));
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) EXPECT_EQ(Bytes(Dst(name)), std::string("new ") + name[0]);
}

TEST_F(FileDialogsTest, DestinationDialogChecksTheFolderAndKeepsTheHistory) {
    StringList names;
    names.Add("a.jpg");
    DestinationHistory history;
    history.Append("C:\\older");
    // Added last, so it is the entry the dialog offers first.
    history.Append(root_ + "\\recent");
    // Two levels that do not exist yet, so answering Yes has to create both.
    const std::string wanted = root_ + "\\made\\deeper";
    std::string sameText, missingText, shownFirst;
    bool nameShown = false;
    // The steps first look at the untouched dialog, then enter the source folder itself, which is
    // refused with a message, and then a missing folder, which the dialog offers to create. The
    // dialog stays open after the refusal, so the second attempt types into the same one.
    gui::DialogSteps driver({gui::OnDialog(kCopyCaption, IDC_TRANSFER_DESTINATION,
                                           [&](HWND d) {
                                               shownFirst = gui::WindowText(GetDlgItem(d, IDC_TRANSFER_DESTINATION));
                                               nameShown = IsWindowVisible(GetDlgItem(d, IDC_TRANSFER_NEW_NAME));
                                               return true;
                                           }),
                             TypeInto(kCopyCaption, IDC_TRANSFER_DESTINATION, gui::Wide(src_)),
                             PressOn(kCopyCaption, IDC_TRANSFER_DESTINATION, VK_RETURN),
                             gui::OnDialog(kProgramCaption, IDOK,
                                           [&](HWND box) {
                                               sameText = gui::MessageText(box);
                                               gui::PressKey(VK_RETURN);
                                               return true;
                                           }),
                             TypeInto(kCopyCaption, IDC_TRANSFER_DESTINATION, gui::Wide(wanted)),
                             TypeInto(kCopyCaption, IDC_TRANSFER_NEW_NAME, L"b.jpg"),
                             PressOn(kCopyCaption, IDC_TRANSFER_DESTINATION, VK_RETURN),
                             gui::OnDialog(kProgramCaption, IDYES, [&](HWND box) {
                                 missingText = gui::MessageText(box);
                                 gui::PressKey(VK_RETURN);  // Yes: create it
                                 return true;
                             })});
    std::string destination, newName;
    ASSERT_TRUE(ShowTransferDialog(host_, nullptr, TransferOperation::Copy, src_, names, &history, &destination,
                                   &newName));
    EXPECT_TRUE(driver.Finished()) << driver.StepsDone();
    EXPECT_EQ(shownFirst, root_ + "\\recent");
    EXPECT_TRUE(nameShown);
    EXPECT_EQ(gui::Wide(sameText), gui::LoadResourceString(IDS_SAME_FOLDER));
    EXPECT_NE(missingText.find(wanted), std::string::npos) << missingText;
    EXPECT_EQ(destination, wanted);
    EXPECT_EQ(newName, "b.jpg");
    EXPECT_TRUE(GetFileAttributesA(wanted.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(Listing(wanted).empty());  // the probe took its file away again
    // The two entries from before and the accepted folder make three; the refused source folder
    // was not added.
    ASSERT_EQ(history.Count(), 3u);
    EXPECT_EQ(history.Shown(0), wanted);

    // A double-click on a destination in the list takes it.
    CreateDirectoryA((root_ + "\\recent").c_str(), nullptr);
    gui::DialogSteps again({gui::OnDialog(kCopyCaption, IDC_TRANSFER_DESTINATION, [](HWND d) {
        // The list is a child window of the combo box, so it can be found and clicked without
        // being dropped down first.
        HWND list = FindWindowExA(GetDlgItem(d, IDC_TRANSFER_DESTINATION), nullptr, "ComboLBox", nullptr);
        RECT item;
        // Index 1 is the second entry, and the step is tried again until the list holds one.
        if (!list || SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item)) == LB_ERR) return false;
        gui::SaveScreenshot(d, gui::ScreenshotPath("transfer_destination.bmp"));
        // The item's rectangle is relative to the list, while the mouse needs screen coordinates.
        MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&item), 2);
        gui::ClickAt({item.left + 10, (item.top + item.bottom) / 2}, 2);
        return true;
    })});
    ASSERT_TRUE(ShowTransferDialog(host_, nullptr, TransferOperation::Copy, src_, names, &history, &destination,
                                   &newName));
    EXPECT_TRUE(again.Finished());
    EXPECT_EQ(destination, root_ + "\\recent");  // shown second, after the one just used
    EXPECT_EQ(history.Shown(0), root_ + "\\recent");
    // Nothing was typed this time, so the name left in the variable by the first call has to be
    // cleared.
    EXPECT_EQ(newName, "");

    // The history goes to "Item0" … in list order; stale numbers go.
    const std::string key = "Software\\Tessel Works\\Pixora32-fileops-test-" + std::to_string(GetCurrentProcessId());
    DestinationHistory many;
    // Five entries are saved before the shorter history of three, so Item3 and Item4 are left over
    // for the second save to delete.
    for (int i = 0; i < 5; ++i) many.Append("C:\\d" + std::to_string(i));
    ASSERT_TRUE(SaveDestinationHistory(many, key.c_str()));
    ASSERT_TRUE(SaveDestinationHistory(history, key.c_str()));
    const DestinationHistory loaded = LoadDestinationHistory(key.c_str());
    EXPECT_EQ(loaded.Entries(), history.Entries());
    HKEY opened;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened), ERROR_SUCCESS);
    // Item3 is the first number past the three saved entries, so any result but success means it
    // was removed.
    EXPECT_NE(RegQueryValueExA(opened, "Item3", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    RegCloseKey(opened);
    RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
}

// The file has the name the probe uses for its own test file. The folder must still be reported as
// writable, with the content unchanged and nothing added beside it.
TEST_F(FileDialogsTest, ProbeNeverTouchesAFileOfItsName) {
    const std::string probe = Dst("~~~~~~~~.qrn");
    Put(probe, "somebody's file");
    EXPECT_EQ(ProbeWritable(dst_), ProbeResult::Writable);
    EXPECT_EQ(Bytes(probe), "somebody's file");
    EXPECT_EQ(Listing(dst_), std::vector<std::string>{"~~~~~~~~.qrn"});
    EXPECT_EQ(ProbeWritable(dst_ + "\\missing"), ProbeResult::PathNotFound);
    // An existing path that is a file and not a folder gives the same result as a missing one.
    EXPECT_EQ(ProbeWritable(probe), ProbeResult::PathNotFound);
}

TEST_F(FileDialogsTest, RenameDialogChecksTheTypedName) {
    // Starts as true so that the check for a disabled button fails if the first step never ran.
    bool okEnabledAtFirst = true;
    std::string shown, badText;
    gui::DialogSteps driver(
        {gui::OnDialog(kRenameCaption, IDC_RENAME_NAME,
                       [&](HWND d) {
                           // OK is disabled while the name is still the old one; typing a
                           // different name enables it for the Return that follows.
                           okEnabledAtFirst = IsWindowEnabled(GetDlgItem(d, IDOK));
                           shown = gui::WindowText(GetDlgItem(d, IDC_RENAME_NAME));
                           return true;
                       }),
         TypeInto(kRenameCaption, IDC_RENAME_NAME, L"a:b.jpg"), PressOn(kRenameCaption, IDC_RENAME_NAME, VK_RETURN),
         gui::OnDialog("Rename", IDOK,
                       [&](HWND box) {
                           badText = gui::MessageText(box);
                           gui::PressKey(VK_RETURN);
                           return true;
                       }),
         TypeInto(kRenameCaption, IDC_RENAME_NAME, L"sea.jpg"), PressOn(kRenameCaption, IDC_RENAME_NAME, VK_RETURN)});
    std::string newName;
    ASSERT_TRUE(RenameDialog(host_, nullptr, "beach.jpg", &newName));
    EXPECT_TRUE(driver.Finished()) << driver.StepsDone();
    EXPECT_FALSE(okEnabledAtFirst);
    // Only the beginning is compared, so the check holds whether or not the dialog shows the
    // extension.
    EXPECT_EQ(shown.rfind("beach", 0), 0u) << shown;
    EXPECT_EQ(badText, "Filenames may not contain any of the characters:\n\\ / : * ? \" < > |");
    // The refused name with the colon left the dialog open, and only the second one is returned.
    EXPECT_EQ(newName, "sea.jpg");
}

TEST_F(FileDialogsTest, RenameCarriesDescriptionAndRefusesATakenName) {
    Put(Src("a.jpg"), "a");
    Put(Src("b.jpg"), "b");
    Put(Src("descript.ion"), "a.jpg the sea\r\n");
    ASSERT_TRUE(RenameItem(host_, nullptr, src_, "a.jpg", "c.jpg", nullptr));
    std::string text;
    EXPECT_TRUE(DescriptionFile::ReadOne(Src("c.jpg").c_str(), true, &text));
    EXPECT_EQ(text, "the sea");
    // The line must have moved to the new name and not been copied, so nothing may be found under
    // the old one.
    EXPECT_FALSE(DescriptionFile::ReadOne(Src("a.jpg").c_str(), true, &text));

    std::string caption;
    gui::DialogSteps driver({[&] {
        HWND box = gui::FindDialog(kRenameCaption, IDOK);
        if (!box) return false;
        caption = gui::WindowText(box);
        gui::PressKey(VK_RETURN);
        return gui::ToFront(box);
    }});
    // b.jpg exists, so the rename is refused with a message box, which the driver has to close
    // before the call can return. Neither file may change.
    EXPECT_FALSE(RenameItem(host_, nullptr, src_, "c.jpg", "b.jpg", nullptr));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(Bytes(Src("b.jpg")), "b");
    EXPECT_EQ(Bytes(Src("c.jpg")), "a");
}

TEST_F(FileDialogsTest, DeleteToTheRecycleBinOrForGood) {
    // The bin is shared by everything the user deletes, so the process id makes the name unique
    // enough to be found there under exactly this name.
    const std::string name = "recycled-" + std::to_string(GetCurrentProcessId()) + ".jpg";
    Put(Src(name), "to the bin");
    Put(Src("gone.jpg"), "for good");
    Put(Src("descript.ion"), name + " binned\r\ngone.jpg gone\r\nkept.jpg kept\r\n");
    Put(Src("kept.jpg"), "kept");
    ASSERT_TRUE(DeleteItems(nullptr, {Src(name)}, false, false));
    // The last argument chooses deletion for good; the call before it leaves the argument false
    // and sends its file to the bin.
    ASSERT_TRUE(DeleteItems(nullptr, {Src("gone.jpg")}, false, true));
    EXPECT_FALSE(Exists(Src(name)));
    EXPECT_FALSE(Exists(Src("gone.jpg")));
    // kept.jpg is named here too although it was not deleted. Its description has to stay, so
    // being in the list is not enough to lose a line.
    ForgetDeletedItems(host_, src_, {name, "gone.jpg", "kept.jpg"}, nullptr);
    std::string text;
    EXPECT_FALSE(DescriptionFile::ReadOne(Src("gone.jpg").c_str(), true, &text));
    EXPECT_TRUE(DescriptionFile::ReadOne(Src("kept.jpg").c_str(), true, &text));

    // Wine names the Linux home folder as a Windows path (\??\Z:\home\...).
    char home[MAX_PATH] = {};
    // Outside Wine the variable is not set and the test stops here. The checks on the files and
    // descriptions above have been made by then.
    if (!GetEnvironmentVariableA("WINEHOMEDIR", home, sizeof home)) GTEST_SKIP() << "no Linux home folder";
    std::string trash = home;
    if (trash.rfind("\\??\\", 0) == 0) trash.erase(0, 4);
    trash += "\\.local\\share\\Trash";
    EXPECT_EQ(Bytes(trash + "\\files\\" + name), "to the bin");
    // The trash keeps a deleted file in two parts, the content under files and a record about it
    // under info.
    EXPECT_TRUE(Exists(trash + "\\info\\" + name + ".trashinfo"));
    // Both parts lie outside the test's own folders, so they have to be removed by hand.
    DeleteFileA((trash + "\\files\\" + name).c_str());
    DeleteFileA((trash + "\\info\\" + name + ".trashinfo").c_str());
}

TEST_F(FileDialogsTest, NewFoldersAndShortcuts) {
    const std::wstring first = gui::LoadResourceString(IDS_NEW_FOLDER);
    const std::string made = NewFolder(host_, nullptr, dst_);
    const std::string second = NewFolder(host_, nullptr, dst_);
    EXPECT_EQ(gui::Wide(NameOfPath(made)), first);
    // The number stands between full-width brackets. The literal is split before the 2 because the
    // hex escape would otherwise take it in as another digit.
    EXPECT_EQ(gui::Wide(NameOfPath(second)), first + L"\xff08" L"2\xff09");  // （2）
    EXPECT_TRUE(GetFileAttributesA(second.c_str()) & FILE_ATTRIBUTE_DIRECTORY);

    Put(Src("a.jpg"), "a");
    StringList sources;
    sources.Add(Src("a.jpg").c_str());
    // A drive root has no file name to call the shortcut after, so it becomes "(C)" from the drive
    // letter.
    sources.Add("C:\\");
    EXPECT_EQ(CreateShortcuts(host_, nullptr, sources, src_), 2);
    // The same call again must leave the first shortcuts alone and create two more, with _2 added
    // to their names.
    EXPECT_EQ(CreateShortcuts(host_, nullptr, sources, src_), 2);
    const auto listing = Listing(src_);
    // A set makes the comparison independent of the order in which the folder is listed.
    const std::set<std::string> names(listing.begin(), listing.end());
    EXPECT_EQ(names, (std::set<std::string>{"a.jpg", "a.lnk", "a_2.lnk", "(C).lnk", "(C)_2.lnk"}));

    // COM has to be initialised on this thread before the shell link object can be created.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkA* link = nullptr;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                           reinterpret_cast<void**>(&link))));
    IPersistFile* file = nullptr;
    ASSERT_TRUE(SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))));
    // The numbered shortcut is opened to show that only its own name was changed and that it still
    // points to a.jpg.
    const std::wstring linkPath = gui::Wide(Src("a_2.lnk"));
    EXPECT_TRUE(SUCCEEDED(file->Load(linkPath.c_str(), STGM_READ)));
    char target[MAX_PATH] = {};
    link->GetPath(target, sizeof target, nullptr, 0);
    EXPECT_TRUE(SamePath(target, Src("a.jpg"))) << target;
    // Both interfaces have to be released before CoUninitialize, after which they may no longer be
    // called.
    file->Release();
    link->Release();
    CoUninitialize();
}

}  // namespace
