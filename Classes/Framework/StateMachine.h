#pragma once

#include "Framework/State.h"

/// An owner's finite state machine: its current, previous and global states (not owned; states
/// are singletons). The owner creates its machine in its constructor, gives it the first state
/// with `SetCurrentState` (no `Enter` runs) and deletes it in its destructor.
template <class T>
class StateMachine {
public:
    /// A machine for `owner` (not owned) in no state.
    explicit StateMachine(T* owner) : owner_(owner) {}

    /// Leaves the current state for `state`: the previous state becomes the current one, the
    /// current state's `Exit` runs, then `state` becomes current and its `Enter` runs. Changing
    /// to the state that is already current runs its `Exit` and `Enter` again (the animals replay
    /// an animation this way). A null state changes nothing.
    void ChangeState(State<T>* state) {
        if (state == nullptr) return;
        previousState_ = currentState_;
        if (currentState_ != nullptr) currentState_->Exit(owner_);
        currentState_ = state;
        currentState_->Enter(owner_);
    }

    /// Runs the global state's `Execute`, if there is one, then the current state's.
    void Update() {
        if (globalState_ != nullptr) globalState_->Execute(owner_);
        if (currentState_ != nullptr) currentState_->Execute(owner_);
    }

    /// Sets the state without running `Enter` (the first state, at construction).
    void SetCurrentState(State<T>* state) { currentState_ = state; }
    void SetGlobalState(State<T>* state) { globalState_ = state; }
    void SetPreviousState(State<T>* state) { previousState_ = state; }

    T* GetOwner() const { return owner_; }
    State<T>* GetCurrentState() const { return currentState_; }
    State<T>* GetGlobalState() const { return globalState_; }
    State<T>* GetPreviousState() const { return previousState_; }
    /// True when `state` is the current state.
    bool IsInState(const State<T>* state) const { return currentState_ == state; }

private:
    T* owner_;
    State<T>* currentState_ = nullptr;
    State<T>* globalState_ = nullptr;
    State<T>* previousState_ = nullptr;
};
