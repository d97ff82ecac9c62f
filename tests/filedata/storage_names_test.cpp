// Element names and the storage chain of a folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filedata/storage_names.h"

namespace {

// Checks, by tables of inputs and expected results, how a file or folder name becomes a storage
// element name and how a folder path becomes the components of its storage chain. The two steps
// are tested apart: MakeStorageKey only splits the path and keeps case and characters, as in "C:",
// while ElementNameAnsi lowers letters and swaps characters, as in "c|".
TEST(StorageNames, ElementNames) {
    const struct {
        const char* name;
        const char* element;
    } cases[] = {
        {"Beach.JPG", "beach*jpg"},
        {"C:", "c|"},
        {"Wow!.GIF", "wow?*gif"},
        {"photos", "photos"},
        {"\xc9t\xc9.jpg", "\xc9t\xc9*jpg"},  // only ASCII letters are lowered
        {"", ""},
        {"abcdefghijklmnopqrstuvwxyz0123456", "abcdefghijklmnopqrstuvwxyz0123456"},
        // Longer names get no element (a cut would make long multibyte names
        // share one).
        {"abcdefghijklmnopqrstuvwxyz01234567", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ElementNameAnsi(c.name), c.element);
    }
}

// A fixed volume puts its drive or server name first. A removable one puts its label there, or,
// when the label is empty or null, its serial as eight upper-case hex digits, so 0x0000000F gives
// "0000000F". A trailing or doubled backslash adds no empty component.
TEST(StorageNames, FolderKeys) {
    using V = std::vector<std::string>;
    const struct {
        const char* folder;
        VolumeClass volume;
        const char* label;
        uint32_t serial;
        bool removable;
        V components;
    } cases[] = {
        {"C:\\Photos\\2008", VolumeClass::Fixed, "", 0, false, V{"C:", "Photos", "2008"}},
        {"C:\\", VolumeClass::Fixed, "", 0, false, V{"C:"}},
        {"\\\\server\\share\\dir", VolumeClass::Fixed, "", 0, false, V{"server", "share", "dir"}},
        {"A:\\photos", VolumeClass::Removable, "HOLIDAY", 0, true, V{"HOLIDAY", "photos"}},
        {"A:\\", VolumeClass::Removable, "HOLIDAY", 0, true, V{"HOLIDAY"}},
        {"D:\\a\\b", VolumeClass::Removable, "", 0x1234ABCD, true, V{"1234ABCD", "a", "b"}},
        {"D:\\a", VolumeClass::Removable, nullptr, 0x0000000F, true, V{"0000000F", "a"}},
        {"C:\\x\\\\y\\", VolumeClass::Fixed, "", 0, false, V{"C:", "x", "y"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const StorageKey key = MakeStorageKey(c.folder, c.volume, c.label, c.serial);
        EXPECT_EQ(key.removable, c.removable);
        EXPECT_EQ(key.components, c.components);
    }
}

}  // namespace
