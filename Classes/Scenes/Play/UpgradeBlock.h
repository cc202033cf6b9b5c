#pragma once

#include "Scenes/Play/Block.h"

/// The result of a merge: bronze, silver, gold or diamond (levels 1 to 4). Its level is the
/// base's upgrade level.
class UpgradeBlock : public Block {
public:
    /// A new upgrade block of `level` (autoreleased).
    static UpgradeBlock* create(int level);
    explicit UpgradeBlock(int level);

    /// The white diamond for the diamond, the white doughnut for the other levels.
    void AddMaskSprite() override;

    /// The picture of a level (1 to 4), or null for any other value.
    static const char* FrameName(int level);
};
