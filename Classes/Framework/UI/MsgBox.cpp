#include "Framework/UI/MsgBox.h"

#include <algorithm>

#include "Framework/AssetManager.h"
#include "Framework/SoundManager.h"
#include "Framework/UI/GameLayer.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/layout/LayoutMemberBinding.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItem.h"

namespace {

// The picture of each title type.
constexpr const char* kSuccessTitleFrame = "popup_successtitle.png";

std::vector<MsgBox*>& OpenBoxes() {
    static std::vector<MsgBox*> boxes;
    return boxes;
}

void Forget(MsgBox* box) {
    std::vector<MsgBox*>& boxes = OpenBoxes();
    boxes.erase(std::remove(boxes.begin(), boxes.end(), box), boxes.end());
}

}  // namespace

MsgBox::MsgBox() = default;

MsgBox::~MsgBox() {
    Forget(this);
    RestoreDisable();
}

const std::vector<MsgBox*>& MsgBox::GetOpenBoxes() {
    return OpenBoxes();
}

void MsgBox::Init(MsgBoxType type, const char* text, const char* /*title*/, GameLayer* owner,
                  bool darkLayer, void* /*userData*/) {
    if (owner == nullptr) {
        engine::log("MsgBox: no owner for \"%s\"; the box is not shown", text ? text : "");
        return;
    }
    if (getParent() != nullptr) {
        engine::log("MsgBox: the box is open already");
        return;
    }
    type_ = type;
    isDarkLayer_ = darkLayer;
    text_ = text ? text : "";
    // The owner is on stage, so the box enters the stage here and loads its layout.
    owner->addChild(this, kZOrder);
    owner_ = owner;
    ApplyContent();
}

void MsgBox::Init(MsgBoxType type, const char* text, MsgBoxTitleType titleType, GameLayer* owner,
                  bool darkLayer, void* userData) {
    Init(type, text, "", owner, darkLayer, userData);
    if (getParent() == nullptr) return;
    if (titleType == MSGBOX_TITLE_SUCCESS) {
        engine::Sprite* title = engine::Sprite::createWithSpriteFrameName(kSuccessTitleFrame);
        engine::Size window = engine::Director::getInstance()->getWinSize();
        title->setPosition(window.width / 2, window.height / 2 + kTitleOffsetY);
        addChild(title);
    } else {
        engine::log("MsgBox: unknown title type %d", static_cast<int>(titleType));
    }
    engine::log("------------------ msgbox:init 2");
}

void MsgBox::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    engine::log("------------------ msgbox:destroy");
    RestoreDisable();
    if (darkLayer_ != nullptr) {
        darkLayer_->removeFromParentAndCleanup(true);
        darkLayer_ = nullptr;
    }
    const std::vector<MsgBox*>& open = OpenBoxes();
    bool last = std::all_of(open.begin(), open.end(), [this](MsgBox* box) { return box == this; });
    removeFromParentAndCleanup(true);  // may delete this
    if (last && AssetManager::IsDrawing()) AssetManager::Instance()->ReleaseBoxImages();
}

void MsgBox::onEnter() {
    Layer::onEnter();
    OpenBoxes().push_back(this);
    // Before the box has a layout of its own, so that only its own buttons stay live.
    _SetDisableWithRunningScene(Touch::VisibleScene());
    if (!IsLayoutLoaded()) {
        // Its panel and buttons are ready before its first frame, over any screen.
        if (AssetManager::IsDrawing()) AssetManager::Instance()->PrepareBoxImages();
        if (isDarkLayer_) {
            darkLayer_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDarkLayerOpacity));
            addChild(darkLayer_);
        }
        LoadLayout(this);
        ApplyContent();
    }
    engine::Director* director = engine::Director::getInstance();
    // A box over a screen that had paused the game already (the pause pop-up, another box)
    // leaves the resuming to that screen.
    pausedDirector_ = !director->isPaused();
    director->pause();
}

void MsgBox::onExit() {
    Forget(this);
    // Leaving the stage without Destroy (the owner went) gives the scene its buttons back too.
    RestoreDisable();
    if (pausedDirector_) {
        pausedDirector_ = false;
        if (engine::Director* director = engine::Director::existingInstance()) director->resume();
    }
    Layer::onExit();
}

void MsgBox::ApplyContent() {
    if (msgText_) {
        msgText_->setString(text_);
        msgText_->setDimensions(engine::Size(kTextWidth, kTextHeight));
        msgText_->setHorizontalAlignment(engine::TextHAlignment::Center);
        msgText_->setVerticalAlignment(engine::TextVAlignment::Center);
    }
    bool ok = type_ == MSGBOX_OK;
    bool yesNo = type_ == MSGBOX_YESNO;
    if (!ok && !yesNo) return;  // the buttons stay as the layout made them
    if (okButton_) okButton_->setVisible(ok);
    if (yesButton_) yesButton_->setVisible(yesNo);
    if (noButton_) noButton_->setVisible(yesNo);
}

engine::MenuCallback MsgBox::onResolveMenuItemSelector(engine::Ref* target,
                                                       const char* selectorName) {
    return ResolveSelector(this, target, selectorName,
                           {{"onMenuItemOKClicked", &MsgBox::onMenuItemOKClicked},
                            {"onMenuItemYesClicked", &MsgBox::onMenuItemYesClicked},
                            {"onMenuItemNoClicked", &MsgBox::onMenuItemNoClicked}});
}

bool MsgBox::onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                    engine::Node* node) {
    ENGINE_BIND_MEMBER(this, "okButton", engine::MenuItem*, okButton_);
    ENGINE_BIND_MEMBER(this, "yesButton", engine::MenuItem*, yesButton_);
    ENGINE_BIND_MEMBER(this, "noButton", engine::MenuItem*, noButton_);
    ENGINE_BIND_MEMBER(this, "msgText", engine::LabelTTF*, msgText_);
    return false;
}

void MsgBox::onMenuItemOKClicked(engine::Ref*) {
    Answer(MSGBOX_BUTTON_OK);
}
void MsgBox::onMenuItemYesClicked(engine::Ref*) {
    Answer(MSGBOX_BUTTON_YES);
}
void MsgBox::onMenuItemNoClicked(engine::Ref*) {
    Answer(MSGBOX_BUTTON_NO);
}

void MsgBox::Answer(int button) {
    if (destroyed_) return;  // a second press in the same frame
    SoundManager::PlayEffectClick();
    engine::RefPtr<MsgBox> keep(this);  // the owner destroys the box while it answers
    if (owner_ != nullptr) owner_->OnMsgBoxCallback(this, button);
}
