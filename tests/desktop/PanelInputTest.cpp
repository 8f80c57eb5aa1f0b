#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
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

#include "engine/storage/ScratchDir.h"
#include "support/RunBinary.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

bool HaveCommand(const char* name) {
    std::string probe = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
}

// A child process of the test, ended (SIGTERM, then SIGKILL) when the object goes.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Stop(); }

    // Starts `args` (args[0] looked up on PATH) with `env` added to the environment, its
    // output into `log`. Descriptors without close-on-exec stay open in the child.
    bool Start(const std::vector<std::string>& args, const std::vector<std::string>& env,
               const std::filesystem::path& log) {
        std::vector<std::string> environment = env;
        for (char** e = environ; *e; ++e)
            environment.emplace_back(*e);
        std::vector<char*> argv, envp;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : environment)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            pid = -1;
        return pid > 0;
    }
    // Whether it still runs; the exit status lands in `status` once it has ended.
    bool Running() {
        if (pid <= 0)
            return false;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return false;
        }
        return true;
    }
    // Asks it to end and waits up to `seconds`; returns its exit code (-1 when killed).
    int Stop(double seconds = 10.0) {
        if (pid > 0) {
            kill(pid, SIGTERM);
            const auto until = Clock::now() + std::chrono::duration<double>(seconds);
            while (Running() && Clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                pid = -1;
                return -1;
            }
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid = -1;
    int status = 0;
};

// The game in a 1280x720 window on a virtual X server of its own, driven with real input
// events (XTEST through xdotool) and watched through its trace.
class WindowSession {
public:
    explicit WindowSession(const std::filesystem::path& dir) : dir(dir) {}

    // Starts the X server (it picks a free display and names it) and the game on it.
    ::testing::AssertionResult Start() {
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
                   << "Xvfb named no display: " << testutil::ReadAll(dir / "xvfb.txt");
        display = ":" + number.substr(0, number.find('\n'));
        const bool game = helixlab.Start(
            {HELIXLAB_BIN, "--width", "1280", "--height", "720", "--seed", "1", "--seconds", "240",
             "--data-dir", (dir / "data").string(), "--trace", (dir / "trace.jsonl").string(),
             "--dump-state", (dir / "state.json").string()},
            {"DISPLAY=" + display, "LIBGL_ALWAYS_SOFTWARE=1"}, dir / "game.txt");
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
        return out + testutil::ReadAll(dir / "game.txt").substr(0, 2000);
    }

    // Ends the game as a closed window does; returns its exit code.
    int StopGame() { return helixlab.Stop(20.0); }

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
std::string CentreOf(const json& ui, const std::string& role) {
    if (!ui.is_object() || !ui.contains("widgets"))
        return "";
    for (const json& w : ui["widgets"]) {
        if (w.value("kind", "") == "button" && w.value("role", "") == role &&
            w.value("interactable", false)) {
            const json& r = w["rect"];
            const int x = r[0].get<int>() + r[2].get<int>() / 2;
            const int y = r[1].get<int>() + r[3].get<int>() / 2;
            return std::to_string(x) + " " + std::to_string(y);
        }
    }
    return "";
}

}  // namespace

// A new player, with real key presses and clicks on the window: walks into the Store terminal's
// ring with the keyboard and leaves the panel by a click on its close button, walks in again
// and leaves by Escape, opens the settings with Escape and leaves them by a click, then walks onto the battle entry, stands in the soldier's fire until
// the hero falls, and leaves the "Lose!" panel by a click on GET, back in the hub. The buttons
// are found where the trace's "ui" lines say they were drawn.
TEST(PanelInputTest, StoreAndResultPanelsAreLeftWithKeysAndClicksUnderXvfb) {
    if (!HaveCommand("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed";
    if (!HaveCommand("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    testutil::ScratchDir dir;
    WindowSession game(dir.Path());
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.Focus()) << "no window: " << game.Tail();
    ASSERT_FALSE(game.WaitForUi("Game", 60).is_null()) << "play did not start:\n" << game.Tail();
    ASSERT_TRUE(game.Focus());

    // Spawn (0, 0, -6): south 2 m, then east 6 m onto the ring at (6, 0, -8), walking round
    // the terminal's console; the hero walks 5 m/s.
    ASSERT_TRUE(game.Xdo("keydown s sleep 0.4 keyup s keydown d sleep 1.2 keyup d"));
    json store = game.WaitForUi("Store", 10);
    ASSERT_FALSE(store.is_null()) << "the Store panel did not open:\n" << game.Tail();
    const std::string close = CentreOf(store, "close");
    ASSERT_FALSE(close.empty()) << "no close button listed: " << store.dump();
    ASSERT_TRUE(game.Xdo("mousemove " + close + " click 1 mousemove 10 10"));
    ASSERT_FALSE(game.WaitForShown("Game", 5).is_null())
        << "a click on the close button at " << close << " did not close the panel:\n"
        << game.Tail();

    // Out of the ring and back in; Escape.
    ASSERT_TRUE(game.Xdo("keydown a sleep 0.4 keyup a sleep 0.3 keydown d sleep 0.4 keyup d"));
    ASSERT_FALSE(game.WaitForUi("Store", 10).is_null()) << "the Store panel did not open again:\n"
                                                        << game.Tail();
    ASSERT_TRUE(game.Xdo("key Escape"));
    ASSERT_FALSE(game.WaitForShown("Game", 5).is_null())
        << "Escape did not close the Store panel:\n"
        << game.Tail();

    // Escape in the hub opens the settings; a click on their close button leaves them.
    ASSERT_TRUE(game.Xdo("key Escape"));
    json settings = game.WaitForUi("Settings", 10);
    ASSERT_FALSE(settings.is_null()) << "Escape in the hub did not open the settings:\n"
                                     << game.Tail();
    const std::string leave = CentreOf(settings, "close");
    ASSERT_FALSE(leave.empty()) << "no close button listed: " << settings.dump();
    ASSERT_TRUE(game.Xdo("mousemove " + leave + " click 1 mousemove 10 10"));
    ASSERT_FALSE(game.WaitForShown("Game", 5).is_null())
        << "a click on the settings' close button did not close them:\n"
        << game.Tail();

    // West 6 m and north 11 m onto the battle entry's ring at (0, 0, 3).
    ASSERT_TRUE(game.Xdo("keydown a sleep 1.2 keyup a keydown w sleep 2.2 keyup w"));
    ASSERT_FALSE(game.WaitForShown("ChangeLocation", 10).is_null())
        << "the battle entry did not take the hero:\n"
        << game.Tail();
    ASSERT_FALSE(game.WaitForUi("Game", 15).is_null()) << "no level:\n" << game.Tail();
    // 6 m towards the soldier: in his range, out of the hero's; the hero falls.
    ASSERT_TRUE(game.Xdo("keydown w sleep 1.2 keyup w"));
    json result = game.WaitForUi("LevelResult", 60);
    ASSERT_FALSE(result.is_null()) << "the battle did not end:\n" << game.Tail();
    const std::string get = CentreOf(result, "primary");
    ASSERT_FALSE(get.empty()) << "no GET button listed: " << result.dump();
    ASSERT_TRUE(game.Xdo("mousemove " + get + " click 1 mousemove 10 10"));
    ASSERT_FALSE(game.WaitForShown("ChangeLocation", 5).is_null())
        << "a click on GET at " << get << " did nothing:\n"
        << game.Tail();
    ASSERT_FALSE(game.WaitForShown("Game", 15).is_null()) << game.Tail();

    EXPECT_EQ(game.StopGame(), 0);
    const json state = json::parse(testutil::ReadAll(dir / "state.json"), nullptr, false);
    ASSERT_TRUE(state.is_object()) << "no state dump";
    EXPECT_EQ(state["panel"], "Game");
    EXPECT_EQ(state["hero"]["world"], "Hub") << state.dump();
}
