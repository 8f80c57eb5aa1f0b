/*
 * Checks that calls made through the current Vibrator reach an installed RecordingVibrator in
 * order, with their arguments and the clock time, and that a static reset detaches it again. The
 * installed vibrator and the clock are shared statics, so the first test resets them before and
 * after its own use.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Statics.h"
#include "engine/platform/Vibrator.h"
#include "engine/time/Clock.h"

namespace {

using namespace engine;
using Kind = RecordingVibrator::Kind;

TEST(VibratorTest, TheRecordingVibratorWritesDownEveryCall) {
    Statics::ResetAll();
    auto recording = std::make_shared<RecordingVibrator>();
    Vibrator::Install(recording);
    Vibrator& v = Vibrator::Current();
    EXPECT_TRUE(v.HasVibrator());
    // A quarter second is exact in binary, so the recorded time can be compared as a double
    // without a tolerance.
    Clock::Advance(0.25f);
    v.Vibrate(15);
    v.Vibrate();
    v.Vibrate({0, 100, 50, 100}, 1);
    v.Cancel();
    v.Vibrate(int64_t{1} << 40);  // 64-bit durations pass unchanged

    const auto& calls = recording->Calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].kind, Kind::Duration);
    EXPECT_EQ(calls[0].milliseconds, 15);
    EXPECT_DOUBLE_EQ(calls[0].time, 0.25);
    EXPECT_EQ(calls[1].kind, Kind::Default);
    EXPECT_EQ(calls[2].kind, Kind::Pattern);
    EXPECT_EQ(calls[2].pattern, (std::vector<int64_t>{0, 100, 50, 100}));
    EXPECT_EQ(calls[2].repeat, 1);
    EXPECT_EQ(calls[3].kind, Kind::Cancel);
    EXPECT_EQ(calls[4].milliseconds, int64_t{1} << 40);
    EXPECT_EQ(recording->Count(Kind::Duration), 2);
    // The two duration calls add up to 15 + 2^40. The default call and the pattern, whose entries
    // sum to 250, add nothing to this total.
    EXPECT_EQ(recording->TotalMilliseconds(), 15 + (int64_t{1} << 40));
    recording->Clear();
    EXPECT_TRUE(recording->Calls().empty());
    Statics::ResetAll();
}

TEST(VibratorTest, WithoutAnInstalledOneThereIsNoVibrator) {
    auto recording = std::make_shared<RecordingVibrator>();
    Vibrator::Install(recording);
    Statics::ResetAll();
    EXPECT_NE(&Vibrator::Current(), recording.get());
    EXPECT_FALSE(Vibrator::Current().HasVibrator());
    Vibrator::Current().Vibrate(15);  // goes nowhere
    // The local shared_ptr keeps the recorder alive after the reset, so it can still be asked
    // whether the call reached it.
    EXPECT_TRUE(recording->Calls().empty());
    Vibrator::Install(nullptr);
    EXPECT_FALSE(Vibrator::Current().HasVibrator());
}

}  // namespace
