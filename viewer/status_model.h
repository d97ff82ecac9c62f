// The texts of the viewer's status-bar parts, built from what the frame
// knows of the shown file: position, file name, size, picture, zoom,
// progress and description. No window: the frame gathers the facts (and
// the string table's texts) and shows the result.
#pragma once

#include <cstdint>
#include <string>

struct StatusFacts {
    int count = 0;    // files in the list
    int current = 0;  // index of the shown one
    std::string noImagesText;  // the position part of an empty list (string table)
    bool hasDocument = false;
    bool gif = false;
    int pages = 0;  // pages or frames
    int page = 0;
    std::string fileTitle;
    std::string sizeText;
    std::string pictureText;  // the picture's description or its error
    int percent = 100;        // the zoom as shown
    bool locked = false;
    // The detailed zoom (Shift+Z held): the decoded share and the view's own percent.
    bool detailedZoom = false;
    int decodedPercent = 0;
    int viewZoom = 100;
    bool loading = false;
    bool decoded = false;  // a bitmap is there
    uint32_t decodeMs = 0;
    std::string description;
};

class StatusModel {
public:
    static constexpr int kParts = 7;
    static constexpr int kPosition = 0;
    static constexpr int kFileName = 1;
    static constexpr int kSize = 2;
    static constexpr int kPicture = 3;
    static constexpr int kZoom = 4;
    static constexpr int kProgress = 5;
    static constexpr int kDescription = 6;
    static constexpr size_t kTextSize = 300;  // longer texts are cut

    void Build(const StatusFacts& facts);
    // The text of part n as last set ("" out of range).
    const char* Text(int part) const;
    void Set(int part, const char* text);

private:
    char text_[kParts][kTextSize] = {};
};
