#pragma once

/// A state of an owner of type `T` in a `StateMachine<T>`. Concrete states hold no data: each is
/// a singleton (static `Instance()` and `ReleaseInstance()`) that serves every owner, which it
/// receives on each call.
template <class T>
class State {
public:
    virtual ~State() = default;

    /// The owner entered this state.
    virtual void Enter(T* owner) = 0;
    /// One update of the owner while in this state.
    virtual void Execute(T* owner) = 0;
    /// The owner leaves this state.
    virtual void Exit(T* owner) = 0;
    /// A message to the owner while in this state (`message` is the sender's code); true when it
    /// was handled. Nothing in the game sends messages yet.
    virtual bool OnMessage(T* /*owner*/, int /*message*/) { return false; }
};
