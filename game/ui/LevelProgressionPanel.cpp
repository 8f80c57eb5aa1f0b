/*
 * Rebuilds the level strip from the player's battle record each time Load is called. Load returns
 * every pooled division to the free state, takes as many as the world has levels, then sets the
 * world icons and the label. Divisions are told apart only by whether they are shown, so the order
 * of hiding, taking and showing matters.
 */
#include "game/ui/LevelProgressionPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Pool.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/LevelStorage.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"
#include "game/ui/LevelDivision.h"

void LevelProgressionPanel::OnCreate() {
    for (int i = 0; i < InitialDivisions; ++i)
        CreateLevelDivision();
}

void LevelProgressionPanel::Show(bool visible) {
    if (container)
        container->gameObject().SetActive(visible);
}

LevelDivision* LevelProgressionPanel::CreateLevelDivision() {
    engine::GameObject* built = scene().Instantiate(levelDivisionPrefab, divisionsContainer);
    LevelDivision* division = built ? built->GetComponent<LevelDivision>() : nullptr;
    if (!division)
        return nullptr;
    // Hidden before it joins the pool, so that a division made ahead of time counts as free.
    division->Hide();
    levelDivisions.push_back(division);
    return division;
}

LevelDivision* LevelProgressionPanel::GetLevelDivision() {
    return engine::FirstFree(levelDivisions, [this] { return CreateLevelDivision(); });
}

void LevelProgressionPanel::Load() {
    // Hiding all of them first makes the search start again at the head of the pool, which keeps
    // the pool order equal to the level order.
    for (LevelDivision* division : levelDivisions) {
        if (division)
            division->Hide();
    }
    PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    // The strip is already empty at this point; the icons and the label keep their earlier
    // content.
    if (!data || !levelStorageSO)
        return;
    const BattleZoneData& battle = data->BattleZone;
    int count = levelStorageSO->GetLevelCount(battle.WorldType);
    int worldLevel = battle.Level;
    for (int i = 0; i < count; ++i) {
        LevelDivision* division = GetLevelDivision();
        if (!division)
            break;
        // Showing marks the division as busy, so the next GetLevelDivision moves on to another
        // one.
        division->Show();
        // At level 3, indices 0, 1 and 2 are reached and index 2 is also the current one.
        division->SetComplete(i < worldLevel, worldLevel == i + 1);
        if (divisionSpacing != 0.f) {
            if (auto* rect = division->gameObject().GetComponent<engine::RectTransform>()) {
                // Five levels give offsets -2 to 2, four give -1.5 to 1.5, so the row stays
                // centred for odd and even counts.
                float offset = static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f;
                rect->anchoredPosition.x = offset * divisionSpacing;
            }
        }
    }
    if (worldImage)
        worldImage->sprite = levelStorageSO->GetWorldIcon(battle.WorldType);
    if (worldNextImage)
        worldNextImage->sprite =
            levelStorageSO->GetWorldIcon(LevelStorage::GetNextWorld(battle.WorldType));
    if (levelText)
        levelText->text = "Level " + std::to_string(battle.TotalLevel);
}
