/*
 * Fills the player's statistics into the labels of a scrolling list and switches between that list
 * and the gallery. Entering the stage registers the screen with the main menu, loads the layout,
 * which binds the views, and then reads the data into them. One index ties a label together: its
 * name in `kLabelNames`, its node in `labels_` and, from `kFirstCount` on, its getter in
 * `kCounts`. Leaving the stage undoes the scroll view's delegate and the registration.
 */
#include "Scenes/MyInformation/MyInformationLayer.h"

#include <cstring>
#include <string>

#include "Data/MyInformation.h"
#include "Framework/GameManager.h"
#include "Framework/SoundManager.h"
#include "Framework/Utility.h"
#include "Platform/GamePlatform.h"
#include "Platform/User.h"
#include "Scenes/MainMenu/MainMenuSubScreen.h"
#include "Scenes/MyInformation/GalleryLayer.h"
#include "engine/layout/LayoutMemberBinding.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"

namespace {

// Label indices of the three that are not a plain count.
constexpr int kUserId = 0;
constexpr int kBestScore = 1;
constexpr int kPlayHours = 2;
constexpr int kPlayMinutes = 3;
constexpr int kPlaySeconds = 4;
// Labels 0 to 4 are written one by one in `ReadMyInfo`. The other 24 pair with `kCounts`, so label
// 5, "AllPlayGame", takes entry 0. A getter left out of that table would leave a null pointer at
// its end, which the loop would then call.
constexpr int kFirstCount = 5;
// The gallery lies over the panels and under the tabs' row (points down; its z-order).
constexpr float kGalleryOffsetY = -60;
constexpr int kGalleryZOrder = 2;

using Statistic = long long (*)(const MyInformation& info);

// The statistic behind each label from `kFirstCount` on, in the labels' order.
constexpr Statistic kCounts[MyInformationLayer::kLabelCount - kFirstCount] = {
    [](const MyInformation& i) -> long long { return i.GetAllPlayGame(); },
    [](const MyInformation& i) -> long long { return i.GetAllSatisfactionAnimal(); },
    [](const MyInformation& i) -> long long { return i.GetBestCombo(); },
    [](const MyInformation& i) -> long long { return i.GetAllMatchBlock(); },
    [](const MyInformation& i) -> long long { return i.GetAllGainCoin(); },
    [](const MyInformation& i) -> long long { return i.GetUpgradeBlockLevel_1(); },
    [](const MyInformation& i) -> long long { return i.GetUpgradeBlockLevel_2(); },
    [](const MyInformation& i) -> long long { return i.GetUpgradeBlockLevel_3(); },
    [](const MyInformation& i) -> long long { return i.GetUpgradeBlockLevel_4(); },
    [](const MyInformation& i) -> long long { return i.GetUpgradeBlockCupCake(); },
    [](const MyInformation& i) -> long long { return i.GetUpgradeBlockPhase_1(); },
    [](const MyInformation& i) -> long long { return i.GetUpgradeBlockTime(); },
    [](const MyInformation& i) -> long long { return i.GetUseBlockLevel_1(); },
    [](const MyInformation& i) -> long long { return i.GetUseBlockLevel_2(); },
    [](const MyInformation& i) -> long long { return i.GetUseBlockLevel_3(); },
    [](const MyInformation& i) -> long long { return i.GetUseBlockLevel_4(); },
    [](const MyInformation& i) -> long long { return i.GetUseItem_Shield(); },
    [](const MyInformation& i) -> long long { return i.GetUseItem_DoubleEffect(); },
    [](const MyInformation& i) -> long long { return i.GetUseItem_UnPhysics(); },
    [](const MyInformation& i) -> long long { return i.GetUseItem_HappyBoost(); },
    [](const MyInformation& i) -> long long { return i.GetUseItem_EasyCombo(); },
    [](const MyInformation& i) -> long long { return i.GetUseItem_Time(); },
    [](const MyInformation& i) -> long long { return i.GetUseItem_DoubleUp(); },
    [](const MyInformation& i) -> long long { return i.GetUseItem_ArrayPlus(); },
};

std::string Nickname() {
    GamePlatform* platform = GameManager::Instance()->GetGamePlatform();
    return platform != nullptr && platform->GetUser() != nullptr
               ? platform->GetUser()->GetNickname()
               : std::string();
}

}  // namespace

// These are also the member names the layout is bound by, so a changed name must change in the
// layout too. The order must follow `kCounts` from index 5 on, otherwise a label shows another
// statistic's number.
const char* const MyInformationLayer::kLabelNames[kLabelCount] = {
    "UserId",
    "BestScore",
    "AllPlayTime_H",
    "AllPlayTime_M",
    "AllPlayTime_S",
    "AllPlayGame",
    "AllSatisfactionAnimal",
    "BestCombo",
    "AllMatchBlock",
    "AllGainCoin",
    "UpgradeBlockLevel_1",
    "UpgradeBlockLevel_2",
    "UpgradeBlockLevel_3",
    "UpgradeBlockLevel_4",
    "UpgradeBlockCupCake",
    "UpgradeBlockPhase_1",
    "UpgradeBlockTime",
    "UseBlockLevel_1",
    "UseBlockLevel_2",
    "UseBlockLevel_3",
    "UseBlockLevel_4",
    "UseItem_Shield",
    "UseItem_DoubleEffect",
    "UseItem_UnPhysics",
    "UseItem_HappyBoost",
    "UseItem_EasyCombo",
    "UseItem_Time",
    "UseItem_DoubleUp",
    "UseItem_ArrayPlus",
};

MyInformationLayer::MyInformationLayer() = default;

// Repeats what `onExit` does, which is harmless: once the delegate is cleared, `Remove` finds
// nothing to do.
MyInformationLayer::~MyInformationLayer() {
    Remove();
}

void MyInformationLayer::onEnter() {
    GameLayer::onEnter();
    MainMenuSubScreen::Enter(this);
    // The layout binds the labels and the scroll view, so it must be loaded before `ReadMyInfo`,
    // which skips whatever is not bound.
    LoadLayout(this);
    ReadMyInfo();
}

void MyInformationLayer::onExit() {
    GameLayer::onExit();
    Remove();
    MainMenuSubScreen::Forget(this);
}

void MyInformationLayer::Close() {
    MainMenuSubScreen::Close(this);
}

void MyInformationLayer::Remove() {
    // Clears the delegate just when it is this screen, so one set by other code stays in place.
    if (scrollView_ && scrollView_->getDelegate() == this) scrollView_->setDelegate(nullptr);
}

// 7384 s gives 2 hours with 184 s left, then 3 minutes and 4 seconds; exactly 3600 s gives 1, 0,
// 0. A negative time passes neither test and comes out unchanged as seconds.
void MyInformationLayer::SplitPlayTime(int seconds, int* hours, int* minutes, int* rest) {
    *hours = 0;
    *minutes = 0;
    if (seconds >= 3600) {
        *hours = seconds / 3600;
        // Without taking the remainder the minutes would count the hours again, 123 instead of 3
        // for 7384 s.
        seconds %= 3600;
    }
    if (seconds >= 60) {
        *minutes = seconds / 60;
        seconds %= 60;
    }
    *rest = seconds;
}

// A label the layout did not bind is skipped, so the remaining ones are still filled.
void MyInformationLayer::SetLabel(int index, const std::string& text) {
    if (labels_[index]) labels_[index]->setString(text);
}

void MyInformationLayer::ReadMyInfo() {
    if (scrollView_) {
        scrollView_->setDelegate(this);
        // Heights grow upwards, so a list taller than its view shows its top at the smallest
        // offset: 1000 points of content in a 400 point view start at -600.
        scrollView_->setContentOffset(engine::Vec2(0, scrollView_->minContainerOffset().y));
    }
    const MyInformation& info = *MyInformation::Instance();
    const std::string nickname = Nickname();
    SetLabel(kUserId, nickname.empty() ? kNoNickname : nickname);
    SetLabel(kBestScore, Utility::AddComma(info.GetBestScore()));
    int hours = 0, minutes = 0, seconds = 0;
    SplitPlayTime(info.GetAllPlayTime(), &hours, &minutes, &seconds);
    // The three parts of the play time are plain numbers without leading zeros: 3 minutes and 4
    // seconds show as "3" and "4".
    SetLabel(kPlayHours, std::to_string(hours));
    SetLabel(kPlayMinutes, std::to_string(minutes));
    SetLabel(kPlaySeconds, std::to_string(seconds));
    // For i = 7 this calls entry 2, `GetBestCombo`, for the label "BestCombo".
    for (int i = kFirstCount; i < kLabelCount; ++i)
        SetLabel(i, Utility::AddComma(kCounts[i - kFirstCount](info)));
}

// Null means either an unknown name or a label the layout has not bound yet. `name` itself must
// not be null, since it goes to `strcmp`.
engine::LabelTTF* MyInformationLayer::GetLabel(const char* name) const {
    for (int i = 0; i < kLabelCount; ++i)
        if (std::strcmp(kLabelNames[i], name) == 0) return labels_[i].get();
    return nullptr;
}

// Both tabs arrive here and are told apart by tag; another tag plays the click sound and changes
// nothing.
void MyInformationLayer::onMenuItemClicked(engine::Ref* sender) {
    SoundManager::PlayEffectClick();
    auto* tab = dynamic_cast<engine::Node*>(sender);
    if (tab == nullptr) return;
    if (tab->getTag() == kInfoTab) ShowInformation();
    if (tab->getTag() == kGalleryTab) ShowGallery();
}

void MyInformationLayer::ShowInformation() {
    // The list's visibility is the record of which tab is open, so pressing the open information
    // tab ends here.
    if (!scrollView_ || scrollView_->isVisible()) return;
    if (gallery_ != nullptr) gallery_->setVisible(false);
    if (galleryBg_) galleryBg_->setVisible(false);
    scrollView_->setVisible(true);
}

// The gallery is made once and afterwards just hidden and shown, so it keeps its state between tab
// changes.
void MyInformationLayer::ShowGallery() {
    if (gallery_ == nullptr) {
        gallery_ = GalleryLayer::create();
        // Leaves before anything is hidden, so the list stays on screen when the gallery cannot be
        // made.
        if (gallery_ == nullptr) return;
        // With the anchor at the middle of the top edge, the offset below places that edge and the
        // gallery extends downwards from it.
        gallery_->setAnchorPoint(engine::Vec2(0.5f, 1));
        gallery_->setPosition(0, kGalleryOffsetY);  // its row just under the tabs
        // The parent keeps the gallery alive from here on; `gallery_` is a plain pointer and must
        // not be used once the child is removed.
        addChild(gallery_, kGalleryZOrder);
    }
    if (scrollView_) scrollView_->setVisible(false);
    if (galleryBg_) galleryBg_->setVisible(true);
    gallery_->setVisible(true);
}

engine::MenuCallback MyInformationLayer::onResolveMenuItemSelector(engine::Ref* target,
                                                                   const char* selectorName) {
    return ResolveSelector(this, target, selectorName,
                           {{"onMenuItemClicked", &MyInformationLayer::onMenuItemClicked}});
}

bool MyInformationLayer::onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                                engine::Node* node) {
    ENGINE_BIND_MEMBER(this, "MyInformationScrollView", engine::ScrollView*, scrollView_);
    ENGINE_BIND_MEMBER(this, "MyInformationBg", engine::Sprite*, myInformationBg_);
    ENGINE_BIND_MEMBER(this, "galleryBg", engine::Sprite*, galleryBg_);
    // Binds each label at the index of its name, the index that `SetLabel` and `GetLabel` use.
    for (int i = 0; i < kLabelCount; ++i)
        ENGINE_BIND_MEMBER(this, kLabelNames[i], engine::LabelTTF*, labels_[i]);
    return false;
}
