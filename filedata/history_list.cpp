/*
 * Keeps lists of recently used texts, each stored as one binary settings value. LoadHistory reads
 * and parses the value, PushHistory changes only the list in memory, and SaveHistory must follow
 * for the change to last.
 */
#include "filedata/history_list.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/settings_key.h"
#include "filedata/name_hash.h"

std::vector<std::string> ParseHistory(const char* data, size_t size) {
    std::vector<std::string> texts;
    const bool cut = size > kHistoryBytes;
    size = std::min(size, kHistoryBytes);
    size_t pos = 0;
    while (pos < size && texts.size() < kHistoryEntries) {
        const void* nul = std::memchr(data + pos, '\0', size - pos);
        const size_t end = nul ? static_cast<size_t>(static_cast<const char*>(nul) - data) : size;
        if (end == pos) break;      // the closing NUL
        if (!nul && cut) break;     // a text cut in the middle
        texts.emplace_back(data + pos, std::min(end - pos, kHistoryTextLength));
        // Moves past the whole stored text, even when only its first 80 bytes were kept, so the
        // rest is not read as another entry.
        pos = end + 1;
    }
    return texts;
}

std::string FormatHistory(const std::vector<std::string>& texts) {
    std::string data;
    for (const std::string& text : texts) {
        data += text;
        data += '\0';
    }
    data += '\0';
    return data;
}

void PushHistory(std::vector<std::string>* texts, const std::string& text, bool ignoreCase) {
    // Stored, an empty text would be a lone NUL, which ParseHistory takes as the end of the list,
    // losing the entries after it.
    if (text.empty()) return;
    auto equal = [&](const std::string& entry) {
        return ignoreCase ? SameNameIgnoringCase(entry.c_str(), text.c_str()) : entry == text;
    };
    auto found = std::find_if(texts->begin(), texts->end(), equal);
    if (found != texts->end()) texts->erase(found);
    texts->insert(texts->begin(), text);
    if (texts->size() > kHistoryEntries) texts->resize(kHistoryEntries);
}

std::vector<std::string> LoadHistory(SettingsKey& key, const char* valueName) {
    std::vector<char> data(kHistoryBytes);
    uint32_t size = static_cast<uint32_t>(data.size());
    if (key.Query(valueName, data.data(), &size)) return ParseHistory(data.data(), size);
    // Longer than the buffer: read it whole and look at its start.
    constexpr uint32_t kLongest = 1u << 20;
    data.resize(kLongest);
    size = kLongest;
    // If this read fails too, the history counts as empty.
    if (!key.Query(valueName, data.data(), &size)) return {};
    // The full size is passed on, so ParseHistory can tell that the value was cut and drop a text
    // broken at the limit.
    return ParseHistory(data.data(), size);
}

bool SaveHistory(SettingsKey& key, const char* valueName, const std::vector<std::string>& texts) {
    const std::string data = FormatHistory(texts);
    return key.SetBinary(valueName, data.data(), static_cast<uint32_t>(data.size()));
}
