/*
 * Picks one way to run from the parsed options and returns its exit code. The order of the tests
 * is the precedence: help or version, comparing summaries, the seeds lab, then the game in a
 * window or headless.
 */
#include <cstdio>
#include <string>

#include "app/headless/CommandLine.h"
#include "app/headless/HeadlessRunner.h"
#include "app/lab/LabRunner.h"
#include "app/lab/SummaryCompare.h"
#ifdef HELIX_DESKTOP
#include "app/desktop/DesktopRunner.h"
#endif

namespace {

// For frames it is the presence that counts, whatever the value.
bool WantsWindowOnly(const CommandLine& options) {
    return !options.screenshots.empty() || options.frames.has_value();
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine options;
    std::string error;
    if (!CommandLine::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "helixlab: %s\n%s", error.c_str(), CommandLine::Usage().c_str());
        return 2;
    }
    if (options.help || options.version)
        return HeadlessRunner(options).Run();
    if (!options.compare.empty()) {
        std::string text;
        // Both paths are indexed, so a non-empty compare has to hold two. After a failure the text
        // is still empty and stdout gets nothing.
        const int code = SummaryCompare::Run(options.compare[0], options.compare[1], text, error);
        if (code != 0)
            std::fprintf(stderr, "helixlab: %s\n", error.c_str());
        std::fputs(text.c_str(), stdout);
        return code;
    }
    if (options.seeds)
        return LabRunner(options).Run();
    if (options.headless && WantsWindowOnly(options)) {
        std::fprintf(stderr,
                     "helixlab: --screenshot and --frames need the window, not --headless\n");
        return 2;
    }
    if (!options.headless) {
#ifdef HELIX_DESKTOP
        DesktopRunner desktop(options);
        std::string reason;
        // Only a failed open goes on to the headless run below, with the reason in the message.
        if (desktop.Open(reason))
            return desktop.Run();
#else
        std::string reason = "this build has no window (SDL2 was not found)";
#endif
        std::fprintf(stderr, "helixlab: %s; running headless\n", reason.c_str());
        options.headless = true;
        int code = HeadlessRunner(options).Run();
        // The run itself succeeded, but the requested output could not be made, so a script sees 1
        // instead of 0. A failing run keeps its own code.
        if (code == 0 && WantsWindowOnly(options)) {
            std::fprintf(stderr, "helixlab: no screenshots or frame times without a window\n");
            return 1;
        }
        return code;
    }
    return HeadlessRunner(options).Run();
}
