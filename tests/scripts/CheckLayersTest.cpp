/*
 * Runs the check-layers script as a child process and judges it by its exit status and printed
 * places. One test points it at the real source tree; the others use a small tree that SetUp
 * writes to the temporary directory, either as it stands or with forbidden includes added.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = fs::path(HELIX_CONTENT_DIR).parent_path();

// A status of -1 means that the script couldn't be started or didn't exit normally, which no test
// accepts.
struct Outcome {
    int status = -1;
    std::string output;
};

// Runs scripts/check-layers over `root`, with its output and exit status.
Outcome CheckLayers(const fs::path& root) {
    // The quotes let the path contain spaces, but not a single quote. Standard error is merged in
    // because popen hands over only standard output.
    const std::string command =
        (kSourceDir / "scripts" / "check-layers").string() + " '" + root.string() + "' 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return outcome;
    char buffer[512];
    // A line longer than 511 characters arrives in pieces, which the appending joins again.
    // Reading to the end before pclose lets the script write all its output.
    while (fgets(buffer, sizeof buffer, pipe))
        outcome.output += buffer;
    // pclose gives a wait status, not the exit code, so it has to be unpacked before it can be
    // compared with 0 or 1.
    const int raw = pclose(pipe);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

class CheckLayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests running at the same time out of each other's
        // trees.
        root = fs::temp_directory_path() /
               ("helix-layers-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        // A valid tree: game includes engine, and app includes game as well as SDL and imgui.
        Write(root / "engine/core/Thing.h", "#pragma once\n#include <vector>\n");
        Write(root / "game/hub/Room.cpp",
              "#include \"game/hub/Room.h\"\n#include \"engine/core/Thing.h\"\n");
        Write(root / "app/desktop/Window.cpp",
              "#include <SDL.h>\n#include <imgui.h>\n#include \"game/hub/Room.h\"\n");
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

}  // namespace

TEST_F(CheckLayersTest, TheRepositoryKeepsItsLayers) {
    const Outcome outcome = CheckLayers(kSourceDir);
    EXPECT_EQ(outcome.status, 0) << outcome.output;
}

TEST_F(CheckLayersTest, ArrowsPointingDownPass) {
    const Outcome outcome = CheckLayers(root);
    EXPECT_EQ(outcome.status, 0) << outcome.output;
}

TEST_F(CheckLayersTest, EachIncludeAgainstTheLayersFailsWithItsFileAndLine) {
    Write(root / "game/combat/Gun.cpp",
          "#include \"game/combat/Gun.h\"\n#include <SDL2/SDL.h>\n  #  include "
          "\"app/headless/Trace.h\"\n#include <GL/gl.h>\n");
    Write(root / "game/ui/Panel.h", "#pragma once\n#include \"imgui.h\"\n");
    Write(root / "engine/physics/World.cpp",
          "#include <vector>\n\n#include \"game/combat/Persons.h\"\n#include \"app/bot/Bot.h\"\n");
    const Outcome outcome = CheckLayers(root);
    EXPECT_EQ(outcome.status, 1);
    for (const char* place :
         {"game/combat/Gun.cpp:2:", "game/combat/Gun.cpp:3:", "game/combat/Gun.cpp:4:",
          "game/ui/Panel.h:2:", "engine/physics/World.cpp:3:", "engine/physics/World.cpp:4:"})
        EXPECT_NE(outcome.output.find(place), std::string::npos) << place << "\n" << outcome.output;
    // Permitted includes must stay out of the report, even in a file with forbidden ones; the app
    // file may use SDL and imgui.
    EXPECT_EQ(outcome.output.find("game/combat/Gun.cpp:1:"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("app/desktop"), std::string::npos) << outcome.output;
}
