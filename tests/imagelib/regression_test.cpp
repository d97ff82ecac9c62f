// Replays every input kept in tests/regressions/ (files the fuzzers once
// found crashing, hanging or reading out of bounds) through the same load
// sequence as the fuzz targets. Each must simply come back.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/document_exercise.h"

namespace {

std::vector<std::string> RegressionFiles() {
    const std::string dir = std::string(PIXORA_SOURCE_DIR) + "/tests/regressions";
    std::vector<std::string> files;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* entry = readdir(d)) {
            const std::string name = entry->d_name;
            if (name.empty() || name[0] == '.' || name == "README.md") continue;
            files.push_back(dir + "/" + name);
        }
        closedir(d);
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(Regression, SavedFuzzInputsLoadWithoutFault) {
    const std::vector<std::string> files = RegressionFiles();
    if (files.empty()) GTEST_SKIP() << "no saved inputs";
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.good());
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fuzzing::ExerciseDocument(bytes.data(), bytes.size(), -1);
    }
}

}  // namespace
