// Drives modal dialogs and message boxes of the test's own thread as a user
// does: a thread timer runs steps while the code under test sits in its
// modal loops (keys and clicks go through SendInput, see user_input.h).
// Past the deadline every dialog of the thread is cancelled, so a failing
// test cannot hang.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/win32/harness/dialogs.h"
#include "tests/win32/harness/user_input.h"

namespace gui {

// A step acting on a dialog it was given; true when it is done.
using DialogStep = std::function<bool(HWND dialog)>;

// Made and destroyed on the thread whose modal loops it drives (its timer is
// that thread's); several may be alive at once.
class DialogSteps {
public:
    // A step returns true when it is done, false to be run again at the
    // next tick (a dialog not up yet, a key that another window took).
    using Step = std::function<bool()>;

    static constexpr DWORD kTimeoutMs = 30000;
    static constexpr DWORD kTickMs = 50;

    explicit DialogSteps(std::vector<Step> steps, DWORD timeoutMs = kTimeoutMs);
    // Every step on the dialog of that caption (UTF-8), run while it is up;
    // the deadline is kept only while it is up too.
    DialogSteps(const std::string& caption, std::vector<DialogStep> steps, DWORD timeoutMs = kTimeoutMs);
    ~DialogSteps();
    DialogSteps(const DialogSteps&) = delete;
    DialogSteps& operator=(const DialogSteps&) = delete;

    // Every step done before the deadline.
    bool Finished() const { return next_ == steps_.size() && !timedOut_; }
    // How many steps are done: where a failed run stopped.
    size_t StepsDone() const { return next_; }
    bool TimedOut() const { return timedOut_; }
    // With a caption: how many times a dialog of it came up (a new window,
    // or one shown again after it had gone).
    int DialogsSeen() const { return dialogsSeen_; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD);
    void OnTick();

    std::vector<Step> steps_;
    std::string caption_;  // empty: steps find their own windows
    HWND shown_ = nullptr;
    int dialogsSeen_ = 0;
    size_t next_ = 0;
    DWORD deadline_;
    UINT_PTR timer_ = 0;
    bool timedOut_ = false;
    bool busy_ = false;  // a step pumping messages does not run the next one
};

// Runs the step on the dialog of that caption (UTF-8) once it is up: it
// acts on it, or waits for something to hold on it.
DialogSteps::Step InDialog(const std::string& caption, DialogStep step);

// Finds the dialog of that caption holding a control of that id (0: any),
// brings it to the front (keys and clicks then reach it) and acts on it.
DialogSteps::Step OnDialog(const std::string& caption, int controlId, DialogStep act);

// Presses a key in the dialog of that caption once it is up and in front.
DialogSteps::Step PressIn(const std::string& caption, WORD key);

// Clicks a button of the dialog of that caption, as the user does.
DialogSteps::Step ClickButton(const std::string& caption, int buttonId);

}  // namespace gui
