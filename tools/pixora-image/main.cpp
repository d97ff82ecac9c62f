// pixora-image: the image library's command-line front end for scripting
// and batch work. The first argument names the command.
#include <cstdio>
#include <cstring>

#include "tools/pixora-image/commands.h"

namespace {

struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
};

// One line per command.
constexpr Command kCommands[] = {
    {"probe", RunProbe},
    {"pages", RunPages},
    {"decode", RunDecode},
    {"convert", RunConvert},
};

}  // namespace

int Usage(const char* text) {
    std::fprintf(stderr, "usage: pixora-image %s\n", text);
    return 2;
}

int main(int argc, char** argv) {
    if (argc >= 2) {
        for (const Command& command : kCommands)
            if (std::strcmp(argv[1], command.name) == 0) return command.run(argc - 2, argv + 2);
    }
    std::fprintf(stderr, "usage: pixora-image COMMAND ARGS... (commands:");
    for (const Command& command : kCommands) std::fprintf(stderr, " %s", command.name);
    std::fprintf(stderr, ")\n");
    return 2;
}
