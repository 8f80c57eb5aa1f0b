#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/storage/ScratchDir.h"
#include "support/RunBinary.h"

namespace {

namespace fs = std::filesystem;

size_t Count(const std::string& text, const std::string& word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

}  // namespace

// A sprite name without a look (content newer than the window) neither stops the window nor
// floods the log: the image shows a placeholder and the name is reported once, however many
// frames draw it.
TEST(SpriteWindowTest, AnUnknownSpriteIsReportedOnceAndDrawnUnderXvfb) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    testutil::ScratchDir dir;
    const fs::path content = dir / "content";
    fs::copy(HELIX_CONTENT_DIR, content, fs::copy_options::recursive);
    // The first world's icon shows on the level strip from the start of play.
    const fs::path levels = content / "levels.json";
    std::string text = testutil::ReadAll(levels);
    const std::string from = "\"Icon\": \"world_01\"";
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << "content/levels.json names no world_01 icon";
    text.replace(at, from.size(), "\"Icon\": \"no/such_world\"");
    std::ofstream(levels) << text;

    const std::string command =
        "LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 720x1280x24' '" +
        std::string(HELIXLAB_BIN) + "' --width 720 --height 1280 --seconds 8.5 --seed 7" +
        " --content '" + content.string() + "' --data-dir '" + (dir / "data").string() +
        "' --screenshot 8 '" + (dir / "hub.png").string() + "' >'" + (dir / "out.txt").string() +
        "' 2>'" + (dir / "err.txt").string() + "' </dev/null";
    const int status = std::system(command.c_str());
    const std::string err = testutil::ReadAll(dir / "err.txt");
    if (err.find("this build has no window") != std::string::npos)
        GTEST_SKIP() << "helixlab was built without SDL2";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    EXPECT_TRUE(fs::exists(dir / "hub.png")) << err;
    EXPECT_EQ(Count(err, "the sprite \"no/such_world\" has no look"), 1u) << err;
    // Every other name has its look: nothing else is reported.
    EXPECT_EQ(Count(err, "has no look"), 1u) << err;
}
