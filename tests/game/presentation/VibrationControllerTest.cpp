/*
 * Checks that vibration requests go through static functions to the installed vibrator while a
 * static switch is on, and are dropped while it is off. The fixture installs a recording vibrator
 * before each test, and the test reads its list of calls. The switch and the installed vibrator
 * are shared by the whole process, so teardown resets the one and replaces the other.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Statics.h"
#include "engine/platform/Vibrator.h"
#include "game/presentation/VibrationController.h"

namespace {

using Kind = engine::RecordingVibrator::Kind;

class VibrationControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Statics::ResetAll();
        engine::Vibrator::Install(vibrator);
    }
    // Swapping in a NullVibrator keeps later tests in the process from recording into this test's
    // vibrator.
    void TearDown() override {
        engine::Vibrator::Install(std::make_shared<engine::NullVibrator>());
        engine::Statics::ResetAll();
    }
    std::shared_ptr<engine::RecordingVibrator> vibrator =
        std::make_shared<engine::RecordingVibrator>();
};

TEST_F(VibrationControllerTest, RequestsReachTheVibratorOnlyWhileTheSwitchIsOn) {
    ASSERT_TRUE(VibrationController::CanVibration) << "on at start";
    VibrationController::Vibrate(15);
    VibrationController::Vibrate();
    VibrationController::Vibrate({0, 20, 10, 20}, -1);
    ASSERT_EQ(vibrator->Calls().size(), 3u);
    EXPECT_EQ(vibrator->Calls()[0].kind, Kind::Duration);
    EXPECT_EQ(vibrator->Calls()[0].milliseconds, 15);
    EXPECT_EQ(vibrator->Calls()[1].kind, Kind::Default);
    EXPECT_EQ(vibrator->Calls()[2].pattern, (std::vector<int64_t>{0, 20, 10, 20}));

    // Without this the three calls recorded above would still be listed and the emptiness check
    // below would fail.
    vibrator->Clear();
    VibrationController::CanVibration = false;
    VibrationController::Vibrate(15);
    VibrationController::Vibrate();
    VibrationController::Vibrate({0, 20}, 0);
    EXPECT_TRUE(vibrator->Calls().empty());
    VibrationController::Cancel();
    EXPECT_EQ(vibrator->Count(Kind::Cancel), 1) << "cancel works whatever the switch";

    engine::Statics::ResetAll();
    EXPECT_TRUE(VibrationController::CanVibration);
}

}  // namespace
