// The viewer's geometry rules that need no window: zoom steps, the shown
// percentage, the fit rule, the maximum decode size and selection units.
#pragma once

struct ZoomSize {
    int width = 0;
    int height = 0;
};

// The largest zoom factor (10000 %): the fit rule's upper limit, and the
// bound of every other way the factor is set.
constexpr double kMaxZoomFactor = 100.0;

// The step table, in percent.
extern const int kZoomSteps[18];

// First entry above percent (5000 when none) / largest below (5 when none).
int ZoomInPercent(int percent);
int ZoomOutPercent(int percent);

// Percent shown for a factor: f × 100 rounded half up.
int ShownPercent(double factor);

// The view's zoom percentage for factor f of a document decoded at
// decoded × of a full-size image (truncated at full size, rounded when the
// document was decoded smaller).
int ViewPercent(double factor, ZoomSize full, ZoomSize decoded);
// True when a reduced document is too small for the factor; *needed is the
// decode size the zoom asks for.
bool NeedsLargerDecode(double factor, ZoomSize full, ZoomSize decoded, ZoomSize* needed);

// The fit rule: the factor for full inside area (limited to 0.01..100 and to
// 20 on Windows 95), applied only where shrink (fit < 1) or zoom (fit > 1) is
// allowed; otherwise current is kept. Nothing changes for an empty image.
double FitFactor(double current, ZoomSize full, ZoomSize area, bool autoShrink, bool autoZoom, bool windows95);

// f at most kMaxZoomFactor, and lower still for a picture so large that its
// zoomed size times 100 (the view's percent arithmetic) would not fit an int.
double BoundedFactor(double factor, ZoomSize full);

// Zooming to a selection of selection zoomed pixels: the multiplier that
// fits it into area (at most 100, or 10 on Windows 95) applied to current,
// bounded as above.
double SelectionZoomFactor(double current, ZoomSize full, ZoomSize area, ZoomSize selection, bool windows95);

// (full × f) rounded, when f < 1; else 0 × 0 (full size).
ZoomSize ReducedDecodeSize(double factor, ZoomSize full);

// A selection side in 1/10000 of the full image and back.
int SelectionUnits(int zoomedPixels, int fullSize, double factor);
int SelectionPixels(int units, int fullSize, bool farEdge);
