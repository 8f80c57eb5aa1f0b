#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frame/StateMachine.h"

using StateMachineAI::State;
using StateMachineAI::StateMachine;

namespace {

struct Recorder : State {
    std::vector<std::string>& log;
    std::string name;
    StateMachine* machine = nullptr;
    State* next = nullptr;
    Recorder(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void Enter() override { log.push_back(name + ".enter"); }
    void Exit() override { log.push_back(name + ".exit"); }
    void LogicUpdate() override {
        log.push_back(name + ".update");
        if (machine && next)
            machine->ChangeState(next);
    }
};

TEST(StateMachineTest, TransitionsCallExitThenEnter) {
    std::vector<std::string> log;
    StateMachine m;
    Recorder a(log, "a"), b(log, "b");
    a.machine = &m;
    a.next = &b;
    m.Initialize(&a);
    m.Drive();  // a switches to b inside its update; b's first update is the next drive
    m.Drive();
    EXPECT_EQ(log,
              (std::vector<std::string>{"a.enter", "a.update", "a.exit", "b.enter", "b.update"}));
}

TEST(StateMachineTest, SameStateNoneAndReinitialise) {
    std::vector<std::string> log;
    StateMachine m;
    Recorder a(log, "a"), b(log, "b");
    m.Initialize(&a);
    m.ChangeState(&a);  // re-entering the current state exits and enters it again
    m.Initialize(&b);   // replaces without exiting a
    m.ChangeState(nullptr);
    m.Drive();  // no state: nothing runs
    EXPECT_EQ(m.CurrentState, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.exit", "a.enter", "b.enter", "b.exit"}));
}

}  // namespace
