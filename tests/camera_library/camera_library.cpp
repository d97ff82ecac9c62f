// A stand-in for DC210_32.dll used by the tests (a test double, never
// shipped). It talks to no camera: its "memory card" is a folder of files
// named by PIXORA_CAMERA_DIR, pictures in the order of their names, and a
// deletion removes the file. Failures are scripted by PIXORA_CAMERA_SCRIPT,
// rules separated by ";", read at every call (counters restart whenever the
// text changes):
//   fail=CALL:STATUS[:FROM]  CALL (OpenCamera, GetStatus, ...) returns STATUS
//                            from its FROM-th call on (default 1)
//   disconnect=N             after N complete GetNativePicture transfers the
//                            next stops halfway, and every call after that
//                            returns -1002
//   count=N                  GetStatus reports N pictures
//   size=N                   every picture's size is reported as N
//   noterm                   names fill their 16 bytes without a NUL
//   slow=MS                  each of the ten progress steps waits MS
// Thumbnails are 96 x 72, 24 bits, bottom row first: blue = number × 40,
// green = 2x, red = 3y.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "browser/camera_library.h"

using namespace camera;

namespace {

constexpr int16_t kNotConnected = -1002;
constexpr int16_t kCannotOpen = -1006;
constexpr int16_t kNoSuchPicture = -1022;
constexpr uint32_t kOpenMark = 0x43414D31;

// One fail rule; from is the number of the first call that fails, counted from 1.
struct Rule {
    std::string call;
    int16_t status = 0;
    int from = 1;
};

// For the numbers, -1 means that no rule was given, so 0 keeps its own meaning: count=0 is an
// empty card and disconnect=0 cuts off the very first transfer.
struct Script {
    std::vector<Rule> failures;
    int disconnectAfter = -1;
    int count = -1;
    long long size = -1;
    bool noTerminator = false;
    int slowMs = 0;
};

// A picture has no number of its own: it is the position in the sorted list plus one.
struct Picture {
    std::string name;
    std::string path;
    uint32_t size = 0;
    FILETIME written = {};
};

// The script text last parsed; Enter compares it with the environment and starts the state below
// afresh when they differ.
std::string gScriptText = "\x01";
Script gScript;
std::vector<std::pair<std::string, int>> gCalls;
// Counts complete transfers only; stopped and cut off ones are left out.
int gTransfers = 0;
bool gDisconnected = false;

std::string Environment(const char* name) {
    // The Win32 call sees what SetEnvironmentVariable changed while the program runs, which the C
    // runtime's own copy may not.
    char value[2048] = {};
    const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
    // A value that does not fit returns the size it needs, at least that of the buffer, and is
    // treated like a missing one.
    return n && n < sizeof value ? value : "";
}

Script Parse(const std::string& text) {
    Script script;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string rule = text.substr(start, end - start);
        start = end + 1;
        const size_t eq = rule.find('=');
        // Without "=" eq is npos and the whole rule becomes the key, which is how noterm is
        // recognised. Spaces are not trimmed and unknown keys are ignored.
        const std::string key = rule.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : rule.substr(eq + 1);
        if (key == "fail") {
            Rule r;
            // For "GetStatus:-1002:3" a is 9 and b is 15, so the status is the five characters
            // from 10 and from is 3. Without the last part b is npos, substr stops at the end of
            // the text and from stays 1.
            const size_t a = value.find(':');
            const size_t b = value.find(':', a + 1);
            r.call = value.substr(0, a);
            r.status = static_cast<int16_t>(std::atoi(value.substr(a + 1, b - a - 1).c_str()));
            if (b != std::string::npos) r.from = std::atoi(value.substr(b + 1).c_str());
            script.failures.push_back(r);
        } else if (key == "disconnect") {
            script.disconnectAfter = std::atoi(value.c_str());
        } else if (key == "count") {
            script.count = std::atoi(value.c_str());
        } else if (key == "size") {
            script.size = std::atoll(value.c_str());
        } else if (key == "noterm") {
            script.noTerminator = true;
        } else if (key == "slow") {
            script.slowMs = std::atoi(value.c_str());
        }
    }
    return script;
}

// Counts the call and answers the scripted status for it, 0 for none.
int16_t Enter(const char* call) {
    const std::string text = Environment("PIXORA_CAMERA_SCRIPT");
    if (text != gScriptText) {
        gScriptText = text;
        gScript = Parse(text);
        gCalls.clear();
        gTransfers = 0;
        gDisconnected = false;
    }
    // Comes before the counting, so calls made after the disconnection do not count. Only a
    // changed script text ends this state.
    if (gDisconnected) return kNotConnected;
    int number = 1;
    auto it = std::find_if(gCalls.begin(), gCalls.end(), [&](const auto& c) { return c.first == call; });
    if (it == gCalls.end()) {
        gCalls.emplace_back(call, 1);
    } else {
        number = ++it->second;
    }
    // The first rule that matches decides. With from at 3, two calls pass and the third and later
    // ones fail.
    for (const Rule& r : gScript.failures)
        if (r.call == call && number >= r.from) return r.status;
    return 0;
}

// Reads the folder anew at every call, so added and deleted files show at once and the numbers
// after them shift. An unset or unreadable folder is an empty card.
std::vector<Picture> Pictures() {
    std::vector<Picture> pictures;
    const std::string folder = Environment("PIXORA_CAMERA_DIR");
    if (folder.empty()) return pictures;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return pictures;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        Picture p;
        p.name = data.cFileName;
        p.path = folder + "\\" + p.name;
        p.size = data.nFileSizeLow;
        p.written = data.ftLastWriteTime;
        pictures.push_back(p);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    // FindFirstFileA promises no order, and the numbers depend on it; the comparison ignores case.
    std::sort(pictures.begin(), pictures.end(),
              [](const Picture& a, const Picture& b) { return lstrcmpiA(a.name.c_str(), b.name.c_str()) < 0; });
    return pictures;
}

uint32_t ReportedSize(const Picture& p) {
    // Changes only what is reported. GetNativePicture copies by the file's true length, so a test
    // can make the two disagree.
    return gScript.size >= 0 ? static_cast<uint32_t>(gScript.size) : p.size;
}

// The mark lies in the caller's record, written by OpenCamera and cleared by CloseCamera. A null
// record counts as not open.
bool IsOpen(const CameraRecord* record) {
    uint32_t mark = 0;
    if (record) std::memcpy(&mark, record->library, sizeof mark);
    return mark == kOpenMark;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    uint8_t block[4096];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, f)) > 0) bytes.insert(bytes.end(), block, block + got);
    std::fclose(f);
    return bytes;
}

// Width and height from a JPEG's frame header; 0 when there is none.
void JpegSize(const std::vector<uint8_t>& j, int32_t* width, int32_t* height) {
    *width = *height = 0;
    // Skips the two-byte start marker. Each segment then is 0xFF, a marker and a big-endian length
    // that counts its own two bytes but not the marker's: one at 2 with length 16 is followed by
    // the next at 20.
    size_t i = 2;
    while (i + 9 < j.size() && j[i] == 0xFF) {
        const uint8_t marker = j[i + 1];
        const size_t length = (j[i + 2] << 8) | j[i + 3];
        // These are the baseline, extended and progressive frames. After the length comes one byte
        // of precision, then height and width, so 0x01 0xE0 at i + 5 is a height of 480.
        if (marker >= 0xC0 && marker <= 0xC2) {
            *height = (j[i + 5] << 8) | j[i + 6];
            *width = (j[i + 7] << 8) | j[i + 8];
            return;
        }
        i += 2 + length;
    }
}

}  // namespace

extern "C" {

int16_t WINAPI DC210_OpenCamera(int32_t* connection, CameraRecord* record) {
    // Enter runs before the arguments are looked at, here and in the other calls, so a scripted
    // status wins over a bad argument and bad calls are counted too.
    if (const int16_t s = Enter("OpenCamera")) return s;
    if (!connection || *connection != kConnection || !record || record->fields[0] != 0 ||
        record->fields[1] != 5 || record->fields[2] != 106)
        return kCannotOpen;
    std::memcpy(record->library, &kOpenMark, sizeof kOpenMark);
    return 0;
}

int16_t WINAPI DC210_CloseCamera(CameraRecord* record) {
    const int16_t s = Enter("CloseCamera");
    // The mark is cleared even when the script makes the call fail or the camera is disconnected,
    // so the record needs OpenCamera again.
    if (record) std::memset(record->library, 0, sizeof record->library);
    return s;
}

int16_t WINAPI DC210_GetStatus(CameraRecord* record, StatusRecord* status, void*) {
    if (const int16_t s = Enter("GetStatus")) return s;
    if (!IsOpen(record)) return kNotConnected;
    std::memset(status->bytes, 0, sizeof status->bytes);
    const int count = gScript.count >= 0 ? gScript.count : static_cast<int>(Pictures().size());
    // Low byte first: 300 pictures give 44 here and 1 in the next byte.
    status->bytes[24] = static_cast<uint8_t>(count);
    status->bytes[25] = static_cast<uint8_t>(count >> 8);
    return 0;
}

// Fills as many entries as the status reported (the program's array holds
// that many), those beyond the card's pictures left empty.
int16_t WINAPI DC210_GetAllPictureName(CameraRecord* record, NameEntry* entries) {
    if (const int16_t s = Enter("GetAllPictureName")) return s;
    if (!IsOpen(record)) return kNotConnected;
    const std::vector<Picture> pictures = Pictures();
    const size_t count = gScript.count >= 0 ? static_cast<size_t>(gScript.count) : pictures.size();
    for (size_t i = 0; i < count; ++i) {
        NameEntry& e = entries[i];
        std::memset(&e, 0, sizeof e);
        if (i >= pictures.size()) continue;
        // At most one byte less than the field is copied, so the zero from memset ends even a cut
        // name.
        std::strncpy(e.name, pictures[i].name.c_str(), sizeof e.name - 1);
        // Replaces the ending zero as well as the padding: a name of 5 letters in 16 bytes is
        // followed by 11 times "Z".
        if (gScript.noTerminator)
            for (char& c : e.name)
                if (!c) c = 'Z';
        e.size = ReportedSize(pictures[i]);
    }
    // A complete list ends with this status and not with 0, so the caller has to take it as
    // success.
    return kStatusEndOfList;
}

int16_t WINAPI DC210_GetCameraPictInfo(CameraRecord* record, int32_t number, int32_t withThumbnail,
                                       ThumbnailRequest* request, PictureInfo* info, void*) {
    if (const int16_t s = Enter("GetCameraPictInfo")) return s;
    if (!IsOpen(record)) return kNotConnected;
    const std::vector<Picture> pictures = Pictures();
    if (number < 1 || static_cast<size_t>(number) > pictures.size()) return kNoSuchPicture;
    const Picture& p = pictures[number - 1];
    std::memset(info, 0, sizeof *info);
    info->size = ReportedSize(p);
    JpegSize(ReadAll(p.path), &info->width, &info->height);
    FILETIME local;
    SYSTEMTIME t;
    FileTimeToLocalFileTime(&p.written, &local);
    FileTimeToSystemTime(&local, &t);
    // The order and offsets of the first fields of struct tm: the month counts from 0 and the year
    // from 1900, so 5 March 2024 is stored as 5, 2, 124.
    const int16_t date[7] = {static_cast<int16_t>(t.wSecond), static_cast<int16_t>(t.wMinute),
                             static_cast<int16_t>(t.wHour),   static_cast<int16_t>(t.wDay),
                             static_cast<int16_t>(t.wMonth - 1), static_cast<int16_t>(t.wYear - 1900),
                             static_cast<int16_t>(t.wDayOfWeek)};
    std::memcpy(info->date, date, sizeof date);
    // The picture's number is kept for GetNativePicture.
    std::memcpy(info->library, &number, sizeof number);
    if (withThumbnail == 1) {
        // Checked before a pixel is written. The rest of info is already filled in when this
        // fails.
        if (!request || !request->buffer || request->size < kThumbnailBytes) return -1011;
        uint8_t* out = request->buffer;
        // The first pixel written is the left one of the bottom row, y = 71: for picture 2 it is
        // 80, 0, 213. Blue keeps only its low byte, so picture 7 gets 280 - 256 = 24.
        for (int y = kThumbnailHeight - 1; y >= 0; --y)
            for (int x = 0; x < kThumbnailWidth; ++x) {
                *out++ = static_cast<uint8_t>(number * 40);
                *out++ = static_cast<uint8_t>(2 * x);
                *out++ = static_cast<uint8_t>(3 * y);
            }
    }
    return 0;
}

int16_t WINAPI DC210_GetNativePicture(CameraRecord* record, PictureInfo* info, TransferRecord* transfer,
                                      ProgressRecord* progress) {
    if (const int16_t s = Enter("GetNativePicture")) return s;
    if (!IsOpen(record)) return kNotConnected;
    int32_t number = 0;
    // Info must have been filled by GetCameraPictInfo; a zeroed one gives number 0 and is refused.
    // The number is looked up in the folder as it is now, so a deletion in between can make it
    // mean another picture.
    std::memcpy(&number, info->library, sizeof number);
    const std::vector<Picture> pictures = Pictures();
    if (number < 1 || static_cast<size_t>(number) > pictures.size()) return kNoSuchPicture;
    const std::vector<uint8_t> bytes = ReadAll(pictures[number - 1].path);
    // With disconnect=2 the transfers that find gTransfers at 0 and 1 complete, and the next is
    // cut off.
    const bool cutOff = gScript.disconnectAfter >= 0 && gTransfers >= gScript.disconnectAfter;
    // Never more than the caller's buffer holds; a longer file is cut short without an error.
    const size_t room = std::min<size_t>(transfer->size, bytes.size());
    for (int step = 1; step <= 10; ++step) {
        if (gScript.slowMs) Sleep(gScript.slowMs);
        // Multiplying before dividing makes the ten pieces meet without gaps: 25 bytes end at 2,
        // 5, 7 and so on up to exactly 25.
        std::memcpy(transfer->buffer + room * (step - 1) / 10, bytes.data() + room * (step - 1) / 10,
                    room * step / 10 - room * (step - 1) / 10);
        // Half the bytes are in the buffer by now, but the progress last reported is 40, as the
        // callback for this step is not reached.
        if (cutOff && step == 5) {
            gDisconnected = true;
            return kNotConnected;
        }
        // The callback stops the transfer by returning 0. At step 10 all bytes are copied, yet the
        // transfer still counts as stopped and not as complete.
        if (progress && progress->callback && progress->callback(kProgressValue, step * 10, progress->context) == 0)
            return kStatusStopped;
    }
    ++gTransfers;
    return 0;
}

int16_t WINAPI DC210_DeletePicture(CameraRecord* record, int32_t number) {
    if (const int16_t s = Enter("DeletePicture")) return s;
    if (!IsOpen(record)) return kNotConnected;
    const std::vector<Picture> pictures = Pictures();
    if (number < 1 || static_cast<size_t>(number) > pictures.size()) return kNoSuchPicture;
    // Later pictures move down by one: once 2 is gone, the former 3 is the new 2. A caller
    // deleting several has to go from the highest number down or look the numbers up again.
    return DeleteFileA(pictures[number - 1].path.c_str()) ? 0 : -1013;
}

}  // extern "C"
