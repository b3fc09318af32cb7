/*
 * Parses the command line and hands control to App::Run, whose result becomes the exit status;
 * help exits with 0, options that fail to parse with 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "platform/runtime/app.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), OptionsUsage());
        return 2;
    }
    if (options->help) {
        std::fputs(OptionsUsage(), stdout);
        return 0;
    }
    return App::Run(*options, argc > 0 ? argv[0] : "");
}
