/*
 * Owns the state machine that drives a worker and passes its movement orders to the navigation
 * agent. Config stores the manager and prepares the machine; from then on Update runs the current
 * state and feeds the walking speed to the animation.
 */
#include "game/hub/Minion.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "game/hero/AnimationController.h"
#include "game/hero/HeroTools.h"
#include "game/hub/MinionWaitState.h"
#include "game/hub/MinionWorkState.h"

Minion::Minion() = default;
// Defined here because the unique_ptr members need the complete state types to delete them.
Minion::~Minion() = default;

engine::Transform* Minion::Transform() const {
    return &transform();
}

void Minion::InitPerson() {
    PrepareStateMachine();
    if (Tools)
        Tools->ChangeTools(ToolType::Hand);
}

void Minion::PrepareStateMachine() {
    if (agent)
        agent->SetEnabled(true);
    // A machine prepared again leaves its current state first, so that a held waiting place
    // is given back.
    if (stateMachineInited())
        stateMachine->ChangeState(nullptr);
    stateMachine = std::make_unique<StateMachineAI::StateMachine>();
    // The states keep a pointer to the machine, so it is created before them and started last.
    WaitState = std::make_unique<MinionWaitState>(this, stateMachine.get(), DistanceRotate);
    WorkState = std::make_unique<MinionWorkState>(this, stateMachine.get(), InteractDistance,
                                                  InteractDelay, InventorySize);
    stateMachine->Initialize(WaitState.get());
}

void Minion::Config(::RoomMinions* roomMinions) {
    // Set first, so the manager is known when the wait state is entered.
    RoomMinions = roomMinions;
    InitPerson();
}

bool Minion::CanSteer() const {
    return agent && isActiveAndEnabled() && agent->isActiveAndEnabled() && agent->isOnNavMesh();
}

void Minion::SetDestination(const engine::Vec3& target, float stoppingDistance) {
    // The order is dropped silently; the caller has to repeat it.
    if (!CanSteer())
        return;
    agent->stoppingDistance = stoppingDistance;
    agent->SetDestination(target);
}

void Minion::ResetDestination() {
    if (!CanSteer())
        return;
    agent->ResetPath();
}

float Minion::getMoveSpeed() const {
    return agent ? glm::length(agent->velocity()) : 0.f;
}

float Minion::FlatDistance(const engine::Vec3& point) const {
    const engine::Vec3 p = transform().position();
    return glm::length(engine::Vec2(p.x - point.x, p.z - point.z));
}

void Minion::Update() {
    if (stateMachineInited())
        stateMachine->CurrentState->LogicUpdate();
    if (AnimationController) {
        float move = 0.f;
        // Avoids dividing by zero. Moving at 1.5 with an agent speed of 3 gives 0.5, and the clamp
        // caps overshoot at 1.
        if (agent && agent->speed > 0.f)
            move = std::clamp(getMoveSpeed() / agent->speed, 0.f, 1.f);
        AnimationController->SetState(move);
    }
}
