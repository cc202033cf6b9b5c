// The play screen's merge search and merges. Until the merges are built the search finds
// nothing: no block is marked upgrading, no merge is planned and the tower is never aligned for
// one. The pending-merge list, its records and the alignment that ends in UpgradeBlocks are in
// place, so that removal and teardown already keep them clean.
#include "Scenes/Play/Block.h"
#include "Scenes/Play/PlayLayer.h"

void PlayLayer::UpdateAI() {
    if (isAIRunning_) return;
    isAIRunning_ = true;
    UpdateUpgradeAI(BLOCK_COLOR);
    UpdateUpgradeAI(BLOCK_UPGRADE);
    isAIRunning_ = false;
}

void PlayLayer::UpdateUpgradeAI(BlockType /*type*/) {}

bool PlayLayer::UpdateBlock(bool /*unused*/, BlockType /*type*/,
                            std::shared_ptr<std::vector<Block*>> blocks) {
    if (blocks) blocks->clear();
    return false;
}

void PlayLayer::BlinkBlocks(engine::Node* /*node*/, BlockUpgradeInfo* info) {
    if (info == nullptr || !info->blocks) return;
    for (Block* block : *info->blocks)
        block->RunBlinkAnimation(info->blinkTime);
}

void PlayLayer::UpgradeBlocks(engine::Node* /*node*/, BlockUpgradeInfo* info) {
    if (info == nullptr) return;
    // Without the merge itself a pending record is released as it stands, its blocks free again.
    for (Block* block : info->blocks ? *info->blocks : std::vector<Block*>()) {
        block->SetIsUpgrading(false);
        block->RemoveMaskSprite();
    }
    for (auto it = pendingMerges_.begin(); it != pendingMerges_.end(); ++it) {
        if (it->get() == info) {
            pendingMerges_.erase(it);
            break;
        }
    }
}

PlayLayer::AddUpgradeBlockInfo PlayLayer::SetAddBlockInfo(BlockType type, int code, int towerIndex,
                                                          engine::Vec2 position, int zOrder) {
    AddUpgradeBlockInfo info;
    info.type = type;
    info.code = code;
    info.towerIndex = towerIndex;
    info.position = position;
    info.zOrder = zOrder;
    return info;
}
