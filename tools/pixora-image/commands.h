// The commands of pixora-image. Each takes the arguments after its name and
// returns the process exit status: 0 success, 1 failure, 2 bad arguments.
#pragma once

int RunProbe(int argc, char** argv);
int RunPages(int argc, char** argv);
int RunDecode(int argc, char** argv);
int RunConvert(int argc, char** argv);  // convert_command.cpp

// Prints "usage: pixora-image <text>" on stderr and answers 2.
int Usage(const char* text);
