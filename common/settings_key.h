// A key of stored settings: the registry on Windows, an in-memory map in
// tests. Values keep the registry's rules: a query with a size smaller than
// the stored value fails, a successful one reports the stored size.
#pragma once

#include <cstdint>

class SettingsKey {
public:
    virtual ~SettingsKey() = default;
    // Reads a value into data (capacity *size); on success *size is the
    // stored size. Fails when the value is missing or longer than *size.
    virtual bool Query(const char* name, void* data, uint32_t* size) = 0;
    virtual bool SetBinary(const char* name, const void* data, uint32_t size) = 0;
    // Stored with its terminating NUL.
    virtual bool SetString(const char* name, const char* text) = 0;
};

#ifdef _WIN32
#include <windows.h>

#include "common/handles.h"

// A registry key under HKEY_CURRENT_USER, opened for reading or created for
// writing; closed with the object.
class RegistrySettingsKey : public SettingsKey {
public:
    static constexpr bool kRead = false;
    static constexpr bool kWrite = true;
    RegistrySettingsKey(const char* path, bool write);
    RegistrySettingsKey(const RegistrySettingsKey&) = delete;
    RegistrySettingsKey& operator=(const RegistrySettingsKey&) = delete;

    bool IsOpen() const { return static_cast<bool>(key_); }
    bool Query(const char* name, void* data, uint32_t* size) override;
    bool SetBinary(const char* name, const void* data, uint32_t size) override;
    bool SetString(const char* name, const char* text) override;

private:
    RegistryKey key_;
};
#endif
