#pragma once

#include "Framework/LayoutScreen.h"
#include "Framework/UI/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"

namespace engine {
class LabelTTF;
class MenuItem;
class Sprite;
}  // namespace engine

/// The help screen, the main menu's help sub-screen: four topics (tips, profile, blocks, score),
/// each a series of pages of a title, a text and a picture, read from the help page files in the
/// player's language (`Help`, "Data/Help/help_TTPP_<language>.txt", pictures
/// "Data/Help/help_TTPP.png"). It opens on tips, page 1.
///
/// Layout "ccb/Scenes/Help/Help.ccbi" (loader "HelpLayer"): "titleLabel" and "descriptionLabel"
/// (TTF labels), "menuItemTip", "menuItemProfile", "menuItemBlock", "menuItemScore" (the topic
/// buttons, topics 1 to 4), "menuItemPrev" and "menuItemNext" (menu items); selectors
/// "onMenuItemPrevClicked", "onMenuItemNextClicked", "onMenuItemTipClicked",
/// "onMenuItemProfileClicked", "onMenuItemBlockClicked", "onMenuItemScoreClicked". The page
/// picture is named "helpPicture". The shown topic's button is the disabled one (it draws lit).
///
/// Page 1 of a topic says how many pages it has (1 to 20; anything else counts as 1). On page 1
/// the previous button is hidden, on the last page (from page 2 on) the next button. A page whose
/// file is missing or does not parse shows the topic's name, no text and no picture, and hides
/// the next button: the player can only go back from there.
class HelpLayer : public GameLayer,
                  public LayoutScreen<HelpLayer>,
                  public engine::LayoutSelectorResolver,
                  public engine::LayoutMemberAssigner {
public:
    static constexpr const char* kClassName = "HelpLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/Help/Help.ccbi";
    /// The topics, in the order of their buttons.
    static constexpr int kTips = 1;
    static constexpr int kProfile = 2;
    static constexpr int kBlocks = 3;
    static constexpr int kScore = 4;
    static constexpr int kTopicCount = 4;
    /// Where the page picture stands: x as a share of the window's width, y in points.
    static constexpr float kPictureXShare = 0.51f;
    static constexpr float kPictureY = 590;
    /// The page picture's node name.
    static constexpr const char* kPictureName = "helpPicture";

    using LayoutScreen<HelpLayer>::create;
    ~HelpLayer() override;

    /// Shows the current page of the current topic (see the class comment).
    void ChangePage();
    /// The topic button of `topic` (1 to 4), or null.
    engine::MenuItem* GetMenuItemWithPage(int topic) const;
    /// The topic's name as its button shows it ("提示" for tips), or "" outside 1 to 4.
    static const char* GetTopicName(int topic);
    /// Unregisters as the main menu's sub-screen and removes the screen.
    void Close() override;

    int GetTopic() const { return topic_; }
    int GetPage() const { return page_; }
    /// The shown topic's page count, as page 1 gave it.
    int GetPageCount() const { return pageCount_; }
    /// The page picture, or null when the page has none.
    engine::Sprite* GetPicture() const { return picture_; }

    void onEnter() override;
    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override;
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override;

protected:
    HelpLayer();

private:
    friend class LayoutScreen<HelpLayer>;

    void onMenuItemPrevClicked(engine::Ref* sender);
    void onMenuItemNextClicked(engine::Ref* sender);
    void onMenuItemTipClicked(engine::Ref* sender);
    void onMenuItemProfileClicked(engine::Ref* sender);
    void onMenuItemBlockClicked(engine::Ref* sender);
    void onMenuItemScoreClicked(engine::Ref* sender);
    /// A topic button: page 1 of `topic`.
    void SelectTopic(int topic);
    /// The picture of the current page in place of the previous one; none when `shown` is
    /// false or the page has no picture file.
    void ShowPicture(bool shown);

    engine::RefPtr<engine::LabelTTF> titleLabel_;
    engine::RefPtr<engine::LabelTTF> descriptionLabel_;
    engine::RefPtr<engine::MenuItem> topicButtons_[kTopicCount];
    engine::RefPtr<engine::MenuItem> menuItemPrev_;
    engine::RefPtr<engine::MenuItem> menuItemNext_;
    engine::Sprite* picture_ = nullptr;          // a child, or null
    engine::MenuItem* selectedTopic_ = nullptr;  // one of topicButtons_, or null
    int topic_ = kTips;
    int page_ = 1;
    int pageCount_ = 1;
};

using HelpLayerLoader = LayoutScreenLoader<HelpLayer>;
