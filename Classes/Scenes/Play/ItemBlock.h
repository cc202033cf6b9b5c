#pragma once

#include "Scenes/Play/Block.h"

/// A coin, phase or time block (`kItemCodeCoin`, `kItemCodePhase`, `kItemCodeTime`).
class ItemBlock : public Block {
public:
    /// A new item block with `code` (autoreleased).
    static ItemBlock* create(int code);
    explicit ItemBlock(int code);

    /// The white box.
    void AddMaskSprite() override;

    int GetBlockCode() const { return code_; }
    void SetBlockCode(int code) { code_ = code; }

    /// The picture of a code (0 to 2), or null for any other value.
    static const char* FrameName(int code);

private:
    int code_;
};
