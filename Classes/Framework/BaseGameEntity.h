#pragma once

/// The identity of an entity that runs a state machine (the animals). The ID also decides which
/// way an animal faces.
class BaseGameEntity {
public:
    explicit BaseGameEntity(int id) : id_(id) {}
    virtual ~BaseGameEntity();

    /// One step of the entity's behaviour (its state machine's update).
    virtual void Update() = 0;
    /// A message to the entity (`message` is the sender's code); true when it was handled.
    /// Nothing in the game sends messages yet.
    virtual bool HandleMessage(int message) = 0;

    int GetID() const { return id_; }
    void SetID(int id) { id_ = id; }

private:
    int id_;
};
