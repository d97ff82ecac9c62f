// The viewer's zoom state: the factor, the lock, the selection and the
// flags that say who sized the window last. Plain data with its rules; the
// frame applies it to the windows.
#pragma once

// A rectangle in 1/10000 of the full picture's width and height.
struct UnitRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
};

class ZoomState {
public:
    // Shown size ÷ full size; 1 shows the picture as it is.
    double Factor() const { return factor_; }
    void SetFactor(double factor) { factor_ = factor; }
    // A locked zoom keeps its factor from picture to picture.
    bool Locked() const { return locked_; }
    void SetLocked(bool on) { locked_ = on; }

    // Another picture is shown: its selection goes, and an unlocked factor
    // starts again at 1; the window is neither auto- nor user-sized for it.
    void NewPicture() {
        ClearSelection();
        if (!locked_) factor_ = 1.0;
        autoSized_ = false;
        userResized_ = false;
    }

    const UnitRect& Selection() const { return selection_; }
    void SetSelection(const UnitRect& r) { selection_ = r; }
    void ClearSelection() { selection_ = {}; }

    // The next band made zooms to itself instead of becoming the selection.
    bool ZoomToSelectionArmed() const { return zoomToSelectionArmed_; }
    void SetZoomToSelectionArmed(bool on) { zoomToSelectionArmed_ = on; }

    // The user sized the window (a fit then keeps the size the user chose).
    bool UserResized() const { return userResized_; }
    void SetUserResized(bool on) { userResized_ = on; }
    // The program sized the window to the picture.
    bool AutoSized() const { return autoSized_; }
    void SetAutoSized(bool on) { autoSized_ = on; }

private:
    double factor_ = 1.0;
    bool locked_ = false;
    UnitRect selection_;
    bool zoomToSelectionArmed_ = false;
    bool userResized_ = false;
    bool autoSized_ = false;
};
