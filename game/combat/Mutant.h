#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "engine/math/Vec.h"
#include "game/combat/Bot.h"
#include "game/frame/MaterialType.h"
#include "game/frame/MutantType.h"

namespace engine {
class NavAgent;
}
class PlayerStorage;
class BarEventZone;
class Target;
class MutantLevelBar;
class BodyRenderer;
class MutantData;
class MutantBaseState;
class MutantDeathState;
class MutantRecruitingState;

// A mutant fighter: an enemy in a level, an ally recruited by the player, or a trainee at a
// dummy. Every mutant object is one of the kinds (Angel, Storm, Wolverine).
class Mutant : public Bot {
public:
    using MutantType = ::MutantType;

    static constexpr float KillRewardFlightDelay = 2.f;
    static constexpr int KillRewardCoins = 5;

    MutantType Type = MutantType::None;
    PlayerStorage* playerStorageSO = nullptr;
    bool isTraining = false;
    engine::NavAgent* navMeshAgent = nullptr;
    // Shown only while the mutant waits to be recruited.
    BarEventZone* recruitingEventZone = nullptr;
    Target* recrutingTarget = nullptr;
    MutantLevelBar* mutantLevelBar = nullptr;
    // Marker of the fighting enemy mutant.
    Target* offscreenTarget = nullptr;
    ::BodyRenderer* BodyRenderer = nullptr;

    Mutant();
    ~Mutant() override;

    // Arms the mutant: Bot arming, the save record of its kind bound, its look and badge.
    void InitPerson() override;
    void PrepareStateMachine() override;
    // Enemy: the kind's enemy attack state and the marker on; union: the union attack state.
    void BeginAttack() override;
    // Death or, for a kind not owned yet with a free slot, the recruiting pose. Enemies pay the
    // kill reward either way, once per arming: completing the recruiting zone of a mutant that
    // found no free slot kills it again without paying again.
    void OnDeath(::HeroStats* damager) override;

    // The kind's states.
    virtual MutantBaseState* MutantUnionAttackState() const = 0;
    virtual MutantBaseState* MutantEnemyAttackState() const = 0;
    virtual MutantBaseState* MutantDummyState() const = 0;
    // The view detector that guides walking; none for a mutant without one.
    virtual ::EnemiesDetector* ViewDetector() const { return nullptr; }
    // The "Attack" trigger; kinds add their effect.
    virtual void Attack();

    void BeginTraining();
    void OnInteractedRecruiting();
    void LevelFinish();
    void ChangeLevel();
    void ShowRecrutingZone(bool show);
    // Only while the agent stands on the mesh.
    void SetDestination(engine::Vec3 target, float stoppingDistance);
    void StopMove();
    void SetMutantMaterial(int level);
    void SetMutantMaterial(MaterialType type);

    // Fewer kinds owned than training slots opened.
    bool canRecruiting() const;
    float getMoveSpeed() const;
    engine::Vec3 GetDestination() const;
    MutantData* BoundData() const { return mutantData; }
    ::MutantBaseState* BaseState() const;
    ::MutantDeathState* DeathState() const;
    ::MutantRecruitingState* RecruitingState() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    // The kind creates its own states after these and starts the machine.
    std::unique_ptr<::MutantBaseState> mutantBaseState;
    std::unique_ptr<::MutantDeathState> mutantDeathState;
    std::unique_ptr<::MutantRecruitingState> mutantRecruitingState;

private:
    void PayKillReward(::HeroStats* damager);
    void UnbindData();

    MutantData* mutantData = nullptr;
    bool killRewardPaid = false;
    engine::Subscription dataChanged;
    engine::Subscriptions mutantSubscriptions;
};
