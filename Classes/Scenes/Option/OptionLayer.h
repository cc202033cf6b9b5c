#pragma once

#include "Framework/LayoutScreen.h"
#include "Framework/UI/GameLayer.h"
#include "Framework/UI/Touch.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"

namespace engine {
class LabelTTF;
class MenuItem;
}  // namespace engine

/// The options screen: music and sound switches that persist, the player's nickname and the
/// app's version, and the terms of use, the about screen and the nickname change. It is the main
/// menu's options sub-screen, or a pop-up over the pause pop-up; only then does it show its own
/// close button (`SetCloseButtonEnabled(true)` before it is added), lock what lies below it and
/// stay out of the main menu.
///
/// Layout "ccb/Scenes/Option_eng.ccbi" (loader "OptionLayer"): "menuItemClose", "musicOn",
/// "musicOff", "soundOn", "soundOff" (menu items), "label_id", "label_version" (TTF labels);
/// selectors "onMenuItemMusicOnClicked", "onMenuItemMusicOffClicked", "onMenuItemSoundOnClicked",
/// "onMenuItemSoundOffClicked", "onMenuItemLicenseClicked", "onMenuItemOnAClicked",
/// "onMenuItemCloseClicked", "onMenuItemRenameClicked" (the last three buttons are named
/// "menuItemLicense", "menuItemAbout" and "menuItemRename"). Of each switch exactly one button
/// shows: "musicOn" while music is on, "musicOff" while it is off; pressing it switches.
///
/// Its message boxes, and what Yes (1) does:
///
/// | tag | when                                  | Yes                                      |
/// |-----|---------------------------------------|------------------------------------------|
/// | 0   | rename pressed ("修改昵称将花费100…")   | the nickname screen, with 100 gems or more |
/// | 3   | the rename confirmed with < 100 gems  | the shop, on its coin tab                |
/// | 18  | the network error (a screen opened from here may leave it) | nothing more     |
///
/// The switches are written into the save record at once and the save file when the screen
/// closes (`Close()` from the main menu, or its close button over the pause pop-up).
class OptionLayer : public GameLayer,
                    public LayoutScreen<OptionLayer>,
                    public Touch,
                    public engine::LayoutSelectorResolver,
                    public engine::LayoutMemberAssigner {
public:
    static constexpr const char* kClassName = "OptionLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/Option_eng.ccbi";
    /// The gems a new nickname costs (the nickname screen takes them).
    static constexpr long long kRenamePrice = 100;
    /// The message boxes' tags.
    static constexpr int kRenameBox = 0;
    static constexpr int kGemsShortBox = 3;
    static constexpr int kNetworkErrorBox = 18;
    /// The shop's tab the short-gems box opens, its tag and z-order on this screen.
    static constexpr int kShopTab = 1;
    static constexpr int kShopTag = 101;
    static constexpr int kShopZOrder = 1000000;

    using LayoutScreen<OptionLayer>::create;
    ~OptionLayer() override;

    /// Shows the close button and makes the screen a pop-up (the pause pop-up calls it with
    /// true before it adds the screen).
    void SetCloseButtonEnabled(bool enabled) { closeButtonEnabled_ = enabled; }
    bool IsCloseButtonEnabled() const { return closeButtonEnabled_; }
    /// While false every button does nothing; the pop-ups opened from here set it back to true
    /// when they close, and the nickname shows again then (the nickname screen may have changed
    /// it).
    void SetMenuEnabled(bool enabled) override;
    bool IsMenuEnabled() const { return menuEnabled_; }
    /// Starts the current screen's track when music is on and none plays, then writes both
    /// switches into the save record.
    void SaveOption();
    /// Writes the save file, unregisters as the main menu's sub-screen and removes the screen.
    void Close() override;
    void OnMsgBoxCallback(MsgBox* box, int button) override;

    void onEnter() override;
    void onExit() override;
    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override;
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override;

protected:
    OptionLayer();

private:
    friend class LayoutScreen<OptionLayer>;

    void onMenuItemMusicOnClicked(engine::Ref* sender);
    void onMenuItemMusicOffClicked(engine::Ref* sender);
    void onMenuItemSoundOnClicked(engine::Ref* sender);
    void onMenuItemSoundOffClicked(engine::Ref* sender);
    void onMenuItemLicenseClicked(engine::Ref* sender);
    void onMenuItemOnAClicked(engine::Ref* sender);
    void onMenuItemCloseClicked(engine::Ref* sender);
    void onMenuItemRenameClicked(engine::Ref* sender);
    /// Music on or off, and its pair of buttons.
    void SwitchMusic(bool on);
    void SwitchSound(bool on);
    /// The buttons and labels from the switches, the nickname and the version.
    void ShowOptions();
    /// A message box owned by this screen.
    void ShowMsgBox(int tag, const char* text, const char* title);
    /// Adds `screen` (a pop-up of this screen, or null while it is not in the game) as a child.
    void Push(engine::Node* screen);

    engine::RefPtr<engine::MenuItem> menuItemClose_;
    engine::RefPtr<engine::MenuItem> musicOn_;
    engine::RefPtr<engine::MenuItem> musicOff_;
    engine::RefPtr<engine::MenuItem> soundOn_;
    engine::RefPtr<engine::MenuItem> soundOff_;
    engine::RefPtr<engine::LabelTTF> labelId_;
    engine::RefPtr<engine::LabelTTF> labelVersion_;
    bool closeButtonEnabled_ = false;
    bool menuEnabled_ = true;
};

using OptionLayerLoader = LayoutScreenLoader<OptionLayer>;
