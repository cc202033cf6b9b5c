/*
 * Shows a menu item through child nodes of which at most one is visible. A change of image,
 * enabled state or selection ends in updateImages(), which picks the visible child from the flags
 * kept by MenuItem. When a disabled item has no image for that state, visit() darkens the normal
 * one while drawing.
 */
#include "engine/ui/MenuItemSprite.h"

namespace engine {

namespace {

// Multiplies two 0..255 channels as fractions of 255, rounded to nearest: 128 and 128 give 16511 /
// 255 = 64.
uint8_t scaled(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

}  // namespace

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       Callback callback) {
    auto* item = new MenuItemSprite;
    item->init();
    item->setCallback(std::move(callback));
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->autorelease();
    return item;
}

void MenuItemSprite::replaceImage(Node** slot, Node* image, int zOrder) {
    // Without this return, setting the same node again would remove it first and could free it.
    if (*slot == image) return;
    if (*slot) removeChild(*slot, true);
    *slot = image;
    if (image) {
        if (image->getParent()) image->removeFromParentAndCleanup(false);
        // Lines the image's bottom-left corner up with the item's, where the rectangle tested for
        // touches starts.
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        addChild(image, zOrder);
    }
    updateImages();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(&normal_, image, 0);
    setContentSize(normal_ ? normal_->getContentSize() : Size());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(&selected_, image, 0);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(&disabled_, image, 0);
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Needed after the base call: an unselected() made inside it still saw the old enabled state.
    updateImages();
}

void MenuItemSprite::selected() {
    if (!isEnabled()) return;
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::updateImages() {
    Node* shown = normal_;
    if (!isEnabled() && disabled_)
        shown = disabled_;
    else if (isEnabled() && isSelected() && selected_)
        shown = selected_;
    for (Node* image : {normal_, selected_, disabled_})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::visit(Renderer* renderer, const DrawState& parent) {
    if (!isGreyed()) {
        MenuItem::visit(renderer, parent);
        return;
    }
    // Greyed through the colour the item hands down, so the image's own colour is kept.
    DrawState grey = parent;
    grey.color =
        Color3B(scaled(parent.color.r, kDisabledTint.r), scaled(parent.color.g, kDisabledTint.g),
                scaled(parent.color.b, kDisabledTint.b));
    MenuItem::visit(renderer, grey);
}

}  // namespace engine
