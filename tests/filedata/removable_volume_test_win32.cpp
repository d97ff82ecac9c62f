// Folders of removable media map under "Removable", keyed by the volume's
// label, or by its serial number when it has none. Run by a ctest step that
// sets up such a drive in Wine's drive settings (PIXORA_REMOVABLE_ROOT).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "filedata/thumbnail_database.h"
#include "imagelib/image.h"
#include "tests/filedata/stored_stream.h"

namespace {

// The step runs this twice: with the label HOLIDAY, then with none.
TEST(RemovableVolume, KeysByLabelOrBySerial) {
    const char* root = std::getenv("PIXORA_REMOVABLE_ROOT");
    const char* expectedLabel = std::getenv("PIXORA_REMOVABLE_LABEL");
    if (!root || !expectedLabel) GTEST_SKIP() << "needs a removable drive set up by the ctest step";
    ASSERT_EQ(GetDriveTypeA(root), static_cast<UINT>(DRIVE_REMOVABLE)) << root;
    char label[256] = {};
    DWORD serial = 0;
    ASSERT_TRUE(GetVolumeInformationA(root, label, sizeof label, &serial, nullptr, nullptr, nullptr, 0));
    ASSERT_STREQ(label, expectedLabel);

    // Without a label the serial names the volume, not an empty key.
    std::wstring volumeElement;
    if (*expectedLabel) {
        volumeElement = L"holiday";
    } else {
        char serialName[16];
        wsprintfA(serialName, "%08x", serial);  // the element name is lower case
        volumeElement.assign(serialName, serialName + lstrlenA(serialName));
    }
    const std::string db = std::string(root) + "test.qid";
    DeleteFileA(db.c_str());
    Image thumbnail;
    ASSERT_TRUE(thumbnail.FromPixels(8, 8, 24, nullptr, 1.0, nullptr));
    {
        ThumbnailDatabase database;
        ASSERT_EQ(database.OpenFile(db.c_str()), S_OK);
        std::unique_ptr<ThumbnailFolder> folder;
        ASSERT_EQ(database.OpenFolder((std::string(root) + "photos").c_str(), &folder), S_OK);
        EXPECT_EQ(folder->WriteThumbnail("Beach.JPG", thumbnail, 0), S_OK);
        EXPECT_EQ(folder->Close(), S_OK);
    }
    EXPECT_TRUE(HasStoredStream(db, {L"Removable", volumeElement, L"photos", L"beach*jpg"}));
    EXPECT_FALSE(HasStoredStream(db, {L"Local", L"r|", L"photos", L"beach*jpg"}));
    DeleteFileA(db.c_str());
}

}  // namespace
