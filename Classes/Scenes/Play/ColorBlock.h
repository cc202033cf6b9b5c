#pragma once

#include "Scenes/Play/Block.h"

/// A plain block of one of the four colours; the animal of that colour eats it. Code 1 marks a
/// damaged block, which shows its colour's crack overlay over the picture.
class ColorBlock : public Block {
public:
    /// Offset of the damaged overlay's bottom-left corner from the picture's (design points).
    static constexpr float kDamageOverlayX = -12.0f;
    static constexpr float kDamageOverlayY = -10.0f;

    /// A new block of `color` (autoreleased). A colour outside blue to yellow is stored without
    /// a picture.
    static ColorBlock* create(BlockColor color);
    explicit ColorBlock(BlockColor color);

    /// The white box.
    void AddMaskSprite() override;

    BlockColor GetBlockColor() const { return color_; }
    void SetBlockColor(BlockColor color) { color_ = color; }
    int GetBlockCode() const { return code_; }
    /// Stores the code; `kColorCodeDamaged` also adds the damaged overlay of the block's colour
    /// to the picture. The generator sets it right after construction.
    void SetBlockCode(int code);

    /// The picture of a colour (blue to yellow), or null for any other value.
    static const char* FrameName(BlockColor color);
    /// The damaged overlay of a colour, or null for any other value.
    static const char* DamageFrameName(BlockColor color);

private:
    BlockColor color_;
    int code_ = kColorCodeNormal;
};
