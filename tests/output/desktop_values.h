// The desktop's wallpaper values under HKEY_CURRENT_USER, for tests that set
// the wallpaper and put everything back afterwards. One such test at a time:
// they share these values and the wallpaper file.
#pragma once

#include <windows.h>

#include "tests/win32/harness/gui_harness.h"

#include <string>
#include <vector>

namespace desktop {

constexpr char kKey[] = "Control Panel\\desktop";
constexpr const char* kValues[] = {"Wallpaper", "TileWallpaper", "PrevWallpaper", "PrevTileWallpaper"};

// "<none>" when the value is missing.
inline std::string Value(const char* name) {
    char text[MAX_PATH * 2] = {};
    DWORD size = sizeof(text);
    if (RegGetValueA(HKEY_CURRENT_USER, kKey, name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return "<none>";
    return text;
}

// "<none>" removes the value.
inline void SetValue(const char* name, const std::string& value) {
    if (value == "<none>") {
        RegDeleteKeyValueA(HKEY_CURRENT_USER, kKey, name);
        return;
    }
    RegSetKeyValueA(HKEY_CURRENT_USER, kKey, name, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

// Holds the values for one test and puts them back when it goes.
class Guard {
public:
    Guard() {
        for (const char* name : kValues) saved_.push_back(Value(name));
    }
    ~Guard() {
        for (size_t i = 0; i < saved_.size(); ++i) SetValue(kValues[i], saved_[i]);
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    gui::NamedLock lock_{L"PixoraTests.Wallpaper"};
    std::vector<std::string> saved_;
};

}  // namespace desktop
