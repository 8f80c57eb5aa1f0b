/*
 * Drives one session without a window, from Prepare to Finish, and passes its exit code on.
 */
#include "app/headless/HeadlessRunner.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "app/headless/GameSession.h"

#ifndef HELIX_VERSION
#define HELIX_VERSION "0.0.0"
#endif

namespace {
extern "C" void OnSignal(int) {
    GameSession::Interrupt();
}
}  // namespace

int HeadlessRunner::Run() {
    if (options.help) {
        std::printf("%s", CommandLine::Usage().c_str());
        return 0;
    }
    if (options.version) {
        std::printf("helixlab %s\n", HELIX_VERSION);
        return 0;
    }
    GameSession session(options);
    if (int code = session.Prepare())
        return code;
    // Caught only after Prepare, which clears the interrupt flag; until then a signal simply ends
    // the process.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGHUP, OnSignal);  // the terminal was closed
    session.Start();
    auto wallStart = std::chrono::steady_clock::now();
    while (!session.ShouldQuit()) {
        session.Frame();
        if (options.realtime) {
            // Deadlines count from the start, so delays do not add up; a late loop runs unslept
            // until it catches up.
            std::this_thread::sleep_until(wallStart +
                                          std::chrono::duration<double>(session.Time()));
        }
    }
    // The handlers stay on meanwhile, so a second signal cannot cut the save short.
    int code = session.Finish();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    return code;
}
