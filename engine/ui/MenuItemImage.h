#pragma once

#include <string>

#include "engine/ui/MenuItemSprite.h"

namespace engine {

class SpriteFrame;

/// A sprite menu item whose images are sprites made from image files or sprite frames. A missing
/// file is logged and gives an empty image (an item of no size when it is the normal one).
class MenuItemImage : public MenuItemSprite {
public:
    /// An item with no images yet (layouts set them by frame).
    static MenuItemImage* create();
    /// Images from asset files; an empty name means no such image.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Callback callback = nullptr);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 Callback callback = nullptr) {
        return create(normalFile, selectedFile, "", std::move(callback));
    }

    /// Replaces an image by a sprite of `frame`; null is logged and changes nothing.
    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);

protected:
    MenuItemImage() = default;
};

}  // namespace engine
