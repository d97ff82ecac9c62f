// File helpers for tests under Wine: shell shortcuts and whole folders.
#pragma once

#include <string>

namespace gui {

// Saves a shell shortcut at linkPath pointing to target (COM must be
// initialised on the calling thread).
bool MakeShortcut(const std::string& linkPath, const std::string& target);
// Deletes folder with everything in it, read-only and hidden files included.
void RemoveTree(const std::string& folder);

}  // namespace gui
