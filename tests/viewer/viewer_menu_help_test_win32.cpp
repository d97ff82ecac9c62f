// Every command of the viewer's menus has a help line for the status bar:
// the string whose id is the command's id.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "tests/win32/harness/gui_harness.h"
#include "resources/resource.h"

namespace {

// Calls check for every command item of `menu` and its submenus.
template <class Check>
void ForEachCommand(HMENU menu, const std::string& path, Check check) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char label[128] = {};
        GetMenuStringA(menu, i, label, sizeof(label), MF_BYPOSITION);
        if (HMENU sub = GetSubMenu(menu, i)) {
            ForEachCommand(sub, path + "/" + label, check);
            continue;
        }
        const UINT id = GetMenuItemID(menu, i);
        if (id != 0 && id != static_cast<UINT>(-1)) check(id, path + "/" + label);
    }
}

TEST(ViewerMenuHelp, EveryMenuCommandHasAHelpLine) {
    for (int resource : {IDR_VIEWER_MENU, IDR_VIEWER_CONTEXT_MENU}) {
        HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resource));
        ASSERT_TRUE(menu) << resource;
        int commands = 0;
        ForEachCommand(menu, std::to_string(resource), [&](UINT id, const std::string& where) {
            SCOPED_TRACE(where);
            ++commands;
            const std::wstring help = gui::LoadResourceString(id);
            // Simplified Chinese, as the program's other texts.
            ASSERT_FALSE(help.empty()) << id;
            EXPECT_TRUE(help[0] >= 0x4E00 && help[0] <= 0x9FFF) << id;
        });
        EXPECT_GT(commands, 10) << resource;
        DestroyMenu(menu);
    }
}

}  // namespace
