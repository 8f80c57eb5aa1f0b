#pragma once

class GameAssets;
namespace engine {
class Scene;
}

// The two scenes of the game, built from content: "Boot" (scenes/boot.json: the analytics
// service, then the game scene 4 s after launch) and "Game" (scenes/game.json: the hub with
// everything in it).
class GameScenes {
public:
    static constexpr const char* Boot = "Boot";
    static constexpr const char* Game = "Game";

    // Registers both builders with the scene manager; the assets (with the loaded content)
    // outlive the scenes.
    static void Register(GameAssets& assets);
    static void BuildBoot(engine::Scene& scene, GameAssets& assets);
    static void BuildGame(engine::Scene& scene, GameAssets& assets);
};
