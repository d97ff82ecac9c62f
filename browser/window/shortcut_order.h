// The order of the shortcuts pane: by target kind (unresolved first, then
// folders, programs, other files), then by the target's extension (a target
// without a dot first, extensions compared ignoring case), then by label in
// the user locale's order. Plain data, so the order is tested everywhere.
#pragma once

#include <string>

namespace shortcuts {

// targetKind values.
constexpr int kUnresolved = 0;  // not resolved, or the target is gone
constexpr int kFolder = 1;
constexpr int kProgram = 2;     // the shell reports an executable type
constexpr int kOtherFile = 3;

struct SortKey {
    int targetKind = kUnresolved;
    std::string target;
    std::string label;
};

// True when a goes before b.
bool Before(const SortKey& a, const SortKey& b);

// The text of path's last component from its last dot ("" without one).
std::string TargetExtension(const std::string& path);

}  // namespace shortcuts
