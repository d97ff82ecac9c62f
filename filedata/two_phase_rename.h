// Renaming a group of files through temporary names, so that new names may
// reuse old ones in any order, undone completely when any step fails.
// Platform-neutral: the file system calls come in as steps.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

enum class RenameFailure {
    None,
    TemporaryName,  // no temporary name could be made
    MoveToTemporary,
    MoveToNewName,
    Cancelled,
};

struct RenameSteps {
    // A free temporary name in the folder (the call may leave no file behind).
    std::function<bool(std::string* name)> makeTemporary;
    std::function<bool(const std::string& from, const std::string& to)> move;
    // Polled before each file.
    std::function<bool()> cancelled;
    // Files done so far out of twice their number (phase 1, then phase 2).
    std::function<void(size_t done)> progress;
    // Called at the failing step, before anything is moved back, with the
    // names involved (old and temporary name; for MoveToNewName the
    // temporary and the new name).
    std::function<void(RenameFailure failure, const std::string& first, const std::string& second)> failed;
};

// A file that could not be given back its old name: where it is now.
struct StrandedFile {
    std::string oldName;
    std::string currentName;
};

struct RenameOutcome {
    RenameFailure failure = RenameFailure::None;
    std::vector<StrandedFile> stranded;  // empty when the rollback was complete
    bool Succeeded() const { return failure == RenameFailure::None; }
};

// Phase 1 moves every old name to a temporary name, phase 2 every temporary
// name to its new name. A failure or cancel in either phase moves every
// file back to its old name (new names to their temporary names first).
// newNames holds one name per old name.
RenameOutcome RenameThroughTemporaryNames(const std::vector<std::string>& oldNames,
                                          const std::vector<std::string>& newNames, const RenameSteps& steps);
