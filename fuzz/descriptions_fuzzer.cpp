// libFuzzer target for descript.ion files: the input is a file image, read
// by both readers, rewritten and read again; the second reading must give
// the same records, and every record's image section is parsed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "filedata/description_table.h"

namespace {

using Key = std::tuple<std::string, std::string, std::string>;

std::vector<Key> Written(const DescriptionTable& table) {
    std::vector<Key> out;
    table.ForEach([&out](const DescriptionRecord& r) {
        if (!r.IsEmpty()) out.emplace_back(r.name, r.text, r.sections);
    });
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    DescriptionTable table(1 + size % 97);
    ParseDescriptions(text, size, kFolderLineLimit, nullptr, &table);

    const std::string rewritten = FormatDescriptions(table, nullptr);
    DescriptionTable again(13);
    ParseDescriptions(rewritten.data(), rewritten.size(), kFolderLineLimit, nullptr, &again);
    if (Written(table) != Written(again)) __builtin_trap();

    const FileFacts facts{static_cast<uint32_t>(size), 0x5A21, 0x6000};
    std::vector<DescriptionRecord> transferred;
    table.ForEach([&](DescriptionRecord& r) {
        CachedImageInfo info;
        ReadImageInfo(r.sections, facts, &info);
        SetSection(&r.sections, kImageInfoKey, FormatImageInfo(info, facts).c_str());
        transferred.push_back(TransferredRecord(r, r.name.c_str(), false));
    });
    MergeTransferred(transferred, &again);

    std::vector<DescriptionLine> lines;
    DescriptionLineReader reader(text, size, kSingleLineLimit);
    DescriptionLine line;
    while (reader.Next(&line)) lines.push_back(line);
    if (!lines.empty()) ReplaceLine(&lines, lines.back().name.c_str(), "new");
    return 0;
}
