#pragma once

#include "engine/layout/LayerLoader.h"
#include "engine/layout/NodeLoader.h"

namespace engine {

// The loaders of the engine's node classes, registered by `NodeLoaderLibrary::createWithDefaults`.
// They are small and alike, so they share this file. Each reads its class's own keys
// (docs/layout-format.md) and then those of its base class.

/// LayerColor: a layer of one colour (black and opaque unless `color` / `opacity` say otherwise).
class LayerColorLoader : public LayerLoader {
public:
    static LayerColorLoader* loader();
    Node* createNode() override;

protected:
    LayerColorLoader() = default;
};

/// Sprite: `spriteFrame` (a cached frame name) or `file` (an image asset); `flipX`, `flipY`;
/// `blend` ("alpha" or "additive").
class SpriteLoader : public NodeLoader {
public:
    static SpriteLoader* loader();
    Node* createNode() override;
    void loadProperties(Node* node, LayoutNodeProperties& properties) override;

protected:
    SpriteLoader() = default;
};

/// SpriteBatchNode: `file`, the shared texture.
class SpriteBatchNodeLoader : public NodeLoader {
public:
    static SpriteBatchNodeLoader* loader();
    Node* createNode() override;
    void loadProperties(Node* node, LayoutNodeProperties& properties) override;

protected:
    SpriteBatchNodeLoader() = default;
};

/// LabelTTF: `text`, `font`, `fontSize`, `dimensions` (the box), `hAlign`, `vAlign`.
class LabelTTFLoader : public NodeLoader {
public:
    static LabelTTFLoader* loader();
    Node* createNode() override;
    void loadProperties(Node* node, LayoutNodeProperties& properties) override;

protected:
    LabelTTFLoader() = default;
};

/// LabelBMFont: `fntFile`, `text`, `width`, `hAlign`.
class LabelBMFontLoader : public NodeLoader {
public:
    static LabelBMFontLoader* loader();
    Node* createNode() override;
    void loadProperties(Node* node, LayoutNodeProperties& properties) override;

protected:
    LabelBMFontLoader() = default;
};

/// ProgressTimer (bar type): `spriteFrame` or `file`, `midpoint`, `barChangeRate`, `percentage`.
class ProgressTimerLoader : public NodeLoader {
public:
    static ProgressTimerLoader* loader();
    Node* createNode() override;
    void loadProperties(Node* node, LayoutNodeProperties& properties) override;

protected:
    ProgressTimerLoader() = default;
};

/// Menu: `enabled`. Its children are its items.
class MenuLoader : public NodeLoader {
public:
    static MenuLoader* loader();
    Node* createNode() override;
    void loadProperties(Node* node, LayoutNodeProperties& properties) override;

protected:
    MenuLoader() = default;
};

/// MenuItemSprite: images by frame name (`normalFrame`, `selectedFrame`, `disabledFrame`) or by
/// file (`normalImage`, `selectedImage`, `disabledImage`); `enabled`; `selector` with
/// `selectorTarget` ("owner", the default, or "root") resolved into the item's callback.
class MenuItemSpriteLoader : public NodeLoader {
public:
    static MenuItemSpriteLoader* loader();
    Node* createNode() override;
    void loadProperties(Node* node, LayoutNodeProperties& properties) override;

protected:
    MenuItemSpriteLoader() = default;
};

/// MenuItemImage: the keys of MenuItemSprite.
class MenuItemImageLoader : public MenuItemSpriteLoader {
public:
    static MenuItemImageLoader* loader();
    Node* createNode() override;

protected:
    MenuItemImageLoader() = default;
};

/// Scale9Sprite: `spriteFrame` or `file`, `insets` ([left, top, right, bottom] in pixels);
/// `contentSize` is the size drawn.
class Scale9SpriteLoader : public NodeLoader {
public:
    static Scale9SpriteLoader* loader();
    Node* createNode() override;
    void loadProperties(Node* node, LayoutNodeProperties& properties) override;

protected:
    Scale9SpriteLoader() = default;
};

/// ScrollView: `contentSize` is the view; `containerSize`, `direction` ("vertical",
/// "horizontal" or "both"), `clipping`, `bounce`, `contentOffset`. Its children go into its
/// container, and their percentages refer to the container's size.
class ScrollViewLoader : public LayerLoader {
public:
    static ScrollViewLoader* loader();
    Node* createNode() override;
    void loadProperties(Node* node, LayoutNodeProperties& properties) override;
    void addChild(Node* parent, Node* child, int zOrder) override;
    Size childSpaceSize(Node* node) const override;

protected:
    ScrollViewLoader() = default;
};

/// TableView: the ScrollView keys (without `containerSize` and `contentOffset`, which the data
/// source decides) and `fillOrder` ("topDown" or "bottomUp"). The owner binds it as a member and
/// sets its data source and delegate.
class TableViewLoader : public LayerLoader {
public:
    static TableViewLoader* loader();
    Node* createNode() override;
    void loadProperties(Node* node, LayoutNodeProperties& properties) override;

protected:
    TableViewLoader() = default;
};

/// EditBox: `contentSize` is the box; `background` (file) or `backgroundFrame` with `insets`;
/// `text`, `placeholder`, `font`, `fontSize`, `fontColor`, `placeholderColor`, `maxLength`,
/// `inputMode` ("singleLine" or "any"), `returnType` ("default", "done", "send", "search",
/// "go"); `controlSelector` with `controlSelectorTarget`.
class EditBoxLoader : public LayerLoader {
public:
    static EditBoxLoader* loader();
    Node* createNode() override;
    void loadProperties(Node* node, LayoutNodeProperties& properties) override;

protected:
    EditBoxLoader() = default;
};

/// ParticleSystem: `file` (a particle `.plist`), `autoRemove`, `active` (false: not emitting yet).
class ParticleSystemLoader : public NodeLoader {
public:
    static ParticleSystemLoader* loader();
    Node* createNode() override;
    void loadProperties(Node* node, LayoutNodeProperties& properties) override;

protected:
    ParticleSystemLoader() = default;
};

}  // namespace engine
