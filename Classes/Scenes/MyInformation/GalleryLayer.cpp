/*
 * Builds a table with a single row of animal buttons and opens a pop-up for the one pressed. The
 * layer is both the data source and the delegate of its table. Opening takes two callbacks in
 * order: the table reports the tapped row, which sets `touched_`, and then the button's callback
 * uses up that flag. The button's tag and the row together pick the entry of `kAnimals`.
 */
#include "Scenes/MyInformation/GalleryLayer.h"

#include <boost/format.hpp>

#include <string>

#include "Framework/SoundManager.h"
#include "Scenes/MyInformation/GalleryDisplayLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

// What a row holds, in the row's own points.
constexpr float kTitleX = 150, kTitleY = 200;
constexpr float kAvailableX = 385, kAvailableY = 167;
// Left edges of the buttons: 30, 140, 250 and 360 for tags 0 to 3.
constexpr float kButtonX = 30, kButtonStep = 110, kButtonY = 20;

engine::Sprite* FrameSprite(const std::string& frame) {
    return engine::Sprite::createWithSpriteFrameName(frame);
}

}  // namespace

// The order is the buttons' order: an entry's index is also its button's tag and picks its frames.
// The strings are literals, so the pop-up may keep `displayName` as a bare pointer.
const GalleryLayer::Animal GalleryLayer::kAnimals[kAnimalCount] = {
    {"gallery_btn_cha_mada01", "foxmonkey", COLOR_RED, "猴子"},
    {"gallery_btn_cha_mada02", "frog", COLOR_GREEN, "青蛙"},
    {"gallery_btn_cha_mada03", "fox", COLOR_YELLOW, "狐狸"},
    {"gallery_btn_cha_mada04", "bird", COLOR_BLUE, "小鸟"},
};

// Null when `init` fails. The result is autoreleased, so the caller must add it to a parent or
// retain it.
GalleryLayer* GalleryLayer::create() {
    auto* gallery = new GalleryLayer;
    if (!gallery->init()) {
        delete gallery;
        return nullptr;
    }
    gallery->autorelease();
    return gallery;
}

// The table keeps plain pointers back to this layer; they are cleared in case something else still
// holds the table. `table_` is null here when the base `init` failed.
GalleryLayer::~GalleryLayer() {
    if (table_ != nullptr) {
        table_->setDelegate(nullptr);
        table_->setDataSource(nullptr);
    }
}

bool GalleryLayer::init() {
    if (!GameLayer::init()) return false;
    table_ = engine::TableView::create(this, engine::Size(kTableSize, kTableSize));
    table_->setName("galleryTable");
    table_->setDirection(engine::ScrollViewDirection::Vertical);
    // The table is 486 points high and its row 243, so filling from the top puts the row in the
    // upper half.
    table_->setVerticalFillOrder(engine::TableViewFillOrder::TopDown);
    table_->setPosition(kTableX, kTableY);
    table_->setDelegate(this);
    addChild(table_);
    table_->reloadData();
    return true;
}

const GalleryLayer::Animal* GalleryLayer::GetAnimal(int group, int index) {
    // Row 0, button 2 is entry 2, the fox; row 1, button 0 is entry 4, past the end. The index is
    // checked by itself as well, since row 1 with index -1 would otherwise land on entry 3.
    const int entry = group * kAnimalsPerRow + index;
    if (group < 0 || index < 0 || index >= kAnimalsPerRow || entry >= kAnimalCount) return nullptr;
    return &kAnimals[entry];
}

// Index 2 pressed gives "gallery_btn_cha_mada03_s.png"; the normal picture ends in "_n.png".
std::string GalleryLayer::ButtonFrame(int index, bool pressed) {
    if (index < 0 || index >= kAnimalCount) return std::string();
    return (boost::format(pressed ? "%s_s.png" : "%s_n.png") % kAnimals[index].buttonFrame).str();
}

std::string GalleryLayer::ButtonName(int index) {
    return "galleryAnimal" + std::to_string(index);
}

engine::Size GalleryLayer::cellSizeForTable(engine::TableView* /*table*/) {
    return engine::Size(kCellWidth, kCellHeight);
}

// One row is enough for four animals at four per row. `tableCellAtIndex` relies on this: it
// ignores the row and uses the button's place as the index into `kAnimals`.
unsigned GalleryLayer::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return 1;
}

engine::TableViewCell* GalleryLayer::tableCellAtIndex(engine::TableView* table, unsigned /*idx*/) {
    // A reused cell needs no refresh, because the content of the single row never differs.
    if (engine::TableViewCell* reused = table->dequeueCell()) return reused;
    engine::TableViewCell* cell = engine::TableViewCell::create();
    engine::Sprite* background = FrameSprite("gallery_layer_bg.png");
    background->setAnchorPoint(engine::Vec2(0, 0));
    background->setPosition(0, 0);
    cell->addChild(background);

    engine::Sprite* title = FrameSprite("gallery_layer_madagascar_title.png");
    title->setPosition(kTitleX, kTitleY);
    background->addChild(title);
    engine::Sprite* available = FrameSprite("gallery_available.png");
    available->setAnchorPoint(engine::Vec2(0.5f, 0));
    available->setPosition(kAvailableX, kAvailableY);
    background->addChild(available);

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    menu->setAnchorPoint(engine::Vec2(0, 0));
    for (int i = 0; i < kAnimalsPerRow; ++i) {
        engine::MenuItemSprite* button = engine::MenuItemSprite::create(
            FrameSprite(ButtonFrame(i, false)), FrameSprite(ButtonFrame(i, true)),
            [this](engine::Ref* sender) { onMenuItemClicked(sender); });
        button->setAnchorPoint(engine::Vec2(0, 0));
        button->setPosition(i * kButtonStep + kButtonX, kButtonY);
        button->setTag(i);
        button->setName(ButtonName(i));
        menu->addChild(button);
    }
    background->addChild(menu);
    return cell;
}

void GalleryLayer::tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* cell) {
    touched_ = true;
    touchedIndex_ = static_cast<int>(cell->getIdx());
}

void GalleryLayer::onMenuItemClicked(engine::Ref* sender) {
    // A press without a row tap before it is dropped. Clearing the flag makes each tap good for
    // one pop-up at most.
    if (!touched_) return;
    touched_ = false;
    SoundManager::PlayEffectClick();
    auto* button = dynamic_cast<engine::Node*>(sender);
    GalleryDisplayLayer* display = GalleryDisplayLayer::create();
    if (button == nullptr || display == nullptr) return;
    // The pop-up's layout is in window points, and this screen sits below the tabs: its origin
    // goes to the window's, so that the backdrop covers the whole window and the panel is centred.
    display->setPosition(convertToNodeSpace(engine::Vec2(0, 0)));
    // Must come before `SetEnemy`: the pop-up loads its layout on entering the stage, and without
    // `aniLayer_` the animal would be silently left out.
    addChild(display);
    display->SetEnemy(touchedIndex_, button->getTag());
}
