// Argument parsing shared by the tool's commands.
#pragma once

// A whole decimal number within [low, high]; false for anything else.
bool ParseInt(const char* text, long low, long high, int* out);
