#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class PlayerStorage;

// Owns the four lifecycle events, saves the record whenever the application may go away, and
// reads the developer keys.
class GameManager : public engine::Component {
public:
    // The store that is saved and that the developer key feeds.
    PlayerStorage* playerStorageSO = nullptr;

    // Raised once, on the manager's first frame.
    inline static engine::StaticEvent<> GameStartAction;
    // The save record has been loaded or created.
    inline static engine::StaticEvent<> PlayerLoadedAction;
    // The loading bar is full and the record is present: set the level up.
    inline static engine::StaticEvent<> PrepareLevelAction;
    // The loading screen has faded out: play begins.
    inline static engine::StaticEvent<> LevelStartAction;

    void OnPlayerLoaded();
    void OnPrepareLevel();
    void OnLevelStart();

    void OnCreate() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void Save();
};
