// File helpers for tests under Wine: shell shortcuts and whole folders.
#pragma once

#include <string>

namespace gui {

// Saves a shell shortcut at linkPath pointing to target (COM must be
// initialised on the calling thread).
bool MakeShortcut(const std::string& linkPath, const std::string& target);
// Wine's recycle bin: the XDG trash of the Linux home ("" when unknown);
// recycled files land in its "files" folder, their records in "info".
std::string TrashFolder();
// Deletes folder with everything in it, read-only and hidden files included.
void RemoveTree(const std::string& folder);

}  // namespace gui
