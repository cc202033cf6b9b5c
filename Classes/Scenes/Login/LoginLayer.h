#pragma once

#include <string>

#include "Framework/LayoutScreen.h"
#include "Framework/UI/GameLayer.h"
#include "Framework/UI/PopUp.h"
#include "Platform/WebService.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"
#include "engine/ui/EditBox.h"

namespace engine {
class HttpClient;
class HttpResponse;
class LayerColor;
class MenuItem;
}  // namespace engine

/// The nickname screen: the player types the name their scores appear under, it is checked here
/// (at least one byte, no space), then sent to the server, which takes it or answers that another
/// player has it. An accepted name costs 100 gems, taken and written when the server has taken
/// the name; with fewer gems the create button shows the short-gems box and sends nothing. It
/// opens over the main menu (the leaderboard asked for without a nickname) and over the options
/// screen (a rename); after an accepted name the main menu opens the leaderboard, and with no
/// main menu (options over a paused game) the screen just closes.
///
/// Layout "ccb/Scenes/Login.ccbi" (loader "LoginLayer"): "btnCreate" (the create button, disabled
/// until the keyboard's done key is pressed with text in the box), selectors
/// "onMenuItemLoginClicked" (create) and "onMenuItemCloseClicked" (close, "loginClose"). The edit
/// box is named "nicknameBox". Message boxes: 1, the name refused (empty, a space, taken); 3, too
/// few gems; 18, the network error; 0, the name accepted (the success title).
class LoginLayer : public PopUp<GameLayer>,
                   public LayoutScreen<LoginLayer>,
                   public engine::LayoutSelectorResolver,
                   public engine::LayoutMemberAssigner,
                   public engine::EditBoxDelegate {
public:
    static constexpr const char* kClassName = "LoginLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/Login.ccbi";
    /// What an accepted name costs, in gems.
    static constexpr int kNicknamePrice = 100;
    /// The name's length limits, in bytes (the check) and characters (the box).
    static constexpr int kMinNameBytes = 1;
    static constexpr int kMaxNameCharacters = 12;
    /// The message boxes' tags.
    static constexpr int kAcceptedBoxTag = 0;
    static constexpr int kRefusedBoxTag = 1;
    static constexpr int kShortOfGemsBoxTag = 3;
    static constexpr int kNetworkErrorBoxTag = 18;
    /// The server's answer for a name another player has.
    static constexpr const char* kDuplicateAnswer = "DuplicateNickname";

    using LayoutScreen<LoginLayer>::create;
    ~LoginLayer() override;

    void AddLayout();
    /// The black backdrop (opacity 200) under the screen.
    void AddDarkLayer();
    void RemoveDarkLayer();
    /// Closes the screen: the backdrop goes, the screens below get their buttons back, and the
    /// screen is removed from its parent.
    void Destroy();
    /// The network error box (18).
    void ShowNetworkErrorMsgBox();
    void OnMsgBoxCallback(MsgBox* box, int button) override;
    void WebServiceCallback(engine::HttpClient* client, engine::HttpResponse* response);

    engine::EditBox* GetEditBox() const { return editBox_.get(); }
    engine::MenuItem* GetCreateButton() const { return btnCreate_.get(); }
    /// True while a name waits for the server's answer.
    bool IsRequestPending() const { return pending_; }

    // ---- the edit box ---------------------------------------------------------------------------
    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

    // ---- layout and stage ----------------------------------------------------------------------
    void onEnter() override;
    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override;
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override;

protected:
    LoginLayer();

private:
    friend class LayoutScreen<LoginLayer>;

    void onMenuItemLoginClicked(engine::Ref* sender);
    void onMenuItemCloseClicked(engine::Ref* sender);
    /// A box of this screen over it, with the backdrop.
    void ShowMessage(int tag, const std::string& text, const char* title);
    /// The server took `name`: the nickname is the player's, the gems are taken and written.
    void Accepted(const std::string& name);
    /// After the accepted name's box: the main menu's leaderboard, or just closing.
    void Finish();

    engine::RefPtr<engine::MenuItem> btnCreate_;
    engine::RefPtr<engine::EditBox> editBox_;
    engine::LayerColor* darkLayer_ = nullptr;  // a child while present
    bool pending_ = false;                     // a name was sent and its answer has not come
    WebService webService_;
    std::string baseUrl_;
};

/// Makes nickname screens for the layout reader (registered as "LoginLayer").
using LoginLayerLoader = LayoutScreenLoader<LoginLayer>;
