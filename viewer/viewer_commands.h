// Command ids of the viewer's menus, accelerators and tool bar. The numbers
// are fixed: the browser, help topics and the string table refer to them.
#pragma once

namespace cmd {
// Command ids arrive in the low word of WM_COMMAND's wParam, so a new one has to fit in 16 bits
// and differ from the others here. The numbers have gaps and are not fully in order: 20108 stands
// after 20116.
constexpr int kOptions = 20112;
constexpr int kAbout = 20113;
constexpr int kHelpContents = 20114;
constexpr int kExit = 20115;
constexpr int kOpenDefault = 20116;
constexpr int kEditDefault = 20108;
constexpr int kEscape = 20146;
constexpr int kPreviousImage = 20147;
constexpr int kNextImage = 20148;
constexpr int kFullScreen = 20149;
constexpr int kSlideShow = 20150;
constexpr int kReload = 20151;
constexpr int kZoomIn = 20152;
constexpr int kZoomOut = 20153;
constexpr int kBrowse = 20154;
constexpr int kFirstImage = 20161;
constexpr int kLastImage = 20162;
constexpr int kMinimize = 20163;
constexpr int kOpenWith = 20166;
constexpr int kEditWith = 20167;
constexpr int kShowStatusBar = 20218;
constexpr int kNextPage = 20222;
constexpr int kPreviousPage = 20223;
constexpr int kFirstPage = 20224;
constexpr int kLastPage = 20225;
constexpr int kShowToolBar = 20231;
constexpr int kFit = 20233;
constexpr int kActualSize = 20234;
constexpr int kShowMenuBar = 20249;
constexpr int kClose = 20250;
constexpr int kCloseAll = 20252;
constexpr int kOpen = 20257;
constexpr int kPrint = 20258;
constexpr int kCopyPicture = 20259;
constexpr int kDelete = 20261;
constexpr int kRename = 20262;
constexpr int kDescribe = 20263;
constexpr int kWallpaper = 20264;
constexpr int kWallpaperCentred = 20265;
constexpr int kWallpaperTiled = 20266;
constexpr int kWallpaperRestore = 20267;
constexpr int kSlideNext = 20270;
constexpr int kHomePage = 20271;
constexpr int kSlidePrevious = 20273;
constexpr int kPageSetup = 20276;
constexpr int kHelpTopic = 20280;
constexpr int kPaste = 20283;
constexpr int kCopyTo = 20290;
constexpr int kMoveTo = 20291;
constexpr int kToggleAutoShrink = 20318;
constexpr int kToggleAutoZoom = 20319;
constexpr int kLockZoom = 20320;
constexpr int kSaveWindowPosition = 20321;
constexpr int kZoomToSelection = 20335;
constexpr int kRemoveSelection = 20336;
constexpr int kSaveAs = 20339;
constexpr int kSaveSequence = 20340;
constexpr int kCut = 20342;
// Lies below 0xF000, where the system's own SC_ commands start, so it equals none of them in
// WM_SYSCOMMAND. Masking wParam with 0xFFF0, as is usual for the SC_ commands, would turn 200 into
// 192, so this id has to be compared unmasked.
constexpr int kAlwaysOnTop = 200;  // system menu item
}  // namespace cmd

namespace viewer_res {
// Falls in the gap between kBrowse (20154) and kFirstImage (20161) and so equals none of the
// command ids.
constexpr int kMenuBar = 20155;
constexpr int kContextMenu = 109;
constexpr int kAccelerators = 211;
constexpr int kToolBarBitmap = 108;
constexpr int kSelectCursor = 117;
constexpr int kOverSelectionCursor = 118;
constexpr int kToolBarId = 101;
constexpr int kStatusBarId = 100;
constexpr int kViewId = 102;
// Timer ids are a number space of their own, so 100 to 102 may repeat the values of kStatusBarId,
// kToolBarId and kViewId. Timers on one window need different ids: SetTimer with an id already in
// use there replaces that timer.
constexpr int kSlideTimer = 100;
constexpr int kStartupTimer = 101;
constexpr int kEdgeTimer = 102;
// A file's shell icon has arrived (lParam: a FileIconAnswer*).
constexpr UINT kFileIconMessage = WM_APP + 1;
}  // namespace viewer_res
