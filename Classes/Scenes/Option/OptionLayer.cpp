/*
 * Shows the stored switches, the nickname and the version in a layout and carries out its buttons.
 * closeButtonEnabled_ decides on entry whether the screen locks what is below it or registers as a
 * main menu sub-screen, and the two cases also close by different routes. A switch press passes
 * through SoundManager, the pair of buttons and the save record, while the file is written only on
 * closing. Message boxes report back to OnMsgBoxCallback, which tells them apart by tag.
 */
#include "Scenes/Option/OptionLayer.h"

#include <cstdio>

#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Framework/GameManager.h"
#include "Framework/MessageTexts.h"
#include "Framework/SoundManager.h"
#include "Framework/UI/MsgBox.h"
#include "Framework/Utility.h"
#include "Platform/GamePlatform.h"
#include "Platform/User.h"
#include "Scenes/MainMenu/MainMenuSubScreen.h"
#include "Scenes/MainMenu/SubScreens.h"
#include "Scenes/Notice/AboutLayer.h"
#include "Scenes/Shop/ShopLayer.h"
#include "engine/layout/LayoutMemberBinding.h"
#include "engine/scene/LabelTTF.h"
#include "engine/ui/MenuItem.h"

namespace {

// The message texts this screen shows.
constexpr int kRenameText = 22;
constexpr int kGemsShortText = 3;
// The title of the rename box.
constexpr const char* kRenameTitle = "Rename!";

// Nothing on the way is tested for null, so the game manager and its data file must exist before
// this screen enters.
GameData* Data() {
    return GameManager::Instance()->GetGameDataFile()->GetGameData();
}

// Empty without a platform or a user, which leaves the nickname label blank.
std::string Nickname() {
    GamePlatform* platform = GameManager::Instance()->GetGamePlatform();
    return platform != nullptr && platform->GetUser() != nullptr
               ? platform->GetUser()->GetNickname()
               : std::string();
}

// A button the layout did not supply is null and is skipped; the other one still follows the
// switch.
void ShowOneOf(engine::MenuItem* on, engine::MenuItem* off, bool isOn) {
    if (on) on->setVisible(isOn);
    if (off) off->setVisible(!isOn);
}

}  // namespace

OptionLayer::OptionLayer() = default;

OptionLayer::~OptionLayer() {
    RestoreDisable();
}

void OptionLayer::onEnter() {
    GameLayer::onEnter();
    // Comes before LoadLayout, so the screen's own buttons do not exist yet when LockBelow runs.
    if (closeButtonEnabled_)
        LockBelow(Touch::VisibleScene(), this);  // a pop-up over the pause pop-up
    else
        MainMenuSubScreen::Enter(this);
    LoadLayout(this);
    // Has to follow LoadLayout, which fills the button and label members; before it they are null
    // and nothing would be set.
    ShowOptions();
}

void OptionLayer::onExit() {
    // This call and Forget run however the screen was entered, so each must cope with its
    // counterpart in onEnter not having run.
    RestoreDisable();
    MainMenuSubScreen::Forget(this);
    GameLayer::onExit();
}

void OptionLayer::ShowOptions() {
    if (menuItemClose_) menuItemClose_->setVisible(closeButtonEnabled_);
    ShowOneOf(musicOn_.get(), musicOff_.get(), Data()->GetMusic());
    ShowOneOf(soundOn_.get(), soundOff_.get(), Data()->GetSound());
    if (labelId_) labelId_->setString(Nickname());
    if (labelVersion_) labelVersion_->setString(Utility::GetVersionInfo());
}

void OptionLayer::SetMenuEnabled(bool enabled) {
    menuEnabled_ = enabled;
    if (enabled && labelId_) labelId_->setString(Nickname());
}

void OptionLayer::SwitchMusic(bool on) {
    // The manager is set first because SaveOption reads the state back from it, not from `on`.
    // Pressing "musicOn" arrives here with false: the manager goes off, "musicOff" shows and the
    // record gets false.
    SoundManager::Instance()->SetMusicEnabled(on);
    ShowOneOf(musicOn_.get(), musicOff_.get(), on);
    SaveOption();
}

void OptionLayer::SwitchSound(bool on) {
    SoundManager::Instance()->SetSoundEnabled(on);
    ShowOneOf(soundOn_.get(), soundOff_.get(), on);
    SaveOption();
}

void OptionLayer::SaveOption() {
    SoundManager* sound = SoundManager::Instance();
    const std::string track = GameManager::Instance()->GetCurrentBGM();
    // The sound switch comes through here too, so the playing test keeps it from restarting a
    // track that already runs. An empty track name means there is nothing to start.
    if (sound->GetMusicEnabled() && !sound->IsBackgroundMusicPlaying() && !track.empty())
        sound->PlayBackgroundMusic(track.c_str(), true);
    Data()->SetMusic(sound->GetMusicEnabled());
    Data()->SetSound(sound->GetSoundEnabled());
}

// The handlers are named after the button that is showing, so each passes on the opposite state:
// "on" switches off and "off" switches on.
void OptionLayer::onMenuItemMusicOnClicked(engine::Ref* /*sender*/) {
    if (menuEnabled_) SwitchMusic(false);
}
void OptionLayer::onMenuItemMusicOffClicked(engine::Ref* /*sender*/) {
    if (menuEnabled_) SwitchMusic(true);
}
void OptionLayer::onMenuItemSoundOnClicked(engine::Ref* /*sender*/) {
    if (menuEnabled_) SwitchSound(false);
}
void OptionLayer::onMenuItemSoundOffClicked(engine::Ref* /*sender*/) {
    if (menuEnabled_) SwitchSound(true);
}

void OptionLayer::Push(engine::Node* screen) {
    if (screen != nullptr) addChild(screen);
}

void OptionLayer::onMenuItemLicenseClicked(engine::Ref* /*sender*/) {
    if (!menuEnabled_) return;
    SoundManager::PlayEffectClick();
    Push(SubScreens::CreateLicenseAgreement());
}

void OptionLayer::onMenuItemOnAClicked(engine::Ref* /*sender*/) {
    if (!menuEnabled_) return;
    SoundManager::PlayEffectClick();
    Push(AboutLayer::create());
}

void OptionLayer::onMenuItemRenameClicked(engine::Ref* /*sender*/) {
    if (!menuEnabled_) return;
    SoundManager::PlayEffectClick();
    ShowMsgBox(kRenameBox, MessageTexts::Get(kRenameText), kRenameTitle);
}

void OptionLayer::onMenuItemCloseClicked(engine::Ref* /*sender*/) {
    // The second test keeps this route to the pop-up case; a main menu sub-screen has to leave
    // through Close(), which also unregisters it.
    if (!menuEnabled_ || !closeButtonEnabled_) return;
    SoundManager::PlayEffectClick();
    // Switches changed over the pause pop-up are kept even if the game is then left or killed.
    GameManager::Instance()->GetGameDataFile()->Save();
    // Read before the removal, after which the screen has no parent. A parent that is no GameLayer
    // gives null and just has no menu to enable.
    auto* parent = dynamic_cast<GameLayer*>(getParent());
    retain();  // released at the end of the frame: this handler goes on after the removal
    autorelease();
    if (parent != nullptr) parent->SetMenuEnabled(true);
    removeFromParentAndCleanup(true);
}

void OptionLayer::Close() {
    // Saving comes first, as the screen may not outlive its removal.
    GameManager::Instance()->GetGameDataFile()->Save();
    MainMenuSubScreen::Close(this);
}

void OptionLayer::ShowMsgBox(int tag, const char* text, const char* title) {
    MsgBox* box = MsgBox::create();
    box->SetTag(tag);
    box->Init(MSGBOX_YESNO, text, title, this, true, nullptr);
}

void OptionLayer::OnMsgBoxCallback(MsgBox* box, int button) {
    // The exit box goes to the base class whole, before its tag is read or the box is destroyed
    // here.
    if (IsExitMsgBox(box)) return GameLayer::OnMsgBoxCallback(box, button);
    // Copied because the box must not be touched after Destroy().
    const int tag = box->GetTag();
    box->Destroy();
    // Any other answer ends here with just the box gone; so does Yes on a tag that neither branch
    // below knows.
    if (button != MSGBOX_BUTTON_YES) return;
    if (tag == kRenameBox) {
        const long long gems = Data()->GetTopaz();
        // Exactly 100 gems are enough. With 65 the box tells the player that 100 - 65 = 35 are
        // missing. The message text serves as the format string, so it has to take one int; a
        // result longer than 127 bytes is cut off.
        if (gems >= kRenamePrice) {
            Push(SubScreens::CreateLogin());  // it takes the gems when the server takes the name
            return;
        }
        char text[128];
        std::snprintf(text, sizeof text, MessageTexts::Get(kGemsShortText),
                      static_cast<int>(kRenamePrice - gems));
        ShowMsgBox(kGemsShortBox, text, "Not enough topaz!");
    } else if (tag == kGemsShortBox) {
        ShopLayer* shop = ShopLayer::create();
        addChild(shop, kShopZOrder, kShopTag);
        shop->addTableView(kShopTab);
    }
}

engine::MenuCallback OptionLayer::onResolveMenuItemSelector(engine::Ref* target,
                                                            const char* selectorName) {
    // The names must match the layout's selectors letter for letter; a new button needs its entry
    // here as well as a handler.
    return ResolveSelector(this, target, selectorName,
                           {{"onMenuItemMusicOnClicked", &OptionLayer::onMenuItemMusicOnClicked},
                            {"onMenuItemMusicOffClicked", &OptionLayer::onMenuItemMusicOffClicked},
                            {"onMenuItemSoundOnClicked", &OptionLayer::onMenuItemSoundOnClicked},
                            {"onMenuItemSoundOffClicked", &OptionLayer::onMenuItemSoundOffClicked},
                            {"onMenuItemLicenseClicked", &OptionLayer::onMenuItemLicenseClicked},
                            {"onMenuItemOnAClicked", &OptionLayer::onMenuItemOnAClicked},
                            {"onMenuItemCloseClicked", &OptionLayer::onMenuItemCloseClicked},
                            {"onMenuItemRenameClicked", &OptionLayer::onMenuItemRenameClicked}});
}

bool OptionLayer::onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                         engine::Node* node) {
    // A name missing from the layout leaves its member null, which is why the code above tests
    // each one before use.
    ENGINE_BIND_MEMBER(this, "menuItemClose", engine::MenuItem*, menuItemClose_);
    ENGINE_BIND_MEMBER(this, "musicOn", engine::MenuItem*, musicOn_);
    ENGINE_BIND_MEMBER(this, "musicOff", engine::MenuItem*, musicOff_);
    ENGINE_BIND_MEMBER(this, "soundOn", engine::MenuItem*, soundOn_);
    ENGINE_BIND_MEMBER(this, "soundOff", engine::MenuItem*, soundOff_);
    ENGINE_BIND_MEMBER(this, "label_id", engine::LabelTTF*, labelId_);
    ENGINE_BIND_MEMBER(this, "label_version", engine::LabelTTF*, labelVersion_);
    return false;
}
