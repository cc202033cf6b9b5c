/*
 * Builds the engine's stock nodes from layout data. For a given loader, createNode makes a node in
 * a neutral state, and loadProperties then applies the keys the layout names, leaving the node's
 * own defaults where a key is absent. The setters rely on an unchecked cast, so a loader must be
 * handed a node of the type its createNode makes. Keys shared by all nodes are read by the base
 * loader: most loaders call it last, while the scroll, table and edit box loaders call it first
 * because their own settings build on the node's size. Pictures and named choices go through the
 * small helpers at the top.
 */
#include "engine/layout/DefaultNodeLoaders.h"

#include <string>

#include "engine/layout/LayoutNodeProperties.h"
#include "engine/layout/LayoutReader.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableView.h"

namespace engine {

namespace {

/// Looks `key`'s string up in a table of names; false (logged) for a name not in it.
template <class T, size_t N>
bool getChoice(LayoutNodeProperties& p, const char* key,
               const std::pair<const char*, T> (&choices)[N], T* out) {
    std::string name;
    // An absent key also gives false. In both failing cases *out is left untouched, so callers run
    // their setter only on true and the node otherwise keeps its default.
    if (!p.getString(key, &name)) return false;
    std::string known;
    for (const auto& c : choices) {
        // The match is exact and case-sensitive: "Left" does not find "left".
        if (name == c.first) {
            *out = c.second;
            return true;
        }
        // Collects the quoted names passed so far, for the warning. A blend of "multiply" ends up
        // reported as: "multiply" is not one of "alpha", "additive".
        known += known.empty() ? std::string("\"") + c.first + "\""
                               : std::string(", \"") + c.first + "\"";
    }
    p.warn(key, "\"" + name + "\" is not one of " + known);
    return false;
}

// These tables hold the exact spellings a layout may use. Their element type must match the
// variable passed to getChoice, since T is deduced from both; adding a row also adds the name to
// the warning text.
const std::pair<const char*, TextHAlignment> kHAlignments[] = {{"left", TextHAlignment::Left},
                                                               {"center", TextHAlignment::Center},
                                                               {"right", TextHAlignment::Right}};
const std::pair<const char*, TextVAlignment> kVAlignments[] = {{"top", TextVAlignment::Top},
                                                               {"center", TextVAlignment::Center},
                                                               {"bottom", TextVAlignment::Bottom}};
const std::pair<const char*, BlendMode> kBlends[] = {{"alpha", BlendMode::Alpha},
                                                     {"additive", BlendMode::Additive}};
const std::pair<const char*, ScrollViewDirection> kDirections[] = {
    {"vertical", ScrollViewDirection::Vertical},
    {"horizontal", ScrollViewDirection::Horizontal},
    {"both", ScrollViewDirection::Both}};
const std::pair<const char*, TableViewFillOrder> kFillOrders[] = {
    {"topDown", TableViewFillOrder::TopDown}, {"bottomUp", TableViewFillOrder::BottomUp}};
const std::pair<const char*, EditBoxInputMode> kInputModes[] = {
    {"singleLine", EditBoxInputMode::SingleLine}, {"any", EditBoxInputMode::Any}};
const std::pair<const char*, EditBoxReturnType> kReturnTypes[] = {
    {"default", EditBoxReturnType::Default},
    {"done", EditBoxReturnType::Done},
    {"send", EditBoxReturnType::Send},
    {"search", EditBoxReturnType::Search},
    {"go", EditBoxReturnType::Go}};

/// The picture named by `frameKey` (a cached frame) or `fileKey` (an image asset), or null
/// (the caches log what is missing).
SpriteFrame* pictureFrom(LayoutNodeProperties& p, const char* frameKey, const char* fileKey) {
    std::string name;
    // The frame key wins when both are given. A frame name that the cache can't supply does not
    // fall back to the file key.
    if (p.getString(frameKey, &name))
        return SpriteFrameCache::getInstance()->spriteFrameByName(name);
    if (p.getString(fileKey, &name)) {
        Texture2D* texture = TextureCache::getInstance()->addImage(name);
        // The frame covers the whole texture: a rectangle from the origin with the texture's
        // content size.
        if (texture) return SpriteFrame::create(texture, Rect(Vec2(), texture->getContentSize()));
    }
    return nullptr;
}

/// A sprite of the picture named by the keys, or null when the layout names none.
Sprite* spriteFrom(LayoutNodeProperties& p, const char* frameKey, const char* fileKey) {
    // Null here means that neither key is present, which lets callers leave the node's current
    // image alone. That differs from a picture that was named but not found.
    if (!p.has(frameKey) && !p.has(fileKey)) return nullptr;
    SpriteFrame* frame = pictureFrom(p, frameKey, fileKey);
    // A named picture that can't be loaded still yields a sprite, an empty one, so the caller's
    // setter runs and replaces whatever image was there.
    return frame ? Sprite::createWithSpriteFrame(frame) : Sprite::create();
}

}  // namespace

// The loader is handed out autoreleased, so whoever keeps it beyond the current pool must retain
// it. The factory has to be a member because the loaders' constructors are protected.
#define DEFINE_LOADER_FACTORY(Class) \
    Class* Class::loader() {         \
        auto* l = new Class;         \
        l->autorelease();            \
        return l;                    \
    }

DEFINE_LOADER_FACTORY(LayerColorLoader)
DEFINE_LOADER_FACTORY(SpriteLoader)
DEFINE_LOADER_FACTORY(SpriteBatchNodeLoader)
DEFINE_LOADER_FACTORY(LabelTTFLoader)
DEFINE_LOADER_FACTORY(LabelBMFontLoader)
DEFINE_LOADER_FACTORY(ProgressTimerLoader)
DEFINE_LOADER_FACTORY(MenuLoader)
DEFINE_LOADER_FACTORY(MenuItemSpriteLoader)
DEFINE_LOADER_FACTORY(MenuItemImageLoader)
DEFINE_LOADER_FACTORY(Scale9SpriteLoader)
DEFINE_LOADER_FACTORY(ScrollViewLoader)
DEFINE_LOADER_FACTORY(TableViewLoader)
DEFINE_LOADER_FACTORY(EditBoxLoader)
DEFINE_LOADER_FACTORY(ParticleSystemLoader)

#undef DEFINE_LOADER_FACTORY

// ---- LayerColor ------------------------------------------------------------------------------

Node* LayerColorLoader::createNode() {
    // No loadProperties is overridden for this loader, so the inherited layer version reads
    // touchEnabled and the node properties, and this colour stands until one of them changes it.
    return LayerColor::create(Color4B(0, 0, 0, 255));
}

// ---- Sprite ----------------------------------------------------------------------------------

Node* SpriteLoader::createNode() {
    return Sprite::create();
}

void SpriteLoader::loadProperties(Node* node, LayoutNodeProperties& p) {
    auto* sprite = static_cast<Sprite*>(node);
    // When no picture is named or found, the sprite keeps the empty state from createNode.
    if (SpriteFrame* frame = pictureFrom(p, "spriteFrame", "file")) sprite->setDisplayFrame(frame);
    // One variable serves both flips because it is read only after getBool has returned true.
    bool flag = false;
    if (p.getBool("flipX", &flag)) sprite->setFlipX(flag);
    if (p.getBool("flipY", &flag)) sprite->setFlipY(flag);
    BlendMode blend = BlendMode::Alpha;
    if (getChoice(p, "blend", kBlends, &blend)) sprite->setBlendMode(blend);
    // The shared node properties come after the picture, so a size given in the layout is applied
    // on top of whatever setting the frame did.
    NodeLoader::loadProperties(node, p);
}

// ---- SpriteBatchNode -------------------------------------------------------------------------

Node* SpriteBatchNodeLoader::createNode() {
    // The batch starts without a texture; the layout's file key supplies it in loadProperties.
    return SpriteBatchNode::createWithTexture(nullptr);
}

void SpriteBatchNodeLoader::loadProperties(Node* node, LayoutNodeProperties& p) {
    std::string file;
    if (p.getString("file", &file))
        static_cast<SpriteBatchNode*>(node)->setTexture(
            TextureCache::getInstance()->addImage(file));
    NodeLoader::loadProperties(node, p);
}

// ---- labels ----------------------------------------------------------------------------------

Node* LabelTTFLoader::createNode() {
    return LabelTTF::create();
}

void LabelTTFLoader::loadProperties(Node* node, LayoutNodeProperties& p) {
    auto* label = static_cast<LabelTTF*>(node);
    std::string s;
    // The string is reused for the text below, which works because each use is guarded by its own
    // getString result.
    if (p.getString("font", &s)) label->setFontName(s);
    float size = 0;
    if (p.getFloat("fontSize", &size)) {
        // Zero and negative sizes are refused with a warning and the label keeps its default size;
        // 0.5 would be accepted.
        if (size > 0)
            label->setFontSize(size);
        else
            p.warn("fontSize", "must be above 0");
    }
    Size box;
    if (p.getSize("dimensions", &box)) label->setDimensions(box);
    TextHAlignment h = TextHAlignment::Left;
    if (getChoice(p, "hAlign", kHAlignments, &h)) label->setHorizontalAlignment(h);
    TextVAlignment v = TextVAlignment::Top;
    if (getChoice(p, "vAlign", kVAlignments, &v)) label->setVerticalAlignment(v);
    // The text goes in last of the label's own keys, once font, box and alignment are set.
    if (p.getString("text", &s)) label->setString(s);
    NodeLoader::loadProperties(node, p);
}

Node* LabelBMFontLoader::createNode() {
    return LabelBMFont::create();
}

void LabelBMFontLoader::loadProperties(Node* node, LayoutNodeProperties& p) {
    auto* label = static_cast<LabelBMFont*>(node);
    std::string s;
    // The font is set before the text, so the string is laid out with the glyphs it will use.
    if (p.getString("fntFile", &s)) label->setFntFile(s);
    float width = 0;
    if (p.getFloat("width", &width)) label->setWidth(width);
    TextHAlignment h = TextHAlignment::Left;
    if (getChoice(p, "hAlign", kHAlignments, &h)) label->setAlignment(h);
    if (p.getString("text", &s)) label->setString(s);
    NodeLoader::loadProperties(node, p);
}

// ---- ProgressTimer ---------------------------------------------------------------------------

Node* ProgressTimerLoader::createNode() {
    // The timer begins with an empty sprite, so it has one to work with even if the layout names
    // no picture.
    return ProgressTimer::create(Sprite::create());
}

void ProgressTimerLoader::loadProperties(Node* node, LayoutNodeProperties& p) {
    auto* timer = static_cast<ProgressTimer*>(node);
    // Null means that no picture key is present, and the sprite from createNode then stays.
    if (Sprite* sprite = spriteFrom(p, "spriteFrame", "file")) timer->setSprite(sprite);
    Vec2 v;
    if (p.getVec2("midpoint", &v)) timer->setMidpoint(v);
    if (p.getVec2("barChangeRate", &v)) timer->setBarChangeRate(v);
    float percentage = 0;
    if (p.getFloat("percentage", &percentage)) timer->setPercentage(percentage);
    NodeLoader::loadProperties(node, p);
}

// ---- menus -----------------------------------------------------------------------------------

Node* MenuLoader::createNode() {
    return Menu::create();
}

void MenuLoader::loadProperties(Node* node, LayoutNodeProperties& p) {
    bool enabled = true;
    if (p.getBool("enabled", &enabled)) static_cast<Menu*>(node)->setEnabled(enabled);
    NodeLoader::loadProperties(node, p);
}

Node* MenuItemSpriteLoader::createNode() {
    // Both images start as null. Those the layout doesn't name are never set, because spriteFrom
    // returns null for them.
    return MenuItemSprite::create(nullptr, nullptr);
}

void MenuItemSpriteLoader::loadProperties(Node* node, LayoutNodeProperties& p) {
    auto* item = static_cast<MenuItemSprite*>(node);
    // The three states are independent. Each takes a frame name in preference to an image file,
    // and a state whose named picture is missing gets an empty sprite.
    if (Sprite* s = spriteFrom(p, "normalFrame", "normalImage")) item->setNormalImage(s);
    if (Sprite* s = spriteFrom(p, "selectedFrame", "selectedImage")) item->setSelectedImage(s);
    if (Sprite* s = spriteFrom(p, "disabledFrame", "disabledImage")) item->setDisabledImage(s);
    bool enabled = true;
    if (p.getBool("enabled", &enabled)) item->setEnabled(enabled);
    std::string selector, target = "owner";
    // The result is ignored on purpose: without the key, target keeps "owner".
    p.getString("selectorTarget", &target);
    // The reader does the name lookup while the layout loads, so the callback is fixed at this
    // point. Without a reader, or without a selector, the item's callback is not touched.
    if (p.getString("selector", &selector) && p.getReader())
        item->setCallback(p.getReader()->resolveMenuSelector(selector, target, p));
    NodeLoader::loadProperties(node, p);
}

Node* MenuItemImageLoader::createNode() {
    // Only the node type differs from the sprite item. The inherited loadProperties casts to
    // MenuItemSprite, so MenuItemImage must remain derived from it.
    return MenuItemImage::create();
}

// ---- Scale9Sprite ----------------------------------------------------------------------------

Node* Scale9SpriteLoader::createNode() {
    return Scale9Sprite::create();
}

void Scale9SpriteLoader::loadProperties(Node* node, LayoutNodeProperties& p) {
    auto* sprite = static_cast<Scale9Sprite*>(node);
    if (SpriteFrame* frame = pictureFrom(p, "spriteFrame", "file")) sprite->setSpriteFrame(frame);
    std::vector<float> insets;
    // Exactly four numbers are asked for, which is what makes the indexing up to 3 valid. They are
    // passed in the order left, top, right, bottom.
    if (p.getNumbers("insets", 4, &insets))
        sprite->setInsets(insets[0], insets[1], insets[2], insets[3]);
    NodeLoader::loadProperties(node, p);
}

// ---- ScrollView and TableView ----------------------------------------------------------------

Node* ScrollViewLoader::createNode() {
    return ScrollView::create();
}

void ScrollViewLoader::loadProperties(Node* node, LayoutNodeProperties& p) {
    auto* view = static_cast<ScrollView*>(node);
    LayerLoader::loadProperties(node, p);  // the view size first
    // This starting value is never applied: if the key is absent or unknown, the setter is skipped
    // and the view's own default direction holds.
    ScrollViewDirection direction = ScrollViewDirection::Both;
    if (getChoice(p, "direction", kDirections, &direction)) view->setDirection(direction);
    bool flag = false;
    if (p.getBool("clipping", &flag)) view->setClippingToBounds(flag);
    if (p.getBool("bounce", &flag)) view->setBounceable(flag);
    Size size;
    if (p.getSize("containerSize", &size)) view->setContainerSize(size);
    Vec2 offset;
    // The offset is applied last, after the view and its container have been given their sizes.
    if (p.getPoint("contentOffset", &offset)) view->setContentOffset(offset);
}

void ScrollViewLoader::addChild(Node* parent, Node* child, int zOrder) {
    // Children go into the container instead of the view itself, so they move with the scrolled
    // content.
    static_cast<ScrollView*>(parent)->getContainer()->addChild(child, zOrder);
}

Size ScrollViewLoader::childSpaceSize(Node* node) const {
    // This reads the size the container has now, so containerSize must be loaded before children
    // are measured. In a container 1000 wide, a child at 50 percent is placed at 500, however
    // narrow the view is.
    return static_cast<ScrollView*>(node)->getContainerSize();
}

Node* TableViewLoader::createNode() {
    // The table is created with no data source and an empty size; the size comes from the layout
    // and the data source from the owner.
    return TableView::create(nullptr, Size());
}

void TableViewLoader::loadProperties(Node* node, LayoutNodeProperties& p) {
    auto* table = static_cast<TableView*>(node);
    // This calls the layer loader directly because the class does not derive from
    // ScrollViewLoader. The scroll keys it supports are therefore repeated here, and a new one
    // must be added in both places.
    LayerLoader::loadProperties(node, p);
    ScrollViewDirection direction = ScrollViewDirection::Vertical;
    if (getChoice(p, "direction", kDirections, &direction)) table->setDirection(direction);
    TableViewFillOrder order = TableViewFillOrder::TopDown;
    if (getChoice(p, "fillOrder", kFillOrders, &order)) table->setVerticalFillOrder(order);
    bool flag = false;
    if (p.getBool("clipping", &flag)) table->setClippingToBounds(flag);
    if (p.getBool("bounce", &flag)) table->setBounceable(flag);
}

// ---- EditBox ---------------------------------------------------------------------------------

Node* EditBoxLoader::createNode() {
    return EditBox::create();
}

void EditBoxLoader::loadProperties(Node* node, LayoutNodeProperties& p) {
    auto* box = static_cast<EditBox*>(node);
    LayerLoader::loadProperties(node, p);  // the box size first: the background takes it
    if (SpriteFrame* frame = pictureFrom(p, "backgroundFrame", "background")) {
        Scale9Sprite* background = Scale9Sprite::createWithSpriteFrame(frame);
        std::vector<float> insets;
        // Insets are read only once a background picture was found, since they belong to that
        // picture.
        if (p.getNumbers("insets", 4, &insets))
            background->setInsets(insets[0], insets[1], insets[2], insets[3]);
        box->setBackground(background);
    }
    std::string s;
    float fontSize = 0;
    // The size stays 0 when the key is absent, which the next condition uses as its test for "not
    // given".
    p.getFloat("fontSize", &fontSize);
    // Either key is enough to set the font. With fontSize 24 and no font, the string is still
    // empty here, so the box gets Helvetica at 24. This relies on the string not being used
    // earlier in the method.
    if (p.getString("font", &s) || fontSize > 0)
        box->setFont(s.empty() ? "Helvetica" : s, fontSize);
    Color3B color;
    if (p.getColor3("fontColor", &color)) box->setFontColor(color);
    if (p.getColor3("placeholderColor", &color)) box->setPlaceholderFontColor(color);
    if (p.getString("placeholder", &s)) box->setPlaceHolder(s);
    EditBoxInputMode mode = EditBoxInputMode::SingleLine;
    if (getChoice(p, "inputMode", kInputModes, &mode)) box->setInputMode(mode);
    EditBoxReturnType type = EditBoxReturnType::Default;
    if (getChoice(p, "returnType", kReturnTypes, &type)) box->setReturnType(type);
    int maxLength = 0;
    if (p.getInt("maxLength", &maxLength)) box->setMaxLength(maxLength);
    // The initial text follows the input mode and the length limit, so both are already in place
    // when it is set.
    if (p.getString("text", &s)) box->setText(s);
    std::string selector, target = "owner";
    // As with menu items, a missing target key leaves "owner" in place.
    p.getString("controlSelectorTarget", &target);
    if (p.getString("controlSelector", &selector) && p.getReader())
        box->setControlCallback(p.getReader()->resolveControlSelector(selector, target, p));
}

// ---- ParticleSystem --------------------------------------------------------------------------

Node* ParticleSystemLoader::createNode() {
    // A duration of 0, no texture and an immediate stop give a system that emits nothing until a
    // file is loaded into it.
    ParticleEmitterConfig none;
    none.duration = 0;
    ParticleSystem* system = ParticleSystem::create(none, nullptr);
    system->stopSystem();
    return system;
}

void ParticleSystemLoader::loadProperties(Node* node, LayoutNodeProperties& p) {
    auto* system = static_cast<ParticleSystem*>(node);
    std::string file;
    if (p.getString("file", &file)) system->initWithFile(file);
    bool flag = false;
    if (p.getBool("autoRemove", &flag)) system->setAutoRemoveOnFinish(flag);
    // Only an explicit false has an effect; true or an absent key leaves the system as the file
    // set it up. The stop must follow initWithFile, because it is the loaded emitter that has to
    // be held back.
    if (p.getBool("active", &flag) && !flag) system->stopSystem();
    NodeLoader::loadProperties(node, p);
}

}  // namespace engine
