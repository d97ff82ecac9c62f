// Which extensions keep their icons per file, and type texts of registered
// extensions, on classes written into the registry for the test.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "tests/win32/harness/gui_harness.h"
#include "browser/file_list.h"
#include "browser/shell_types.h"

namespace {

struct ClassKey {
    const char* path;
    const char* value;  // default value; null: the key alone
};

// Every key below HKEY_CLASSES_ROOT that the cases need; removed afterwards.
constexpr ClassKey kKeys[] = {
    {".pxaicon", "PixoraTest.Fixed"},        {"PixoraTest.Fixed", "Pixora fixed icon"},
    {"PixoraTest.Fixed\\DefaultIcon", "pixora.dll,1"},
    {".pxbicon", nullptr},                   {".pxbicon\\DefaultIcon", "%1"},
    {".pxcicon", nullptr},                   {".pxcicon\\shellex\\IconHandler", "{00000000-0000-0000-0000-000000000001}"},
    {".pxdicon", "PixoraTest.PerFile"},      {"PixoraTest.PerFile", "Pixora per-file icon"},
    {"PixoraTest.PerFile\\DefaultIcon", "%1,0"},
    {".pxeicon", "PixoraTest.Handler"},      {"PixoraTest.Handler\\shellex\\IconHandler", "{00000000-0000-0000-0000-000000000002}"},
    // The extension's own DefaultIcon wins over its class's.
    {".pxficon", "PixoraTest.PerFile"},      {".pxficon\\DefaultIcon", "pixora.dll,2"},
};

class ShellTypes : public testing::Test {
protected:
    // The test programs run side by side and share these classes: one test
    // at a time makes and removes them (held from before SetUp to after TearDown).
    gui::NamedLock lock_{L"PixoraTests.ClassesRoot"};

    void SetUp() override {
        TearDown();
        for (const ClassKey& k : kKeys) {
            HKEY key;
            ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, k.path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                      ERROR_SUCCESS)
                << k.path;
            if (k.value)
                RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(k.value),
                               static_cast<DWORD>(strlen(k.value) + 1));
            RegCloseKey(key);
        }
    }
    void TearDown() override {
        for (const ClassKey& k : kKeys)
            if (!strchr(k.path, '\\')) RegDeleteTreeA(HKEY_CLASSES_ROOT, k.path);
    }
};

TEST_F(ShellTypes, IconsDifferPerFile) {
    struct Case {
        const char* extension;
        bool perFile;
    } cases[] = {
        {"", true},          {"lnk", true},      {"EXE", true},       {"pxaicon", false}, {"pxbicon", true},
        {"pxcicon", true},   {"pxdicon", true},  {"pxeicon", true},   {"pxficon", false},
        {"pxunregistered", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IconsDifferPerFile(c.extension), c.perFile) << c.extension;
}

TEST_F(ShellTypes, TypeTextsOfRegisteredClasses) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof(temp), temp);
    EXPECT_EQ(ShellTypeName(std::string(temp) + "absent.pxaicon", FILE_ATTRIBUTE_NORMAL, false), "Pixora fixed icon");
    EXPECT_EQ(ShellTypeName(std::string(temp) + "absent.pxdicon", FILE_ATTRIBUTE_NORMAL, true),
              "Pixora per-file icon");
    // Where the shell has nothing to say of a missing file: the fallbacks.
    EXPECT_EQ(ShellTypeName(std::string(temp) + "absent folder", FILE_ATTRIBUTE_DIRECTORY, false), "File Folder");
    EXPECT_EQ(ShellTypeName(std::string(temp) + "absent.pxunreg", FILE_ATTRIBUTE_NORMAL, false), "PXUNREG File");
    EXPECT_EQ(ShellTypeName(std::string(temp) + "absent", FILE_ATTRIBUTE_NORMAL, false), "");
}

TEST_F(ShellTypes, PerFileExtensionsAreMarkedInTheCache) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof(temp), temp);
    const std::string folder = std::string(temp) + "pixora_icon_cache";
    CreateDirectoryA(folder.c_str(), nullptr);
    const char* names[] = {"one.pxbicon", "two.pxbicon", "one.pxaicon", "two.pxaicon"};
    for (const char* n : names) {
        HANDLE h = CreateFileA((folder + "\\" + n).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        CloseHandle(h);
    }
    {
        FileList list;
        ASSERT_TRUE(list.Enumerate(folder, "", false));
        for (FileItem* item : list) list.SmallIconIndex(*item);
        EXPECT_EQ(list.TypeCache().Find("PXBICON")->smallIcon, kIconPerFile);
        EXPECT_EQ(list.TypeCache().Find("PXBICON")->largeIcon, kIconPerFile);
        EXPECT_NE(list.TypeCache().Find("PXAICON")->smallIcon, kIconPerFile);
        EXPECT_EQ(list.TypeCache().Find("PXAICON")->largeIcon, -1);  // not asked for yet
        EXPECT_EQ(list.Find("two.pxaicon")->smallIcon, list.TypeCache().Find("PXAICON")->smallIcon);
    }
    for (const char* n : names) DeleteFileA((folder + "\\" + n).c_str());
    RemoveDirectoryA(folder.c_str());
}

}  // namespace
