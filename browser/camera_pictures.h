// The camera's picture list as the program uses it. Platform-neutral.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "browser/camera_records.h"

// A picture of the camera's list: its number (from 1, its place in the
// library's array) and what its entry said.
struct CameraPicture {
    int number = 0;
    std::string name;
    uint32_t size = 0;
};

// The usable pictures of count entries. A name is read up to its NUL or
// the entry's 16 bytes; an entry whose name is empty, ".", "..", or holds
// a character file names cannot hold (the name becomes a path in the
// destination) is left out, its number kept unused.
std::vector<CameraPicture> CameraPictures(const camera::NameEntry* entries, size_t count);

// Pictures larger than this are refused as a library fault: the buffer is
// allocated from the size the library reports.
constexpr uint32_t kLargestPicture = 256u << 20;
