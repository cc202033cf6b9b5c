#pragma once

#include "engine/base/Color.h"
#include "engine/ui/MenuItem.h"

namespace engine {

/// A menu item shown by up to three nodes (usually sprites), its children: the normal image, the
/// selected image (shown while the finger is on the item) and the disabled image (shown while it
/// is switched off). Without a selected image the normal one stays; without a disabled image the
/// normal one is drawn greyed. The item's content size is the normal image's.
class MenuItemSprite : public MenuItem {
public:
    /// The grey a disabled item without a disabled image is drawn in.
    static constexpr Color3B kDisabledTint{128, 128, 128};  // colour multiplier, 0..255

    /// Images may be null except `normal` (a null normal image gives an item of no size).
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  Callback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback) {
        return create(normal, selected, nullptr, std::move(callback));
    }

    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_; }
    Node* getDisabledImage() const { return disabled_; }
    /// Replaces an image (the old one is removed from the item).
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

    /// True when the normal image is drawn greyed (disabled without a disabled image).
    bool isGreyed() const { return !isEnabled() && !disabled_ && normal_; }

    void visit(Renderer* renderer, const DrawState& parent) override;

protected:
    MenuItemSprite() = default;
    void replaceImage(Node** slot, Node* image, int zOrder);
    void updateImages();

private:
    // Children of this item (the item retains them); null when absent.
    Node* normal_ = nullptr;
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

}  // namespace engine
