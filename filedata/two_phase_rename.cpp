/*
 * Renames a group in two passes, old to temporary and then temporary to new, recording in each
 * File where it currently is. The first failure or cancel ends both loops, and MoveBack then uses
 * those records to undo the moves made. The makeTemporary and move steps must be set; the other
 * callbacks may be empty.
 */
#include "filedata/two_phase_rename.h"

namespace {

enum class Place { Old, Temporary, New };

struct File {
    // Points into the caller's vectors, which must stay unchanged during the call.
    const std::string* oldName;
    const std::string* newName;
    std::string temporary;
    Place place = Place::Old;
};

void Report(const RenameSteps& steps, RenameFailure failure, const std::string& first, const std::string& second) {
    if (steps.failed) steps.failed(failure, first, second);
}

// Every file back to its old name; what cannot be moved stays where it is
// and is listed.
std::vector<StrandedFile> MoveBack(std::vector<File>& files, const RenameSteps& steps) {
    // New names are cleared in a pass of their own because one may be another file's old name.
    // After a swap of a and b, moving b straight back to a would meet the other file there.
    for (File& f : files) {
        if (f.place == Place::New && steps.move(*f.newName, f.temporary)) f.place = Place::Temporary;
    }
    for (File& f : files) {
        if (f.place == Place::Temporary && steps.move(f.temporary, *f.oldName)) f.place = Place::Old;
    }
    std::vector<StrandedFile> stranded;
    for (const File& f : files) {
        if (f.place == Place::Temporary) stranded.push_back({*f.oldName, f.temporary});
        if (f.place == Place::New) stranded.push_back({*f.oldName, *f.newName});
    }
    return stranded;
}

bool Cancelled(const RenameSteps& steps) { return steps.cancelled && steps.cancelled(); }

void Progress(const RenameSteps& steps, size_t done) {
    if (steps.progress) steps.progress(done);
}

}  // namespace

RenameOutcome RenameThroughTemporaryNames(const std::vector<std::string>& oldNames,
                                          const std::vector<std::string>& newNames, const RenameSteps& steps) {
    RenameOutcome outcome;
    if (oldNames.size() != newNames.size()) {
        // Nothing has been moved yet, and the failed callback is not called.
        outcome.failure = RenameFailure::MoveToNewName;
        return outcome;
    }
    std::vector<File> files(oldNames.size());
    for (size_t i = 0; i < files.size(); ++i) {
        files[i].oldName = &oldNames[i];
        files[i].newName = &newNames[i];
    }

    for (size_t i = 0; i < files.size() && outcome.Succeeded(); ++i) {
        File& f = files[i];
        if (Cancelled(steps)) {
            // A cancel is returned in the outcome without a call to failed.
            outcome.failure = RenameFailure::Cancelled;
        } else if (!steps.makeTemporary(&f.temporary) && !steps.makeTemporary(&f.temporary)) {
            Report(steps, RenameFailure::TemporaryName, *f.oldName, f.temporary);
            outcome.failure = RenameFailure::TemporaryName;
        } else if (!steps.move(*f.oldName, f.temporary)) {
            Report(steps, RenameFailure::MoveToTemporary, *f.oldName, f.temporary);
            outcome.failure = RenameFailure::MoveToTemporary;
        } else {
            // Set only after the move succeeded, since MoveBack relies on it.
            f.place = Place::Temporary;
            Progress(steps, i + 1);
        }
    }

    for (size_t i = 0; i < files.size() && outcome.Succeeded(); ++i) {
        File& f = files[i];
        if (Cancelled(steps)) {
            outcome.failure = RenameFailure::Cancelled;
        } else if (!steps.move(f.temporary, *f.newName)) {
            Report(steps, RenameFailure::MoveToNewName, f.temporary, *f.newName);
            outcome.failure = RenameFailure::MoveToNewName;
        } else {
            f.place = Place::New;
            // Continues the phase 1 count: with three files, phase 2 reports 4 to 6.
            Progress(steps, files.size() + i + 1);
        }
    }

    if (!outcome.Succeeded()) outcome.stranded = MoveBack(files, steps);
    return outcome;
}
