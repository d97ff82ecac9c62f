// An in-memory settings key with the registry's size rules, for tests.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/settings_key.h"

class MemorySettingsKey : public SettingsKey {
public:
    // On entry *size is the room in data, on success the stored length. A missing name or too
    // small a buffer (4 bytes for a 5-byte value) gives false and leaves *size alone.
    bool Query(const char* name, void* data, uint32_t* size) override {
        auto it = values_.find(name);
        if (it == values_.end() || it->second.size() > *size) return false;
        // An empty value is still found, with size 0, but there is nothing to copy.
        if (!it->second.empty()) std::memcpy(data, it->second.data(), it->second.size());
        *size = static_cast<uint32_t>(it->second.size());
        return true;
    }
    bool SetBinary(const char* name, const void* data, uint32_t size) override {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        values_[name].assign(p, p + size);
        return true;
    }
    bool SetString(const char* name, const char* text) override {
        // The terminating zero is stored too: "abc" takes 4 bytes.
        return SetBinary(name, text, static_cast<uint32_t>(std::strlen(text) + 1));
    }

    std::map<std::string, std::vector<uint8_t>> values_;
};
