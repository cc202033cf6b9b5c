/*
 * Builds sprites from file names or frames and hands them to the MenuItemSprite setters, which do
 * the placing, sizing and switching of the images.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// An empty name becomes null, which the setters take as no image; other names go to
// Sprite::create.
Node* spriteOf(const std::string& file) {
    return file.empty() ? nullptr : Sprite::create(file);
}

}  // namespace

MenuItemImage* MenuItemImage::create() {
    auto* item = new MenuItemImage;
    item->init();
    item->autorelease();
    return item;
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    MenuItemImage* item = create();
    item->setCallback(std::move(callback));
    item->setNormalImage(spriteOf(normalFile));
    item->setSelectedImage(spriteOf(selectedFile));
    item->setDisabledImage(spriteOf(disabledFile));
    return item;
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    // Passing null on to setNormalImage() would remove the present image and set the size to zero,
    // so it stops here.
    if (!frame)
        log("MenuItemImage: null normal frame ignored");
    else
        setNormalImage(Sprite::createWithSpriteFrame(frame));
}

// Unlike the normal frame, this one leaves the item's size alone.
void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    if (!frame)
        log("MenuItemImage: null selected frame ignored");
    else
        setSelectedImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    if (!frame)
        log("MenuItemImage: null disabled frame ignored");
    else
        setDisabledImage(Sprite::createWithSpriteFrame(frame));
}

}  // namespace engine
