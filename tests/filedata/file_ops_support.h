// Support for the file-operation tests under Wine: a scratch folder per
// test and file helpers. The dialogs and message boxes the engine opens from
// its modal loops are driven with the harness's DialogSteps.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/options.h"
#include "filedata/file_operations.h"
#include "filedata/transfer_rules.h"
#include "tests/win32/harness/dialog_steps.h"
#include "tests/win32/harness/gui_harness.h"

namespace fileops_test {

inline bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

inline std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

inline void RemoveTree(const std::string& path) {
    if (!Exists(path)) return;
    std::string from = path + '\0';
    SHFILEOPSTRUCTA op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    SHFileOperationA(&op);
}

// Names in a folder, "." and ".." left out.
inline std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = data.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return names;
}

// A scratch folder with "src" and "dst" in it, removed afterwards; options
// at their defaults with the engine's host around them. The screen is held
// for the whole test: every transfer shows (and activates) its progress
// dialog, which would take the focus from other tests' dialogs.
class FileOpsTest : public testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        root_ = std::string(temp) + "pixora-fileops-" + std::to_string(GetCurrentProcessId()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name();
        RemoveTree(root_);
        CreateDirectoryA(root_.c_str(), nullptr);
        src_ = root_ + "\\src";
        dst_ = root_ + "\\dst";
        CreateDirectoryA(src_.c_str(), nullptr);
        CreateDirectoryA(dst_.c_str(), nullptr);
        host_.instance = GetModuleHandleA(nullptr);
        host_.options = &options_;
    }
    void TearDown() override {
        for (const std::string& name : Listing(src_)) SetFileAttributesA((src_ + "\\" + name).c_str(), 0x80);
        for (const std::string& name : Listing(dst_)) SetFileAttributesA((dst_ + "\\" + name).c_str(), 0x80);
        RemoveTree(root_);
    }
    std::string Src(const std::string& name) const { return src_ + "\\" + name; }
    std::string Dst(const std::string& name) const { return dst_ + "\\" + name; }

    gui::ScreenLock screen_;
    std::string root_, src_, dst_;
    Options options_;
    FileOpsHost host_;
};

constexpr char kProgramCaption[] = "Pixora 32";

// A step answering the engine's error box (Abort, Retry, Ignore) with a click
// on `button`, its message kept in `text` when given.
inline gui::DialogSteps::Step AnswerErrorBox(int button, std::string* text = nullptr) {
    return gui::OnDialog(kProgramCaption, IDRETRY, [button, text](HWND box) {
        if (text) *text = gui::MessageText(box);
        gui::ClickControl(GetDlgItem(box, button), 8);
        return true;
    });
}

}  // namespace fileops_test
