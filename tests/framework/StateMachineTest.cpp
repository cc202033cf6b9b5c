/*
 * Tests the order in which a state machine calls its states. A Walker owns a StateMachine that
 * points back to it, and each JournalState appends its Enter, Execute and Exit calls to the
 * walker's journal. A test then compares one string to check both the calls and their order. The
 * states are locals declared before the walker, so they outlive the machine that points to them.
 */
#include <gtest/gtest.h>

#include <string>

#include "Framework/BaseGameEntity.h"
#include "Framework/StateMachine.h"

namespace framework_test {
namespace {

// JournalState needs the name before the class exists; its methods are defined after Walker
// because they use the journal.
class Walker;

// A state that writes what it is asked to do into its owner's journal.
class JournalState : public State<Walker> {
public:
    explicit JournalState(std::string name) : name_(std::move(name)) {}
    void Enter(Walker* owner) override;
    void Execute(Walker* owner) override;
    void Exit(Walker* owner) override;

private:
    std::string name_;
};

class Walker : public BaseGameEntity {
public:
    // SetCurrentState() only stores the state and does not call Enter(), so the journal starts
    // empty.
    explicit Walker(State<Walker>* first) : BaseGameEntity(2), machine_(this) {
        machine_.SetCurrentState(first);
    }
    void Update() override { machine_.Update(); }
    bool HandleMessage(int) override { return false; }
    StateMachine<Walker>& GetFSM() { return machine_; }
    std::string journal;

private:
    StateMachine<Walker> machine_;
};

void JournalState::Enter(Walker* owner) {
    owner->journal += "enter " + name_ + ";";
}
void JournalState::Execute(Walker* owner) {
    owner->journal += "execute " + name_ + ";";
}
void JournalState::Exit(Walker* owner) {
    owner->journal += "exit " + name_ + ";";
}

TEST(StateMachineTest, TheFirstStateIsSetWithoutEnter) {
    JournalState idle("idle");
    Walker walker(&idle);
    EXPECT_EQ(walker.journal, "");
    EXPECT_TRUE(walker.GetFSM().IsInState(&idle));
    EXPECT_EQ(walker.GetFSM().GetOwner(), &walker);
    EXPECT_EQ(walker.GetID(), 2);
    walker.SetID(1);
    EXPECT_EQ(walker.GetID(), 1);
}

// A change to the same state is a real change: it exits, enters again and becomes its own previous
// state.
TEST(StateMachineTest, ChangingToTheCurrentStateExitsAndEntersItOnce) {
    JournalState idle("idle");
    Walker walker(&idle);
    walker.GetFSM().ChangeState(&idle);
    EXPECT_EQ(walker.journal, "exit idle;enter idle;");
    EXPECT_EQ(walker.GetFSM().GetPreviousState(), &idle);
}

// Only one step is remembered: after idle, angry, happy the previous state is angry. A change to
// null is ignored and keeps the current state.
TEST(StateMachineTest, ThePreviousStateIsTheOneBeforeTheLastChange) {
    JournalState idle("idle"), angry("angry"), happy("happy");
    Walker walker(&idle);
    walker.GetFSM().ChangeState(&angry);
    walker.GetFSM().ChangeState(&happy);
    EXPECT_EQ(walker.GetFSM().GetPreviousState(), &angry);
    EXPECT_EQ(walker.GetFSM().GetCurrentState(), &happy);
    EXPECT_EQ(walker.journal, "exit idle;enter angry;exit angry;enter happy;");
    walker.GetFSM().ChangeState(nullptr);  // nothing to change to
    EXPECT_EQ(walker.GetFSM().GetCurrentState(), &happy);
}

TEST(StateMachineTest, UpdateRunsTheGlobalStateThenTheCurrentOne) {
    JournalState idle("idle"), watch("watch");
    Walker walker(&idle);
    walker.Update();
    EXPECT_EQ(walker.journal, "execute idle;");
    walker.journal.clear();
    // Setting the global state does not call its Enter() either, as the journal below shows only
    // the two execute entries.
    walker.GetFSM().SetGlobalState(&watch);
    walker.Update();
    EXPECT_EQ(walker.journal, "execute watch;execute idle;");
    EXPECT_FALSE(idle.OnMessage(&walker, 7));  // nothing handles messages yet
}

}  // namespace
}  // namespace framework_test
