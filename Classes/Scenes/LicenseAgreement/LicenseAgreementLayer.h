#pragma once

#include "Framework/LayoutScreen.h"
#include "Framework/UI/GameLayer.h"
#include "Framework/UI/PopUp.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"

namespace engine {
class Menu;
}  // namespace engine

/// The terms-of-use pop-up, opened over a screen (the options screen). The terms and their check
/// box are the host's web view ("ShowWebViewAgreeHadler", "IsAgreeChecked",
/// "HideWebViewAgreeHadler"); this screen is the panel round it with its buttons. Layout
/// "ccb/Scenes/LicenseAgreement.ccbi" (loader "LicenseAgreementLayer") with the menu "menu"; its
/// buttons, all "onMenuItemClicked", go by tag: 2 agree, 3 decline, 4 close. While it is on stage
/// the screens below it are locked (`PopUp`); a dark backdrop lies between.
///
/// - Terms not accepted yet (the save file's `GetReadLicense()`): agree with the box ticked
///   takes the welcome balances (10 gems and 10,000 coins, never fewer than the player has),
///   records the acceptance, saves and starts the game again from the logo; agree without the tick
///   shows "需要全部接受才行。" (box 15) and then the terms again; decline quits the game.
/// - Accepted before: only the close button shows, and it just closes.
/// - A host that cannot show the terms gets "网络出错！\n 请检查" (box 18); its OK quits the game
/// for
///   a player who never accepted them, else closes the pop-up.
/// Quitting saves the save file and every record in the settings store first.
class LicenseAgreementLayer : public PopUp<GameLayer>,
                              public LayoutScreen<LicenseAgreementLayer>,
                              public engine::LayoutSelectorResolver,
                              public engine::LayoutMemberAssigner {
public:
    static constexpr const char* kClassName = "LicenseAgreementLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/LicenseAgreement.ccbi";
    /// The buttons' tags in the menu.
    static constexpr int kAgreeTag = 2;
    static constexpr int kDeclineTag = 3;
    static constexpr int kCloseTag = 4;
    /// The boxes' tags: the message texts they show.
    static constexpr int kNotTickedMsgBox = 15;
    static constexpr int kNetworkMsgBox = 18;
    /// The balances accepting the terms gives a player who has fewer.
    static constexpr long long kWelcomeTopaz = 10;
    static constexpr long long kWelcomeCoin = 10000;
    /// The backdrop's opacity (of 255).
    static constexpr int kBackdropOpacity = 200;

    using LayoutScreen<LicenseAgreementLayer>::create;
    ~LicenseAgreementLayer() override;

    void onEnter() override;
    /// Ignored: the pop-up's own buttons are the way out.
    void keyBackClicked() override {}
    void OnMsgBoxCallback(MsgBox* box, int button) override;
    /// Hides the host's view and removes the pop-up (its parent's menu enabled again).
    void Close() override;

    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override;
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override;

    /// Shows the host's terms view; a host that answers it could not, gets box 18.
    void ShowAgree(bool accepted);
    void HideAgree();
    /// The host's check box; false without an answer.
    bool IsAgreeChecked();

    engine::Menu* GetMenu() const { return menu_.get(); }

private:
    friend class LayoutScreen<LicenseAgreementLayer>;
    LicenseAgreementLayer();

    void onMenuItemClicked(engine::Ref* sender);
    void Agree();
    void QuitGame();
    void OpenBox(int tag);
    static bool IsAccepted();

    engine::RefPtr<engine::Menu> menu_;
};

/// Makes agreement pop-ups for the layout reader (registered as "LicenseAgreementLayer").
using LicenseAgreementLayerLoader = LayoutScreenLoader<LicenseAgreementLayer>;
