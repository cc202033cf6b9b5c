#include "Scenes/Play/BlockContactListener.h"

#include <cstring>

#include "Scenes/Play/BlockTower.h"
#include "Scenes/Play/PlayLayer.h"

namespace {

// The tower index of the top block of a full tower.
constexpr int kTopIndex = 13;

bool HasUserData(b2Body* body) {
    return body->GetUserData().pointer != 0;
}

// A dynamic body's user data is its block.
Block* BlockOf(b2Body* body) {
    return reinterpret_cast<Block*>(body->GetUserData().pointer);
}

// A static body's user data is its name.
const char* NameOf(b2Body* body) {
    return reinterpret_cast<const char*>(body->GetUserData().pointer);
}

}  // namespace

BlockContactListener::BlockContactListener(PlayLayer* playLayer) : playLayer_(playLayer) {}

void BlockContactListener::BeginContact(b2Contact* contact) {
    b2Body* a = contact->GetFixtureA()->GetBody();
    b2Body* b = contact->GetFixtureB()->GetBody();
    if (!HasUserData(a) || !HasUserData(b)) return;
    BlockTower* tower = playLayer_ != nullptr ? playLayer_->GetBlockTower() : nullptr;
    if (tower == nullptr) return;
    const std::vector<Block*>& blocks = tower->GetTower();

    if (a->GetType() == b2_dynamicBody) {
        if (b->GetType() != b2_dynamicBody) return;
        if (static_cast<int>(blocks.size()) < BlockTower::kFullSize) return;
        Block* top = blocks[kTopIndex];
        if (BlockOf(a) == top || BlockOf(b) == top) Send(PlayLayer::MSG_TOWER_COMPLETE, nullptr);
        return;
    }
    // An edge comes first in an edge-polygon contact, so a floor or wall contact has the static
    // body as A and the block as B.
    if (a->GetType() != b2_staticBody || b->GetType() != b2_dynamicBody) return;
    Block* block = BlockOf(b);
    bool bottom = !blocks.empty() && blocks.front() == block;
    const char* name = NameOf(a);
    if (std::strcmp(name, BlockContactListener::kGroundBodyName) == 0) {
        if (!bottom) Send(PlayLayer::MSG_BLOCK_ON_FLOOR, nullptr);
    } else if (std::strcmp(name, BlockContactListener::kLeftWallBodyName) == 0 ||
               std::strcmp(name, BlockContactListener::kRightWallBodyName) == 0) {
        if (!bottom) Send(PlayLayer::MSG_BLOCK_AT_WALL, block);
    }
}

void BlockContactListener::EndContact(b2Contact* /*contact*/) {}

void BlockContactListener::Send(int message, void* argument) {
    if (callback_) callback_(message, argument);
}
