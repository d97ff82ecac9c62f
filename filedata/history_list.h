// The recently used texts of the rename and find dialogs ("HistRenameTemplates",
// "HistFileFilters", "HistKeywords"): NUL-terminated texts one after another,
// most recent first, and one more NUL at the end.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class SettingsKey;

constexpr size_t kHistoryEntries = 20;
constexpr size_t kHistoryTextLength = 80;
// The most read back of a stored value.
constexpr size_t kHistoryBytes = 4095;

constexpr const char kRenameTemplateHistory[] = "HistRenameTemplates";
constexpr const char kFileFilterHistory[] = "HistFileFilters";
constexpr const char kKeywordHistory[] = "HistKeywords";

// The texts of a stored value: at most kHistoryBytes are looked at; an empty
// text ends the list; a last text without its NUL counts unless the value
// was cut there; texts are cut to kHistoryTextLength, at most
// kHistoryEntries are kept.
std::vector<std::string> ParseHistory(const char* data, size_t size);
std::string FormatHistory(const std::vector<std::string>& texts);

// Moves text to the front (an equal entry is removed first; with ignoreCase
// letter case does not count) and drops entries beyond kHistoryEntries.
// An empty text changes nothing.
void PushHistory(std::vector<std::string>* texts, const std::string& text, bool ignoreCase);

std::vector<std::string> LoadHistory(SettingsKey& key, const char* valueName);
bool SaveHistory(SettingsKey& key, const char* valueName, const std::vector<std::string>& texts);
