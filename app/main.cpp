// busfare: windowed, or --headless for tests and CI.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Options.h"
#include "engine/core/Engine.h"

// Turns the command line into an exit code: options that fail to parse print the reason and usage
// to stderr and give 2, help gives 0, otherwise Run decides.
int main(int argc, char** argv) {
    busfare::Options opt;
    std::string error;
    if (!busfare::ParseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "busfare: %s\n%s", error.c_str(), busfare::UsageText());
        return 2;
    }
    if (opt.help) {
        std::fputs(busfare::UsageText(), stdout);
        return 0;
    }
    return busfare::Run(opt);
}
