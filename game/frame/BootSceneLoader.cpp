/*
 * Survives the scene change, starts analytics and loads the game scene after two waits.
 */
#include "game/frame/BootSceneLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Analytics.h"
#include "engine/time/Clock.h"

void BootSceneLoader::OnCreate() {
    gameObject().DontDestroyOnLoad();
    engine::Analytics::Current().Initialize();
}

void BootSceneLoader::Start() {
    StartRoutine(LoadGame());
}

// The waits overlap: with the 4 s delay, analytics ready at 2 s loads at about 4 s, ready at 6 s
// at about 6 s.
engine::Routine BootSceneLoader::LoadGame() {
    // Counted from launch, not from this component's first frame.
    co_await engine::WaitUntil([this] { return engine::Clock::unscaledTime + 1e-6 >= loadDelay; });
    co_await engine::WaitUntil([] { return engine::Analytics::Current().IsInitialized(); });
    engine::SceneManager::LoadScene(gameSceneName);
}
