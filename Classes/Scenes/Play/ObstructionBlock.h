#pragma once

#include "Scenes/Play/Block.h"

/// An obstruction: plain (`kObstructionCodePlain`) or the two stages of the two-stage one. It
/// cannot be picked.
class ObstructionBlock : public Block {
public:
    /// A new obstruction with `code` (autoreleased).
    static ObstructionBlock* create(int code);
    explicit ObstructionBlock(int code);

    /// The white box.
    void AddMaskSprite() override;

    int GetBlockCode() const { return code_; }
    void SetBlockCode(int code) { code_ = code; }

    /// The picture of a code (0 to 2), or null for any other value.
    static const char* FrameName(int code);

private:
    int code_;
};
