/*
 * Carries the SettingsKey calls over to one registry key, opened or created in the constructor. A
 * failed opening leaves key_ empty, so IsOpen has to be asked before values are read or written.
 */
#include "common/settings_key.h"

#include <cstring>

RegistrySettingsKey::RegistrySettingsKey(const char* path, bool write) {
    HKEY key = nullptr;
    LONG status;
    if (write) {
        char emptyClass[] = "";
        // Opens the key with its values intact when it already exists.
        status = RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, emptyClass, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                 nullptr, &key, nullptr);
    } else {
        status = RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
    }
    if (status == ERROR_SUCCESS) key_.reset(key);
}

bool RegistrySettingsKey::Query(const char* name, void* data, uint32_t* size) {
    // A local copy, so *size changes only on success.
    DWORD n = *size;
    // The stored type is not checked: a DWORD of the right width reads like binary.
    if (RegQueryValueExA(key_.get(), name, nullptr, nullptr, static_cast<BYTE*>(data), &n) != ERROR_SUCCESS)
        return false;
    *size = n;
    return true;
}

bool RegistrySettingsKey::SetBinary(const char* name, const void* data, uint32_t size) {
    return RegSetValueExA(key_.get(), name, 0, REG_BINARY, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
}

bool RegistrySettingsKey::SetString(const char* name, const char* text) {
    // REG_SZ data counts its terminator, hence the extra byte.
    DWORD n = static_cast<DWORD>(std::strlen(text) + 1);
    return RegSetValueExA(key_.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), n) == ERROR_SUCCESS;
}
