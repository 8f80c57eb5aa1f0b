#pragma once

namespace StateMachineAI {

// A behaviour state of a computer-driven character. Every hook does nothing by default.
class State {
public:
    virtual ~State() = default;
    virtual void Enter() {}
    virtual void HandleInput() {}
    virtual void LogicUpdate() {}
    virtual void PhysicsUpdate() {}
    virtual void Exit() {}

protected:
    State() = default;
};

}  // namespace StateMachineAI
