// The pages of the Options sheet in their order: the three the browser
// alone shows (indexes 0 to 2), then the five both windows show (3 to 7).
#pragma once

#include <memory>
#include <vector>

#include "output/options_page.h"

using OptionsPages = std::vector<std::unique_ptr<OptionsPage>>;

constexpr int kOptionsPageCount = 8;
constexpr int kFirstViewerOptionsPage = 3;

// Browser, File list, Thumbnails.
void AddBrowserOptionsPages(OptionsSheetState& state, OptionsPages& pages);
// Viewer, Slide show, Display, File management, Misc.
void AddSharedOptionsPages(OptionsSheetState& state, OptionsPages& pages);
