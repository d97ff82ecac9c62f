/*
 * Prepares the filter text for the open dialog and turns its names buffer into a list of full
 * paths. The buffer is first cut into entries by the layout in use; a lone entry is then taken as
 * a file, while several are read as a folder followed by names. Joining, checking and completing
 * the paths goes through the caller's callbacks, so nothing here touches the disk.
 */
#include "output/open_dialog_result.h"

#include <algorithm>
#include <cstring>

std::string BuildOpenFilter(bool offerSequences) {
    std::string filter;
    // The terminator is added separately because appending a C string stops before its own.
    auto add = [&filter](const char* text) {
        filter += text;
        filter += '\0';
    };
    add("Image Files");
    std::string patterns =
        "*.BMP;*.DCX;*.DIB;*.GIF;*.IFF;*.JPG;*.JPEG;*.JPE;*.JIF;*.JFIF;*.PCD;*.PCX;*.PIC;*.PNG;*.PSD;*.RLE;"
        "*.TGA;*.TIF;*.TIFF;*.WEBP;*.WMF";
    // Offering sequences also puts a pair in the middle, which moves "All Files" from the second
    // filter to the third.
    if (offerSequences) patterns += ";*.QIS";
    add(patterns.c_str());
    if (offerSequences) {
        add("Image sequences (*.QIS)");
        add("*.QIS");
    }
    add("All Files (*.*)");
    add("*.*");
    filter += '\0';
    return filter;
}

namespace {

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    // A drive root already ends in a backslash: "C:\" and "a.bmp" must give "C:\a.bmp", without a
    // doubled separator.
    const char last = folder.back();
    if (last == '\\' || last == '/') return folder + name;
    return folder + "\\" + name;
}

// Adds one chosen entry; false once the list is full.
bool AddEntry(const std::string& folder, const std::string& name, const OpenResultFiles& files,
              std::vector<std::string>* out) {
    if (out->size() >= kOpenMaxResults) return false;
    std::string combined = Join(folder, name);
    if (!files.exists(combined)) combined = name;
    std::string full = files.fullPath(combined);
    // A name that cannot be completed is dropped, yet the result stays true so that the remaining
    // names are still read.
    if (!full.empty()) out->push_back(full);
    return true;
}

}  // namespace

std::vector<std::string> BuildOpenResult(const char* buffer, size_t size, bool explorer,
                                         const OpenResultFiles& files) {
    std::vector<std::string> result;
    if (!buffer || size == 0) return result;
    // Only what lies inside the buffer counts, terminated or not.
    std::vector<std::string> entries;
    if (explorer) {
        size_t at = 0;
        while (at < size && buffer[at] != '\0') {
            const char* start = buffer + at;
            // For "C:\pics", "a.bmp", "b.bmp" the entries start at 0, 8 and 14, and the zero at 20
            // ends the loop. An entry without a zero runs to the buffer's end and pushes the
            // offset past it.
            const void* nul = std::memchr(start, '\0', size - at);
            const size_t length = nul ? static_cast<const char*>(nul) - start : size - at;
            entries.emplace_back(start, length);
            at += length + 1;
        }
    } else {
        const char* end = static_cast<const char*>(std::memchr(buffer, '\0', size));
        std::string text(buffer, end ? end - buffer : size);
        size_t at = 0;
        while (at < text.size()) {
            const size_t blank = text.find(' ', at);
            const size_t stop = blank == std::string::npos ? text.size() : blank;
            // Blanks in a row yield no empty entries.
            if (stop > at) entries.push_back(text.substr(at, stop - at));
            at = stop + 1;
        }
    }
    if (entries.empty()) return result;
    if (entries.size() == 1) {
        AddEntry("", entries[0], files, &result);
    } else {
        for (size_t i = 1; i < entries.size(); ++i) {
            if (!AddEntry(entries[0], entries[i], files, &result)) break;
        }
    }
    // Reversed only after the limit was applied, so an overlong selection loses the names listed
    // last.
    if (explorer) std::reverse(result.begin(), result.end());
    return result;
}

std::string FolderWithBackslash(const std::string& path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FirstQuotedName(const std::string& spec) {
    const size_t open = spec.find('"');
    if (open == std::string::npos) return spec;
    const size_t close = spec.find('"', open + 1);
    // Without a closing quote, as in text that was cut short, the rest is taken.
    if (close == std::string::npos) return spec.substr(open + 1);
    return spec.substr(open + 1, close - open - 1);
}
