/*
 * Opens the registry key for the length of one call and passes it to the overload that takes a
 * SettingsKey; the argument's type picks that overload, so the calls do not recurse. Loads open
 * for reading, saves for writing.
 */
#include "common/options.h"
#include "common/settings_key.h"

int Options::LoadGroupA(const char* keyPath) {
    RegistrySettingsKey key(keyPath, RegistrySettingsKey::kRead);
    if (!key.IsOpen()) return 0;
    LoadGroupA(key);
    return 1;
}

int Options::LoadGroupB(const char* keyPath) {
    RegistrySettingsKey key(keyPath, RegistrySettingsKey::kRead);
    if (!key.IsOpen()) return 0;
    LoadGroupB(key);
    return 1;
}

int Options::SaveGroupA(const char* keyPath) const {
    RegistrySettingsKey key(keyPath, RegistrySettingsKey::kWrite);
    if (!key.IsOpen()) return 0;
    SaveGroupA(key);
    return 1;
}

int Options::SaveGroupB(const char* keyPath) const {
    RegistrySettingsKey key(keyPath, RegistrySettingsKey::kWrite);
    if (!key.IsOpen()) return 0;
    SaveGroupB(key);
    return 1;
}
