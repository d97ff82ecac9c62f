// Where the JPEG, PNG and TIFF libraries' messages go: the debugger output
// on Windows; natively stderr, but only when PIXORA_CODEC_MESSAGES is set, so
// tests and tools stay quiet.
#pragma once

// Writes one message; a line feed is appended when the text has none.
void CodecDebugMessage(const char* text);
