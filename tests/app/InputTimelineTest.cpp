/*
 * Feeds hand-written JSON lines to the timeline parser and checks the events, header and error
 * messages that come out. The last two tests start from the recorder's number formatting instead
 * and send its text through the same parser, so that writer and reader agree on times and stick
 * values. Each text gets a fresh InputTimeline, which is parsed first and then either inspected
 * through Events() or drained through TakeDue. Draining uses events up, so the calls on one
 * timeline must go forward in time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/headless/GameSession.h"
#include "app/headless/InputRecorder.h"
#include "app/headless/InputTimeline.h"

namespace {

// One refused text: the line number the message must give, counted from 1, and a fragment the
// message must contain.
struct BadLine {
    const char* text;
    int line;
    const char* says;
};

}  // namespace

// Every kind of line, a recording's first line, blank lines; the order kept as written.
TEST(InputTimelineTest, ReadsEveryKindOfInputInFileOrder) {
    InputTimeline timeline;
    std::string error;
    // The seed is the largest value 32 unsigned bits hold. The stick line ends in a carriage
    // return as well, which must not spoil the JSON before it.
    ASSERT_TRUE(timeline.Parse(
        "{\"seed\":4294967295,\"content\":\"00ff\",\"version\":\"0.1.0\",\"unlockAll\":true}\n"
        "\n"
        "{\"t\":0,\"stick\":[1,-1]}\r\n"
        "{\"t\":0.5,\"release\":true}\n"
        "{\"t\":0.5,\"key\":\"F11\"}\n"
        "{\"t\":1,\"focus\":false}\n"
        "{\"t\":1,\"pause\":true}\n"
        "{\"t\":2,\"press\":\"Canvas/StorePanel/Container/List/UpgradeItemRow#2/BuyButton\"}\n"
        "{\"t\":2,\"button\":\"GetButton\"}\n"
        "{\"t\":3,\"quit\":true}\n",
        "rec.jsonl", error))
        << error;
    ASSERT_TRUE(timeline.Header().has_value());
    EXPECT_EQ(timeline.Header()->seed, 4294967295u);
    EXPECT_EQ(timeline.Header()->content, "00ff");
    EXPECT_EQ(timeline.Header()->version, "0.1.0");
    EXPECT_TRUE(timeline.Header()->unlockAll);
    using K = InputEvent::Kind;
    const auto& e = timeline.Events();
    // Eight events from ten lines: the header and the blank line yield none.
    ASSERT_EQ(e.size(), 8u);
    const K kinds[] = {K::Stick, K::Release, K::Key,    K::Focus,
                       K::Pause, K::Press,   K::Button, K::Quit};
    for (size_t i = 0; i < e.size(); ++i)
        EXPECT_EQ(e[i].kind, kinds[i]) << "line " << e[i].line;
    EXPECT_EQ(e[0].stick, engine::Vec2(1.f, -1.f));
    EXPECT_EQ(e[0].line, 3);
    EXPECT_EQ(e[2].key, engine::Key::F11);
    // Focus and pause both carry their true or false in the same field.
    EXPECT_FALSE(e[3].on);
    EXPECT_TRUE(e[4].on);
    EXPECT_EQ(e[5].button, "Canvas/StorePanel/Container/List/UpgradeItemRow#2/BuyButton");

    int taken = 0;
    // Due by 0.5 are the stick at 0 and the release and key at 0.5, which makes three; the focus
    // change at 1 stays.
    timeline.TakeDue(0.5, [&](const InputEvent&) { ++taken; });
    EXPECT_EQ(taken, 3) << "inputs at or before the time, once";
    timeline.TakeDue(0.5, [&](const InputEvent&) { ++taken; });
    EXPECT_EQ(taken, 3);
}

// A bad line is refused whole, with the file and its line, before anything runs.
TEST(InputTimelineTest, RefusesBadLinesWithTheFileAndLine) {
    // Two cases put the fault after a good line, so their number is not 1; in the header case the
    // leading blank line counts too, giving 3.
    const BadLine cases[] = {
        {"{\"t\":1,\"key\":\"A\",\"hold\":2}", 1, "unknown member \"hold\""},
        {"{\"t\":1,\"kee\":\"A\"}", 1, "unknown member \"kee\""},
        {"{\"t\":2,\"key\":\"A\"}\n{\"t\":1,\"key\":\"A\"}", 2, "backwards"},
        {"{\"t\":-1,\"key\":\"A\"}", 1, "\"t\""},
        {"{\"t\":1e300,\"key\":\"A\"}", 1, "\"t\""},
        {"{\"key\":\"A\"}", 1, "\"t\""},
        {"{\"t\":1,\"stick\":[1.5,0]}", 1, "[-1, 1]"},
        {"{\"t\":1,\"stick\":[0,-1.01]}", 1, "[-1, 1]"},
        {"{\"t\":1,\"stick\":[0]}", 1, "[x, y]"},
        {"{\"t\":1,\"key\":\"Z\"}", 1, "\"key\""},
        {"{\"t\":1,\"release\":false}", 1, "\"release\""},
        {"{\"t\":1,\"quit\":1}", 1, "\"quit\""},
        {"{\"t\":1,\"focus\":\"no\"}", 1, "\"focus\""},
        {"{\"t\":1,\"press\":\"\"}", 1, "\"press\""},
        {"{\"t\":1,\"press\":3}", 1, "\"press\""},
        {"{\"t\":1,\"key\":\"A\",\"release\":true}", 1, "exactly one"},
        {"{\"t\":1}", 1, "exactly one"},
        {"\n{\"t\":1,\"key\":\"A\"}\n{\"seed\":1,\"content\":\"x\",\"version\":\"1\"}", 3,
         "first line"},
        {"{\"seed\":-1,\"content\":\"x\",\"version\":\"1\"}", 1, "\"seed\""},
        {"{\"seed\":4294967296,\"content\":\"x\",\"version\":\"1\"}", 1, "\"seed\""},
        {"{\"seed\":1,\"content\":\"x\"}", 1, "\"version\""},
        {"{\"seed\":1,\"content\":\"x\",\"version\":\"1\",\"by\":\"me\"}", 1, "unknown member"},
        {"[1,2]", 1, "JSON object"},
        {"{\"t\":1,", 1, "not valid JSON"},
    };
    for (const BadLine& c : cases) {
        InputTimeline timeline;
        std::string error;
        EXPECT_FALSE(timeline.Parse(c.text, "in.jsonl", error)) << c.text;
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(error.rfind("in.jsonl:" + std::to_string(c.line) + ": ", 0), 0u)
            << c.text << " -> " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
        EXPECT_TRUE(timeline.Events().empty());
    }
}

// A recorded time reads back as one that falls due at exactly the step it was taken at: never
// later than that step's time, and not as early as the step before. Over a long run the steps'
// times are far from round numbers.
TEST(InputTimelineTest, RecordedTimesFallDueAtTheStepTheyWereTakenAt) {
    const double step = GameSession::kStep;
    for (long long n :
         {0LL, 1LL, 59LL, 60LL, 180LL, 3600LL, 107999LL, 108000LL, 5184000LL, 1892000000LL}) {
        // Runs of 200 neighbouring steps, because rounding differs from one step to the next and a
        // single sample could miss a bad one.
        for (long long k = n; k < n + 200; ++k) {
            const double t = static_cast<double>(k) * step;
            const std::string text = InputRecorder::Time(t);
            InputTimeline timeline;
            std::string error;
            ASSERT_TRUE(timeline.Parse("{\"t\":" + text + ",\"key\":\"Q\"}", "f", error)) << error;
            int dueNow = 0, dueBefore = 0;
            // Step 0 has no step before it. The earlier time has to be asked first, since an event
            // taken there would be gone for the second call.
            if (k > 0) {
                timeline.TakeDue(static_cast<double>(k - 1) * step,
                                 [&](const InputEvent&) { ++dueBefore; });
            }
            timeline.TakeDue(t, [&](const InputEvent&) { ++dueNow; });
            // A count here means the written time was rounded down as far as the previous step; a
            // zero in the next check means it was rounded up past its own step, and a replay would
            // apply the input one step late.
            ASSERT_EQ(dueBefore, 0) << "step " << k << " written " << text;
            ASSERT_EQ(dueNow, 1) << "step " << k << " written " << text;
        }
    }
    EXPECT_EQ(InputRecorder::Time(3.0), "3");
    EXPECT_EQ(InputRecorder::Time(0.25), "0.25");
}

// A stick value reads back as the same float.
TEST(InputTimelineTest, RecordedStickValuesReadBackBitForBit) {
    // A fixed start and unsigned arithmetic that wraps give the same 20000 values on every run, so
    // a failure can be repeated.
    uint32_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, and the scaling maps them to [-1, 1), inside the
        // range the parser accepts. For example 8388608 / 16777216 is 0.5, which becomes 0.
        const float v = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.f - 1.f;
        const std::string text = InputRecorder::Value(v);
        InputTimeline timeline;
        std::string error;
        ASSERT_TRUE(timeline.Parse("{\"t\":0,\"stick\":[" + text + ",1]}", "f", error)) << error;
        // Compared without a tolerance: a value off in its last bit would let a replay drift from
        // the run it was recorded from.
        ASSERT_EQ(timeline.Events()[0].stick.x, v) << text;
    }
}
