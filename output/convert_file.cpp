#include "output/convert_file.h"

#include <cctype>
#include <cstdint>
#include <memory>

#include "common/path_helpers.h"
#include "common/staged_file.h"
#include "imagelib/image_document.h"
#include "output/convert_formats.h"
#include "output/full_depth_load.h"
#include "output/picture_output.h"

namespace {

bool SamePath(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int Scaled(int value, int span, int whole) {
    return whole > 0 ? static_cast<int>(static_cast<int64_t>(value) * span / whole) : 0;
}

// Gives the source's name to the output written beside it, or removes the
// source; the output stays when that fails.
void RemoveSource(const std::string& source, const std::string& target, bool sameName, ConvertHost& host) {
    const bool removed = sameName ? MoveFileReplacing(target.c_str(), source.c_str()) : RemoveFile(source.c_str());
    if (!removed) host.SourceNotRemoved(source);
}

}  // namespace

bool ConvertTargetOf(const std::string& source, const ConvertOptions& options, std::string* target,
                     bool* sameName) {
    char path[kMaxPath];
    if (!ChangeExtension(source.c_str(), ConvertFormatOf(options.outputFormat).extension, path, sizeof(path)))
        return false;
    *sameName = SamePath(path, source);
    if (options.existingFile == existing::kRename || (*sameName && options.removeSource)) {
        char unique[kMaxPath];
        if (!MakeUniqueFileName(path, unique, sizeof(unique), '_')) return false;
        *target = unique;
    } else {
        *target = path;
    }
    return true;
}

ConvertOutcome ConvertOneFile(const std::string& source, const ConvertOptions& options, ConvertHost& host,
                              int base, const DescriptionCopier& copyDescription) {
    host.ClearCancelled();
    std::string target;
    bool sameName = false;
    if (!ConvertTargetOf(source, options, &target, &sameName)) {
        host.OutputUnwritable(source);
        return ConvertOutcome::Failed;
    }
    host.ShowConverting(FileNamePart(source.c_str()), FileNamePart(target.c_str()), base);

    if (FileReadable(target.c_str())) {
        if (options.existingFile == existing::kSkip) return ConvertOutcome::Skipped;
        if (options.existingFile == existing::kAsk && !host.ConfirmReplace(target)) return ConvertOutcome::Skipped;
    }

    const bool stepped = host.ShowsProgress();
    if (!stepped) host.Busy(true);
    struct BusyEnd {
        ConvertHost& host;
        bool on;
        ~BusyEnd() {
            if (on) host.Busy(false);
        }
    } busyEnd{host, !stepped};

    // The document (and any hold it has on the source) ends before the source is touched.
    auto document = std::make_unique<ImageDocument>(source.c_str());
    const LoadStep loadStep = [&](int progress) {
        host.SetBar(base + Scaled(progress, 50, 10000));
        return host.Cancelled();
    };
    const LoadOutcome loaded = LoadFullDepth(*document, stepped ? &loadStep : nullptr);
    if (loaded == LoadOutcome::Cancelled) return ConvertOutcome::Cancelled;
    if (loaded != LoadOutcome::Complete) {
        host.SourceUnreadable(source);
        return ConvertOutcome::Failed;
    }

    const WriteStep writeStep = [&](int row, int height) {
        host.SetBar(base + Scaled(row, 50, height) + 50);
        return host.Cancelled();
    };
    const WriteOutcome written = WritePicture(MakePictureWriter(options.outputFormat, options.jpeg),
                                              document->SourceBitmap(), target, stepped ? &writeStep : nullptr);
    if (written == WriteOutcome::Cancelled) return ConvertOutcome::Cancelled;
    if (written != WriteOutcome::Written) {
        host.OutputUnwritable(target);
        return ConvertOutcome::Failed;
    }
    document.reset();

    // The swap under the source's own name keeps the source's description as it is.
    if (sameName && options.removeSource) {
        RemoveSource(source, target, true, host);
    } else {
        if (copyDescription) copyDescription(source, target);
        // With rule replace the output may be the source itself: nothing to remove then.
        if (options.removeSource && !SamePath(source, target)) RemoveSource(source, target, false, host);
    }
    return ConvertOutcome::Converted;
}

bool ConvertBatch(const std::vector<std::string>& sources, const ConvertOptions& options, ConvertHost& host,
                  const DescriptionCopier& copyDescription) {
    bool any = false;
    for (size_t i = 0; i < sources.size(); ++i) {
        const ConvertOutcome outcome =
            ConvertOneFile(sources[i], options, host, static_cast<int>(100 * i), copyDescription);
        if (outcome == ConvertOutcome::Converted) any = true;
        if (outcome == ConvertOutcome::Cancelled || host.Cancelled()) break;
    }
    return any;
}
