/*
 * Turns the facts about the shown file into fixed-size texts, one per status-bar part. Build sets
 * every part on each call, so a part with nothing to say becomes empty instead of keeping the
 * previous file's text.
 */
#include "viewer/status_model.h"

#include <cstdio>
#include <cstring>

void StatusModel::Set(int part, const char* text) {
    if (part < 0 || part >= kParts) return;
    // Cuts at 299 characters plus the terminator; a null text counts as empty.
    std::snprintf(text_[part], sizeof(text_[part]), "%s", text ? text : "");
}

const char* StatusModel::Text(int part) const { return part >= 0 && part < kParts ? text_[part] : ""; }

void StatusModel::Build(const StatusFacts& f) {
    char text[kTextSize];
    if (f.count == 0) {
        Set(kPosition, f.noImagesText.c_str());
    } else {
        // Indexes count from 0 and the display from 1: current 2 of 10 files, on page 0 of 4,
        // reads "3/10 [page 1/4]".
        std::snprintf(text, sizeof(text), "%d/%d", f.current + 1, f.count);
        const size_t used = std::strlen(text);
        if (f.hasDocument && f.gif && f.pages > 1)
            std::snprintf(text + used, sizeof(text) - used, " [%d frames]", f.pages);
        else if (f.hasDocument && f.pages > 1)
            std::snprintf(text + used, sizeof(text) - used, " [page %d/%d]", f.page + 1, f.pages);
        Set(kPosition, text);
    }
    Set(kFileName, f.hasDocument ? f.fileTitle.c_str() : "");
    Set(kSize, f.sizeText.c_str());
    Set(kPicture, f.hasDocument ? f.pictureText.c_str() : "");
    text[0] = 0;
    if (f.hasDocument) {
        const char* lock = f.locked ? "*" : "";
        if (f.detailedZoom)
            std::snprintf(text, sizeof(text), "%s%d%% (s=%d%% z=%d%%)", lock, f.percent, f.decodedPercent, f.viewZoom);
        else
            std::snprintf(text, sizeof(text), "%s%d%%", lock, f.percent);
    }
    Set(kZoom, text);
    text[0] = 0;
    if (f.hasDocument && f.loading) {
        std::snprintf(text, sizeof(text), "Loading...");
    } else if (f.hasDocument && f.decoded) {
        // Tenths of a second, rounded.
        const uint32_t ms = f.decodeMs + 50;
        // 1960 ms become 2010 with the added 50 and read 2.0 s; 1949 ms become 1999 and read 1.9
        // s.
        std::snprintf(text, sizeof(text), "Loaded in %u.%01u s", ms / 1000, (ms % 1000) / 100);
    }
    Set(kProgress, text);
    Set(kDescription, f.description.c_str());
}
