#pragma once

#include <box2d/box2d.h>

#include <boost/function.hpp>

class PlayLayer;

/// Turns three kinds of physics contacts into play messages, sent through the registered
/// callback: 0 the full tower's top block (index 13) touches another block, 2 a block other than
/// the bottom one touches the floor, 3 (argument: the block) such a block touches a wall.
///
/// It runs inside `b2World::Step`: the callback must not create or destroy anything in the
/// world (the play screen only appends to its pending lists there).
class BlockContactListener : public b2ContactListener, public b2ContactImpulse {
public:
    /// (message, argument).
    using Callback = boost::function<void(int, void*)>;

    /// The user data of the three static bodies: their names, plain C strings.
    static constexpr const char* kGroundBodyName = "GroundBody";
    static constexpr const char* kLeftWallBodyName = "LeftWallBody";
    static constexpr const char* kRightWallBodyName = "RightWallBody";

    /// `playLayer` is not owned; its tower decides which block is the bottom or the top.
    explicit BlockContactListener(PlayLayer* playLayer);
    ~BlockContactListener() override = default;

    void RegisterCallback(Callback callback) { callback_ = std::move(callback); }

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

private:
    void Send(int message, void* argument);

    PlayLayer* playLayer_;
    Callback callback_;
};
