/*
 * Builds one screen that puts the engine's parts to work: sprites in a batch, actions, bitmap and
 * system text, a menu button, an edit box and a gauge. init() loads the sprite sheets and adds the
 * pieces from top to bottom; entering the screen starts the tick, the music and the state dump
 * section. Taps and back presses then change counters, which the dump reports beside the live
 * state of the nodes. Positions are in design points, with x = 352 as the middle of the 704-point
 * width.
 */
#include "host/demo/DemoLayer.h"

#include <json/value.h>

#include <cmath>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/StateDump.h"
#include "engine/core/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/Scale9Sprite.h"

namespace desktop {

namespace {

constexpr const char* kBlockSheet = "Images/Block/block.plist";
constexpr const char* kBlockTexture = "Images/Block/block.png";
constexpr const char* kPlaySheet = "Images/Play/play.plist";
constexpr const char* kEditBackground = "Images/Login/nickname_edit.png";
constexpr int kNameCharacters = 12;  // the longest name the box takes
constexpr const char* kCounterFont = "Fonts/score_num.fnt";
constexpr const char* kFace = "Helvetica";  // the system face; it covers Chinese
constexpr const char* kClickSound = "Audio/SFX/Common/Icon_btn_select.mp3";
constexpr const char* kDumpKey = "demo";

const engine::Color4B kBackground(38, 70, 112, 255);
const engine::Color4B kPanel(255, 255, 255, 60);
const char* const kBlockFrames[] = {"block_red.png", "block_blue.png", "block_green.png",
                                    "block_yellow.png"};

engine::LabelTTF* text(const std::string& utf8, float size, float x, float y) {
    engine::LabelTTF* label = engine::LabelTTF::create(utf8, kFace, size);
    label->setPosition(x, y);
    return label;
}

}  // namespace

// Returns null if init() fails; the layer is then deleted directly, since it has not been handed
// to the autorelease pool. On success the pool holds the only claim, so the caller must add the
// layer to a parent to keep it.
DemoLayer* DemoLayer::create() {
    auto* layer = new DemoLayer;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

engine::Scene* DemoLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(kBackground));
    // If the layer cannot be made, the scene still comes up with its background alone.
    if (DemoLayer* layer = create()) scene->addChild(layer, 1);
    return scene;
}

DemoLayer::~DemoLayer() = default;

bool DemoLayer::init() {
    if (!Layer::init()) return false;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // Both sheets have to be in the cache before the add functions run, because those look their
    // sprite frames up by name.
    frames->addSpriteFramesWithFile(kBlockSheet);
    frames->addSpriteFramesWithFile(kPlaySheet);

    addChild(text("积木塔 · 演示", 64, 352, 968));
    addChild(text("这是引擎的演示画面：点按钮，输入名字。", 28, 352, 900));
    addBlocks();
    addCounter();
    addButton();
    addNameBox();
    addGauge();
    // Asks for key events, which bring the back key to keyBackClicked().
    setKeypadEnabled(true);
    return true;
}

void DemoLayer::addBlocks() {
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create(kBlockTexture);
    addChild(batch);
    for (int i = 0; i < 4; ++i) {
        engine::Sprite* block = engine::Sprite::createWithSpriteFrameName(kBlockFrames[i]);
        // Gives x = 127, 277, 427 and 577, a row centred on 352.
        block->setPosition(127 + 150 * i, 760);
        batch->addChild(block);
    }
    // One block keeps turning and bobbing, so that a running frame loop is plain to see.
    engine::Sprite* spinner = engine::Sprite::createWithSpriteFrameName(kBlockFrames[3]);
    spinner->setPosition(352, 640);
    batch->addChild(spinner);
    spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0f, 360)));
    // Runs at the same time as the turning. The two moves cancel out, 24 points up and 24 down, so
    // the block comes back to its height each second and does not drift, with two bobs to a full
    // turn.
    spinner->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(0.5f, engine::Vec2(0, 24)),
                                 engine::MoveBy::create(0.5f, engine::Vec2(0, -24)))));
}

void DemoLayer::addCounter() {
    engine::LayerColor* panel = engine::LayerColor::create(kPanel, 560, 170);
    // 72 + 560 = 632 leaves 72 points on the right as well. The panel is added before the caption
    // and the number so that they are drawn over it.
    panel->setPosition(72, 410);
    addChild(panel);
    addChild(text("点击次数", 34, 352, 540));
    counter_ = engine::LabelBMFont::create("0", kCounterFont);
    counter_->setPosition(352, 468);
    addChild(counter_);
}

void DemoLayer::addButton() {
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName("btn_confirm_n.png");
    engine::Sprite* selected = engine::Sprite::createWithSpriteFrameName("btn_confirm_s.png");
    engine::MenuItemSprite* button =
        engine::MenuItemSprite::create(normal, selected, [this](engine::Ref*) { onButton(); });
    button->setName(kButtonName);
    button->setPosition(352, 330);
    engine::Menu* menu = engine::Menu::create(button);
    // With the menu at the origin, the button's position counts in the layer's own coordinates.
    menu->setPosition(0, 0);
    addChild(menu);
    addChild(text("点这里", 26, 352, 262));
}

void DemoLayer::addNameBox() {
    engine::Scale9Sprite* background = engine::Scale9Sprite::create(kEditBackground);
    nameBox_ = engine::EditBox::create(engine::Size(420, 64), background);
    nameBox_->setName(kNameBoxName);
    nameBox_->setPosition(352, 170);
    nameBox_->setFont(kFace, 30);
    nameBox_->setFontColor(engine::Color3B(255, 255, 255));
    nameBox_->setPlaceHolder("输入名字");
    nameBox_->setMaxLength(kNameCharacters);
    nameBox_->setInputMode(engine::EditBoxInputMode::SingleLine);
    addChild(nameBox_);
}

void DemoLayer::addGauge() {
    engine::Sprite* back = engine::Sprite::createWithSpriteFrameName("lv_gauge_bg.png");
    back->setPosition(352, 80);
    addChild(back);
    gauge_ = engine::ProgressTimer::create(
        engine::Sprite::createWithSpriteFrameName("lv_gauge_bar02.png"));
    gauge_->setType(engine::ProgressTimerType::Bar);
    // The midpoint lies on the left edge and only the width changes, so the bar fills from left to
    // right at full height. It sits at the same place as its background, which was added first and
    // stays beneath.
    gauge_->setMidpoint(engine::Vec2(0, 0.5f));
    gauge_->setBarChangeRate(engine::Vec2(1, 0));
    gauge_->setPosition(352, 80);
    addChild(gauge_);
}

void DemoLayer::onEnter() {
    Layer::onEnter();
    schedule([this](float dt) { tick(dt); }, "demo.tick");
    // The callback reads this layer's members, so onExit() has to remove the section again. The
    // pointers are checked, and a missing node is reported as 0 or an empty text.
    engine::StateDump::setSection(kDumpKey, [this] {
        Json::Value v(Json::objectValue);
        v["taps"] = taps_;
        v["backPresses"] = backPresses_;
        v["gauge"] = gauge_ ? gauge_->getPercentage() : 0.0f;
        v["counter"] = counter_ ? counter_->getString() : std::string();
        v["name"] = nameBox_ ? nameBox_->getText() : std::string();
        return v;
    });
    engine::AudioEngine::getInstance()->playBackgroundMusic("Audio/BGM/bgm_mainmenu.mp3", true);
}

void DemoLayer::onExit() {
    engine::StateDump::removeSection(kDumpKey);
    Layer::onExit();
}

void DemoLayer::tick(float dt) {
    // The remainder keeps what ran past the end instead of starting again at 0. With a period of 4
    // seconds, 3.9 + 0.2 would give 0.1, and the bar would go on at 2.5 percent.
    gaugeSeconds_ = std::fmod(gaugeSeconds_ + dt, kGaugeSeconds);
    gauge_->setPercentage(100 * gaugeSeconds_ / kGaugeSeconds);
}

void DemoLayer::onButton() {
    ++taps_;
    // counter_ is set by then, since init() makes the counter before the button.
    counter_->setString(std::to_string(taps_));
    engine::AudioEngine::getInstance()->playEffect(kClickSound);
    engine::log("demo: button tapped (%d)", taps_);
}

void DemoLayer::keyBackClicked() {
    ++backPresses_;
    engine::Director* director = engine::Director::getInstance();
    // Asks the director and not the count of presses, so a pause made elsewhere is also lifted by
    // the next press. The log line reads the state again and so tells the new one.
    if (director->isPaused())
        director->resume();
    else
        director->pause();
    engine::log("demo: back key: %s", director->isPaused() ? "paused" : "running");
}

}  // namespace desktop
