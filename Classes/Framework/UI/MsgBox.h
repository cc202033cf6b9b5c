#pragma once

#include <string>
#include <vector>

#include "Framework/LayoutScreen.h"
#include "Framework/UI/Touch.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"
#include "engine/scene/Layer.h"

namespace engine {
class LabelTTF;
class MenuItem;
}  // namespace engine

class GameLayer;

/// The buttons a message box shows.
enum MsgBoxType : int {
    MSGBOX_OK = 0,     ///< OK only
    MSGBOX_YESNO = 1,  ///< Yes and No
};

/// The title picture a message box shows.
enum MsgBoxTitleType : int {
    MSGBOX_TITLE_SUCCESS = 0,  ///< the sprite frame "popup_successtitle.png"
};

/// The button codes a box's owner receives in `GameLayer::OnMsgBoxCallback`.
enum MsgBoxButton : int {
    MSGBOX_BUTTON_OK = 0,
    MSGBOX_BUTTON_YES = 1,
    MSGBOX_BUTTON_NO = 2,
};

/// The modal message box: one text, OK or Yes and No, an optional dark backdrop, and a tag by
/// which the owning screen tells its boxes apart. A screen creates it, opens it with `Init` on
/// itself, and receives the answer in its `OnMsgBoxCallback`, which destroys the box first.
///
/// While the box is on stage every other button and touch layer of the running scene is off
/// (exactly those that were on come back when it goes) and the director is paused: scheduled
/// updates and actions stop, touches still reach the box's buttons. Its layout is
/// "ccb/Scenes/MsgBox.ccbi" with the members "okButton", "yesButton", "noButton" (menu items)
/// and "msgText" (a TTF label) and the selectors "onMenuItemOKClicked", "onMenuItemYesClicked"
/// and "onMenuItemNoClicked".
class MsgBox : public engine::Layer,
               public engine::LayoutSelectorResolver,
               public engine::LayoutMemberAssigner,
               public Touch,
               public LayoutScreen<MsgBox> {
public:
    /// The z-order of a box in its owner: above everything a screen adds.
    static constexpr int kZOrder = 30000;
    /// The backdrop's opacity (of 255).
    static constexpr int kDarkLayerOpacity = 200;
    /// The text's box (points), centred both ways.
    static constexpr float kTextWidth = 450;
    static constexpr float kTextHeight = 150;
    /// How far the title picture sits above the middle of the window (points).
    static constexpr float kTitleOffsetY = 175;
    /// The layout file and the name its loader is registered under.
    static constexpr const char* kLayoutFile = "ccb/Scenes/MsgBox.ccbi";
    static constexpr const char* kClassName = "MsgBox";
    /// The sprite frame of the box's panel, from the shared sheets: until they are loaded a box
    /// would show its text alone.
    static constexpr const char* kBackgroundFrame = "msgbox_bg.png";

    /// A new box, not yet open (autoreleased); the layer's own create() would make a plain layer.
    using LayoutScreen<MsgBox>::create;
    ~MsgBox() override;

    /// Opens the box on `owner` (not owned; it receives the answer): adds it to `owner` at
    /// `kZOrder`, shows `text` and the buttons of `type`, with the dark backdrop when
    /// `darkLayer`. `title` and `userData` are accepted and not used: the layout has no title.
    void Init(MsgBoxType type, const char* text, const char* title, GameLayer* owner,
              bool darkLayer, void* userData);
    /// The same without a title text, with the picture of `titleType` centred above the text.
    void Init(MsgBoxType type, const char* text, MsgBoxTitleType titleType, GameLayer* owner,
              bool darkLayer, void* userData);

    /// The owner's code for this box.
    void SetTag(int tag) { tag_ = tag; }
    int GetTag() const { return tag_; }

    /// Closes the box: the touch state comes back, the backdrop goes, and the box is removed from
    /// its owner with clean-up (and released with that removal). A second call does nothing.
    void Destroy();

    MsgBoxType GetType() const { return type_; }
    const std::string& GetText() const { return text_; }
    GameLayer* GetOwner() const { return owner_; }
    /// True when the box was opened with the dark backdrop.
    bool IsDarkLayer() const { return isDarkLayer_; }
    engine::MenuItem* GetOkButton() const { return okButton_.get(); }
    engine::MenuItem* GetYesButton() const { return yesButton_.get(); }
    engine::MenuItem* GetNoButton() const { return noButton_.get(); }
    engine::LabelTTF* GetMsgText() const { return msgText_.get(); }

    /// The boxes on stage now, in the order they opened (not retained).
    static const std::vector<MsgBox*>& GetOpenBoxes();

    // ---- layout and stage ----------------------------------------------------------------------
    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override;
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override;
    void onEnter() override;
    void onExit() override;

protected:
    MsgBox();  // out of line: the members' classes are only declared here

private:
    friend class LayoutScreen<MsgBox>;

    void onMenuItemOKClicked(engine::Ref* sender);
    void onMenuItemYesClicked(engine::Ref* sender);
    void onMenuItemNoClicked(engine::Ref* sender);
    /// Hands `button` to the owner (the click sounds first).
    void Answer(int button);
    /// Shows the text and the type's buttons on the layout's members (once they exist).
    void ApplyContent();

    MsgBoxType type_ = MSGBOX_OK;
    GameLayer* owner_ = nullptr;
    engine::RefPtr<engine::MenuItem> okButton_;
    engine::RefPtr<engine::MenuItem> yesButton_;
    engine::RefPtr<engine::MenuItem> noButton_;
    engine::RefPtr<engine::LabelTTF> msgText_;
    engine::LayerColor* darkLayer_ = nullptr;  // a child while present
    bool isDarkLayer_ = true;
    int tag_ = 0;

    std::string text_;
    bool pausedDirector_ = false;  // this box paused the director (it was running)
    bool destroyed_ = false;
};

/// Makes message boxes for the layout reader (registered as "MsgBox").
using MsgBoxLoader = LayoutScreenLoader<MsgBox>;
