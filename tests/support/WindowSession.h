#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/RunBinary.h"

namespace testutil {

inline bool HaveCommand(const char* name) {
    std::string probe = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
}

// The game in a 1280x720 window on a virtual X server of its own, driven with real input
// events (XTEST through xdotool) and watched through its trace.
class WindowSession {
public:
    using Clock = std::chrono::steady_clock;
    using json = nlohmann::json;

    explicit WindowSession(const std::filesystem::path& dir) : dir(dir) {}

    // Starts the X server (it picks a free display and names it) and the game on it, with
    // `extra` options after the usual ones.
    ::testing::AssertionResult Start(const std::vector<std::string>& extra = {}) {
        int fds[2];
        if (pipe(fds) != 0)
            return ::testing::AssertionFailure() << "no pipe";
        const bool started = server.Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen",
                                           "0", "1280x720x24", "-nolisten", "tcp"},
                                          {}, dir / "xvfb.txt");
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        const auto until = Clock::now() + std::chrono::seconds(20);
        char c = 0;
        while (started && Clock::now() < until && number.find('\n') == std::string::npos) {
            if (poll(&p, 1, 200) > 0) {
                if (read(fds[0], &c, 1) != 1)
                    break;
                number += c;
            }
        }
        close(fds[0]);
        if (number.empty() || number.find('\n') == std::string::npos)
            return ::testing::AssertionFailure()
                   << "Xvfb named no display: " << ReadAll(dir / "xvfb.txt");
        display = ":" + number.substr(0, number.find('\n'));
        std::vector<std::string> args{HELIXLAB_BIN, "--width", "1280", "--height", "720"};
        for (const char* option : {"--seed", "1", "--seconds", "240"})
            args.emplace_back(option);
        for (const auto& [option, file] : {std::pair{"--data-dir", "data"},
                                           {"--trace", "trace.jsonl"},
                                           {"--dump-state", "state.json"}}) {
            args.emplace_back(option);
            args.push_back((dir / file).string());
        }
        args.insert(args.end(), extra.begin(), extra.end());
        const bool game = helixlab.Start(args, {"DISPLAY=" + display, "LIBGL_ALWAYS_SOFTWARE=1"},
                                         dir / "game.txt");
        if (!game)
            return ::testing::AssertionFailure() << "helixlab did not start";
        return ::testing::AssertionSuccess();
    }

    // Runs xdotool commands on the display; false when it fails.
    bool Xdo(const std::string& commands) {
        const std::string line = "DISPLAY=" + display + " timeout 30 xdotool " + commands + " >>'" +
                                 (dir / "xdotool.txt").string() + "' 2>&1";
        return std::system(line.c_str()) == 0;
    }

    // Gives the window the keyboard: the pointer in it and the input focus on it.
    bool Focus() {
        return Xdo(
            "search --sync --name '^helixlab$' windowmove %1 0 0 mousemove 10 10 "
            "windowfocus --sync %1 sleep 0.5");
    }

    // Waits (real time, polling the trace) for a line that `match` takes, after the lines
    // already taken; returns it, or null when `seconds` pass or the game ends first.
    json WaitFor(const std::function<bool(const json&)>& match, double seconds) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (true) {
            Read();
            for (; next < lines.size(); ++next) {
                if (match(lines[next]))
                    return lines[next++];
            }
            if (Clock::now() >= until || !helixlab.Running())
                return nullptr;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    // The "ui" line of a panel once it is open.
    json WaitForUi(const std::string& panel, double seconds) {
        return WaitFor(
            [&](const json& l) {
                return l.value("event", "") == "ui" && l.value("panel", "") == panel;
            },
            seconds);
    }
    // The panel switch to `panel`.
    json WaitForShown(const std::string& panel, double seconds) {
        return WaitFor(
            [&](const json& l) {
                return l.value("event", "") == "ShowUIPanelAloneAction" &&
                       l.value("panel", "") == panel;
            },
            seconds);
    }

    // The trace so far, for failure messages.
    std::string Tail() {
        Read();
        std::string out;
        for (size_t i = lines.size() > 8 ? lines.size() - 8 : 0; i < lines.size(); ++i) {
            std::string l = lines[i].dump();
            out += (l.size() > 200 ? l.substr(0, 200) + "..." : l) + "\n";
        }
        return out + ReadAll(dir / "game.txt").substr(0, 2000);
    }

    // Ends the game as a closed window does; returns its exit code.
    int StopGame() { return helixlab.Stop(20.0); }
    // Waits (real time) for the game to end by itself; returns its exit code, or -1 when it is
    // still running after `seconds` (it is stopped then).
    int WaitForExit(double seconds) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (helixlab.Running() && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (helixlab.Running()) {
            helixlab.Stop(20.0);
            return -1;
        }
        return helixlab.Stop();
    }

private:
    void Read() {
        std::ifstream in(dir / "trace.jsonl", std::ios::binary);
        in.seekg(static_cast<std::streamoff>(readBytes));
        std::string line;
        while (std::getline(in, line)) {
            if (in.eof())
                break;  // a line still being written
            readBytes += line.size() + 1;
            json parsed = json::parse(line, nullptr, false);
            if (!parsed.is_discarded())
                lines.push_back(std::move(parsed));
        }
    }

    std::filesystem::path dir;
    Child server, helixlab;
    std::string display;
    std::vector<json> lines;
    size_t next = 0;
    size_t readBytes = 0;
};

// The centre of the widget of `role` in a "ui" line, as "x y" for xdotool; empty when the
// line lists none.
inline std::string CentreOf(const nlohmann::json& ui, const std::string& role) {
    if (!ui.is_object() || !ui.contains("widgets"))
        return "";
    for (const nlohmann::json& w : ui["widgets"]) {
        if (w.value("kind", "") == "button" && w.value("role", "") == role &&
            w.value("interactable", false)) {
            const nlohmann::json& r = w["rect"];
            const int x = r[0].get<int>() + r[2].get<int>() / 2;
            const int y = r[1].get<int>() + r[3].get<int>() / 2;
            return std::to_string(x) + " " + std::to_string(y);
        }
    }
    return "";
}

}  // namespace testutil
