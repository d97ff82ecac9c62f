/*
 * Copies each message into a fixed line buffer, so the caller's text is never modified.
 */
#include "imagelib/codec_messages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

void CodecDebugMessage(const char* text) {
    if (!text) return;
    char line[512];
    size_t n = std::strlen(text);
    // Longer text is cut to 510 bytes, leaving room for the line feed and the terminator.
    if (n > sizeof(line) - 2) n = sizeof(line) - 2;
    std::memcpy(line, text, n);
    if (n == 0 || line[n - 1] != '\n') line[n++] = '\n';
    line[n] = 0;
#ifdef _WIN32
    OutputDebugStringA(line);
#else
    static const bool enabled = std::getenv("PIXORA_CODEC_MESSAGES") != nullptr;
    if (enabled) std::fputs(line, stderr);
#endif
}
