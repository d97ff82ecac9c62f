// The slide-show state of the viewer: the order, the direction and wrap of
// the last move, whether the show runs and whether its tick waits for the
// read-ahead picture. Plain data with its rules; the frame runs the timer.
#pragma once

#include "viewer/slide_order.h"

class SlideShowState {
public:
    SlideOrder& Order() { return order_; }
    const SlideOrder& Order() const { return order_; }

    // The direction (direction::k…) and wrap of the last move.
    int Direction() const { return direction_; }
    bool Wrap() const { return wrap_; }
    void SetMove(int direction, bool wrap) {
        direction_ = direction;
        wrap_ = wrap;
    }

    bool Running() const { return running_; }
    void SetRunning(bool on) { running_ = on; }
    bool WaitingForReadAhead() const { return waitingForReadAhead_; }
    void SetWaitingForReadAhead(bool on) { waitingForReadAhead_ = on; }

    // The list was replaced or emptied: forward without wrap, no random
    // order, nothing waited for.
    void Reset() {
        order_.Reset();
        SetMove(direction::kForward, false);
        waitingForReadAhead_ = false;
    }

    // True when a running show stops at current (of count files): without
    // wrap at the end its last move was heading for.
    bool AtEnd(int current, int count, bool wrapOption) const;
    // The direction that steps back against a sequence mode.
    static int Reverse(int mode);

private:
    SlideOrder order_;
    int direction_ = direction::kForward;
    bool wrap_ = false;
    bool running_ = false;
    bool waitingForReadAhead_ = false;
};
