// Converting image files to BMP, JPEG or PCX: the output name and its rules
// for existing files, the full-depth load, the writer, the description that
// follows the file and the removal of the source. Platform-neutral: what
// the user sees (progress, questions, messages) goes through a ConvertHost.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/convert_options.h"

// Gives target the description of source. The file-data layer supplies it
// (the source's entry read without OEM conversion, written for the target
// with the hidden flag set and without OEM conversion). Empty: nothing is
// copied.
using DescriptionCopier = std::function<void(const std::string& source, const std::string& target)>;

class ConvertHost {
public:
    virtual ~ConvertHost() = default;
    // With a progress window the load and the write run in steps between
    // which Cancelled is asked; without one each runs in one go.
    virtual bool ShowsProgress() const = 0;
    // "Converting source -> target" with the bar at position.
    virtual void ShowConverting(const std::string& sourceTitle, const std::string& targetTitle, int position) = 0;
    virtual void SetBar(int position) = 0;
    // Handles pending input (the Cancel button among it); true once cancelled.
    virtual bool Cancelled() = 0;
    virtual void ClearCancelled() = 0;
    // The output exists and the rule says ask: true replaces it.
    virtual bool ConfirmReplace(const std::string& target) = 0;
    virtual void SourceUnreadable(const std::string& source) = 0;
    virtual void OutputUnwritable(const std::string& target) = 0;
    // Removing the source failed; the platform's last error says why.
    virtual void SourceNotRemoved(const std::string& source) = 0;
    // The wait cursor while a load or write runs without a progress window.
    virtual void Busy(bool) {}
};

enum class ConvertOutcome { Converted, Skipped, Failed, Cancelled };

// The output path: source with the output format's extension; a free name
// (with "_" and a number) under rule rename, or when it is the source's own
// name and the source is to be removed. *sameName: the plain output path is
// the source (case ignored).
bool ConvertTargetOf(const std::string& source, const ConvertOptions& options, std::string* target,
                     bool* sameName);

// Converts one file; the progress bar runs from base to base + 100.
ConvertOutcome ConvertOneFile(const std::string& source, const ConvertOptions& options, ConvertHost& host,
                              int base, const DescriptionCopier& copyDescription);

// Converts every file in turn (file i on the bar from 100 × i), stopping
// when cancelled. True when any file was converted.
bool ConvertBatch(const std::vector<std::string>& sources, const ConvertOptions& options, ConvertHost& host,
                  const DescriptionCopier& copyDescription);
