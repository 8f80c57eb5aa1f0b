#include <cstdio>
#include <string>

#include "app/headless/CommandLine.h"
#include "app/headless/HeadlessRunner.h"

int main(int argc, char** argv) {
    CommandLine options;
    std::string error;
    if (!CommandLine::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "helixlab: %s\n%s", error.c_str(), CommandLine::Usage().c_str());
        return 2;
    }
    // Until the window exists every run is headless.
    options.headless = true;
    return HeadlessRunner(options).Run();
}
