/*
 * Finds a command's tool tip text by scanning a constant table from the top and returning the
 * string id of the first row that matches. Different commands may lead to one string: 20105 and
 * 20261 both give IDS_TIP_DELETE. No state is kept between calls.
 */
#include "ui/command_tips.h"

#include "resources/resource.h"

namespace {

struct CommandTip {
    int command;
    int string;
};

// List a command only once, since a second row for it would never be reached. The rows are not in
// number order, so the lookup has to stay a linear scan.
constexpr CommandTip kTips[] = {
    // The browser's buttons.
    {20100, IDS_TIP_VIEW}, {20101, IDS_TIP_PREVIEW}, {20104, IDS_TIP_RENAME}, {20105, IDS_TIP_DELETE},
    {20107, IDS_TIP_DESCRIBE}, {20108, IDS_TIP_EDIT}, {20110, IDS_TIP_REFRESH}, {20112, IDS_TIP_OPTIONS},
    {20113, IDS_TIP_ABOUT}, {20114, IDS_TIP_HELP}, {20116, IDS_TIP_OPEN_DEFAULT}, {20117, IDS_TIP_UP},
    {20119, IDS_TIP_LARGE_ICONS}, {20120, IDS_TIP_SMALL_ICONS}, {20121, IDS_TIP_LIST}, {20122, IDS_TIP_DETAILS},
    {20136, IDS_TIP_PRINT}, {20145, IDS_TIP_WALLPAPER}, {20169, IDS_TIP_THUMBNAILS}, {20285, IDS_TIP_COPY_TO},
    {20288, IDS_TIP_MOVE_TO}, {20327, IDS_TIP_FIND_IMAGES},
    // The viewer's own buttons.
    {20154, IDS_TIP_BROWSE}, {20257, IDS_TIP_OPEN}, {20223, IDS_TIP_PREVIOUS_PAGE}, {20222, IDS_TIP_NEXT_PAGE},
    {20147, IDS_TIP_PREVIOUS_IMAGE}, {20148, IDS_TIP_NEXT_IMAGE}, {20150, IDS_TIP_SLIDE_SHOW},
    {20151, IDS_TIP_RELOAD}, {20153, IDS_TIP_ZOOM_OUT}, {20234, IDS_TIP_ACTUAL_SIZE}, {20152, IDS_TIP_ZOOM_IN},
    {20258, IDS_TIP_PRINT}, {20264, IDS_TIP_WALLPAPER}, {20290, IDS_TIP_COPY_TO}, {20291, IDS_TIP_MOVE_TO},
    {20261, IDS_TIP_DELETE}, {20262, IDS_TIP_RENAME}, {20263, IDS_TIP_DESCRIBE},
};

}  // namespace

int ToolTipStringId(int command) {
    for (const CommandTip& tip : kTips)
        if (tip.command == command) return tip.string;
    return 0;
}
