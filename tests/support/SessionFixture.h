#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/headless/GameSession.h"
#include "engine/storage/ScratchDir.h"
#include "game/progress/PlayerData.h"
#include "game/scene/GameAssets.h"

// Runs the real game in process on the real content, at fixed steps, with a fresh data dir.
class SessionFixture : public ::testing::Test {
protected:
    CommandLine Options() const {
        CommandLine o;
        o.headless = true;
        o.dataDir = dir.Path().string();
        o.content = HELIX_CONTENT_DIR;
        o.seed = 7;
        return o;
    }
    void Begin(CommandLine o) {
        session = std::make_unique<GameSession>(std::move(o));
        ASSERT_EQ(session->Prepare(), 0);
    }
    void Begin() { Begin(Options()); }
    // Runs frames until game time t (seconds since launch).
    void RunUntil(double t) {
        while (session->Time() + 1e-9 < t)
            session->Frame();
    }
    PlayerData* Record() { return session->Assets().playerStorage.ConcretePlayerData(); }

    testutil::ScratchDir dir;
    std::unique_ptr<GameSession> session;
};
