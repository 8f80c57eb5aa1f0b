/*
 * Announces the lifecycle events, sets the frame rate and keeps the screen awake, and saves the
 * player when the application pauses or ends. The start event comes from the manager's own Start;
 * the other three are raised through public methods.
 */
#include "game/frame/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Keyboard.h"
#include "engine/time/Clock.h"
#include "game/progress/PlayerStorage.h"

namespace {
void Raise(engine::Event<>& event) {
    if (event.HasListeners())
        event.Invoke();
}
}  // namespace

void GameManager::OnPlayerLoaded() {
    Raise(PlayerLoadedAction);
}
void GameManager::OnPrepareLevel() {
    Raise(PrepareLevelAction);
}
void GameManager::OnLevelStart() {
    Raise(LevelStartAction);
}

void GameManager::OnCreate() {
    engine::Application::targetFrameRate = 60;
    engine::Application::sleepTimeout = engine::Application::kNeverSleep;
    gameObject().DontDestroyOnLoad();
}

void GameManager::Start() {
    Raise(GameStartAction);
}

void GameManager::LateUpdate() {
    using engine::Key;
    using engine::Keyboard;
    // Any scale other than 1 returns to 1, so from 0.5 this key restores full speed instead of
    // pausing.
    if (Keyboard::GetKeyDown(Key::Space)) {
        engine::Clock::timeScale = engine::Clock::timeScale == 1.f ? 0.f : 1.f;
    }
    if (Keyboard::GetKeyDown(Key::A) && playerStorageSO)
        playerStorageSO->AddXP(50);
}

void GameManager::Save() {
    if (playerStorageSO)
        playerStorageSO->SavePlayer();
}

// One shutdown can pass through several of these hooks, so saving has to tolerate being repeated.
void GameManager::OnDisable() {
    Save();
}
void GameManager::OnDestroy() {
    Save();
}
void GameManager::OnApplicationQuit() {
    Save();
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused)
        Save();
}
