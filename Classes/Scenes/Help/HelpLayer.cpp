/*
 * Draws one help page at a time from topic_ and page_: the button handlers change those two, play
 * the click and call ChangePage, which sets title, text, picture and arrows anew. The layout has
 * to be loaded first, since loading binds the labels and buttons that ChangePage writes to. The
 * page count is taken only when page 1 is drawn; choosing a topic starts at page 1, so the later
 * pages rely on the count stored there.
 */
#include "Scenes/Help/HelpLayer.h"

#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Data/Help.h"
#include "Framework/GameManager.h"
#include "Framework/SoundManager.h"
#include "Scenes/MainMenu/MainMenuSubScreen.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/layout/LayoutMemberBinding.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItem.h"

namespace {

// The topics' names, as their buttons show them (topic 1 first).
constexpr const char* kTopicNames[HelpLayer::kTopicCount] = {"提示", "资料", "方块", "分数"};
// The topic buttons' member names, topic 1 first.
constexpr const char* kTopicMembers[HelpLayer::kTopicCount] = {"menuItemTip", "menuItemProfile",
                                                               "menuItemBlock", "menuItemScore"};
// The picture's z-order: above the panel, below the buttons.
constexpr int kPictureZOrder = 5;

// HasInstance is asked first, so a page can be shown without a game manager; the default language
// serves then.
std::string Language() {
    if (!GameManager::HasInstance()) return GameData::kDefaultLanguage;
    return GameManager::Instance()->GetGameDataFile()->GetGameData()->GetLanguage();
}

}  // namespace

HelpLayer::HelpLayer() = default;
HelpLayer::~HelpLayer() = default;

// Topics count from 1 and the array from 0: topic 3 reads kTopicNames[2], and 0 or 5 gives "".
const char* HelpLayer::GetTopicName(int topic) {
    return topic >= 1 && topic <= kTopicCount ? kTopicNames[topic - 1] : "";
}

engine::MenuItem* HelpLayer::GetMenuItemWithPage(int topic) const {
    return topic >= 1 && topic <= kTopicCount ? topicButtons_[topic - 1].get() : nullptr;
}

void HelpLayer::onEnter() {
    GameLayer::onEnter();
    MainMenuSubScreen::Enter(this);
    if (LoadLayout(this)) ChangePage();
}

void HelpLayer::Close() {
    MainMenuSubScreen::Close(this);
}

// Each label and button is tested before use, so a layout that lacks one still shows the rest of
// the page.
void HelpLayer::ChangePage() {
    Help help;
    const bool read = help.LoadPage(topic_, page_, Language());
    if (titleLabel_) titleLabel_->setString(read ? help.GetTitle() : GetTopicName(topic_));
    if (descriptionLabel_) descriptionLabel_->setString(read ? help.GetDescription() : "");
    ShowPicture(read);

    // Both arrows are shown again first, because the page before may have hidden one; the branches
    // below only hide.
    if (menuItemPrev_) menuItemPrev_->setVisible(true);
    if (menuItemNext_) menuItemNext_->setVisible(true);
    // For a topic of 3 readable pages, page 1 stores the 3 and hides the previous button, page 2
    // hides neither, and page 3 equals the count and hides the next button.
    if (page_ == 1) {
        pageCount_ = read ? help.GetPageCount() : 1;
        if (menuItemPrev_) menuItemPrev_->setVisible(false);
    } else if (page_ == pageCount_) {
        if (menuItemNext_) menuItemNext_->setVisible(false);
    }
    // Nothing lies beyond a page that could not be read.
    if (!read && menuItemNext_) menuItemNext_->setVisible(false);

    // Disabling the button also keeps the shown topic from being chosen again; the pointer is kept
    // so that SelectTopic can enable it later.
    selectedTopic_ = GetMenuItemWithPage(topic_);
    if (selectedTopic_ != nullptr) selectedTopic_->setEnabled(false);
}

// The old sprite goes in either case, so a page without a picture does not keep the last one's.
// picture_ does not own the sprite, so it is cleared together with the removal, which may free it.
void HelpLayer::ShowPicture(bool shown) {
    if (picture_ != nullptr) {
        picture_->removeFromParentAndCleanup(true);
        picture_ = nullptr;
    }
    if (!shown) return;
    const std::string file = Help::GetImageFileName(topic_, page_);
    if (!engine::FileUtils::getInstance()->isFileExist(file)) {
        engine::log("HelpLayer: %s is missing; the page shows no picture", file.c_str());
        return;
    }
    picture_ = engine::Sprite::create(file);
    if (picture_ == nullptr) return;
    picture_->setName(kPictureName);
    // Only x follows the window: at a width of 640 the picture stands at 0.51 * 640 = 326.4, while
    // y stays at 590.
    const float width = engine::Director::getInstance()->getWinSize().width;
    picture_->setPosition(kPictureXShare * width, kPictureY);
    addChild(picture_, kPictureZOrder);
}

// ChangePage overwrites selectedTopic_, so the old button has to be enabled before that call;
// afterwards the pointer names the new topic's button.
void HelpLayer::SelectTopic(int topic) {
    if (selectedTopic_ != nullptr) selectedTopic_->setEnabled(true);
    topic_ = topic;
    page_ = 1;
    SoundManager::PlayEffectClick();
    ChangePage();
}

void HelpLayer::onMenuItemNextClicked(engine::Ref* /*sender*/) {
    ++page_;
    SoundManager::PlayEffectClick();
    ChangePage();
}

// Page 1 is the floor: a call there draws page 1 again instead of asking for page 0.
void HelpLayer::onMenuItemPrevClicked(engine::Ref* /*sender*/) {
    if (page_ > 1) --page_;
    SoundManager::PlayEffectClick();
    ChangePage();
}

void HelpLayer::onMenuItemTipClicked(engine::Ref* /*sender*/) {
    SelectTopic(kTips);
}
void HelpLayer::onMenuItemProfileClicked(engine::Ref* /*sender*/) {
    SelectTopic(kProfile);
}
void HelpLayer::onMenuItemBlockClicked(engine::Ref* /*sender*/) {
    SelectTopic(kBlocks);
}
void HelpLayer::onMenuItemScoreClicked(engine::Ref* /*sender*/) {
    SelectTopic(kScore);
}

engine::MenuCallback HelpLayer::onResolveMenuItemSelector(engine::Ref* target,
                                                          const char* selectorName) {
    return ResolveSelector(this, target, selectorName,
                           {{"onMenuItemPrevClicked", &HelpLayer::onMenuItemPrevClicked},
                            {"onMenuItemNextClicked", &HelpLayer::onMenuItemNextClicked},
                            {"onMenuItemTipClicked", &HelpLayer::onMenuItemTipClicked},
                            {"onMenuItemProfileClicked", &HelpLayer::onMenuItemProfileClicked},
                            {"onMenuItemBlockClicked", &HelpLayer::onMenuItemBlockClicked},
                            {"onMenuItemScoreClicked", &HelpLayer::onMenuItemScoreClicked}});
}

bool HelpLayer::onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                       engine::Node* node) {
    ENGINE_BIND_MEMBER(this, "titleLabel", engine::LabelTTF*, titleLabel_);
    ENGINE_BIND_MEMBER(this, "descriptionLabel", engine::LabelTTF*, descriptionLabel_);
    ENGINE_BIND_MEMBER(this, "menuItemPrev", engine::MenuItem*, menuItemPrev_);
    ENGINE_BIND_MEMBER(this, "menuItemNext", engine::MenuItem*, menuItemNext_);
    // kTopicMembers and topicButtons_ share one index, so "menuItemBlock" at index 2 becomes the
    // button of topic 3.
    for (int i = 0; i < kTopicCount; ++i)
        ENGINE_BIND_MEMBER(this, kTopicMembers[i], engine::MenuItem*, topicButtons_[i]);
    return false;
}
