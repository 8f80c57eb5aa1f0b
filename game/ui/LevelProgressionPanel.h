#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine
class LevelDivision;
class LevelStorage;
class PlayerStorage;

// The strip of the game panel that shows the levels of the current battle world: one division
// per level (reached ones marked, the current one taller), the icons of this world and the next
// one, and the overall level number.
class LevelProgressionPanel : public engine::Component {
public:
    // Divisions made when the strip is created; more are made on demand.
    static constexpr int InitialDivisions = 10;

    PlayerStorage* playerStorageSO = nullptr;
    LevelStorage* levelStorageSO = nullptr;
    engine::Transform* container = nullptr;
    // Template of a division (its root holds a LevelDivision).
    std::string levelDivisionPrefab;
    engine::Transform* divisionsContainer = nullptr;
    engine::Text* levelText = nullptr;
    engine::Image* worldImage = nullptr;
    engine::Image* worldNextImage = nullptr;
    // The pool, in the order the divisions are shown; grows, never shrinks.
    std::vector<LevelDivision*> levelDivisions;
    // Horizontal distance between the centres of neighbouring divisions (the strip lays them out
    // itself, centred on the container); 0 leaves their positions alone.
    float divisionSpacing = 0.f;

    void Show(bool visible);
    void Load();
    // The first free division, or a new one.
    LevelDivision* GetLevelDivision();
    LevelDivision* CreateLevelDivision();

    void OnCreate() override;
};
