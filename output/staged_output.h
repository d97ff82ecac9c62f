// An output file written beside its target under a temporary name and put in
// the target's place only when it is complete, so a failed or cancelled
// write never leaves a broken file nor destroys the one it would replace.
#pragma once

#include <string>

class StagedOutput {
public:
    // Picks a new temporary file in the target's folder; Ready() tells success.
    explicit StagedOutput(const std::string& target);
    // Removes the temporary file unless it was committed.
    ~StagedOutput();
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    bool Ready() const { return !temporary_.empty(); }
    // Where the writer writes.
    const std::string& TemporaryPath() const { return temporary_; }
    // Replaces the target by the finished file; false (the temporary file
    // then goes with the object and the target stays) when it cannot.
    bool Commit();

private:
    std::string target_;
    std::string temporary_;
    bool committed_ = false;
};
