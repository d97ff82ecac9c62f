// Text typed as the user types it: one batch of Unicode key events to the
// foreground window's focus (a batch, so an edit control that selects its
// text on activation does not see each key replace the last).
#pragma once

#include <string>

namespace gui {

void TypeText(const std::wstring& text);

}  // namespace gui
