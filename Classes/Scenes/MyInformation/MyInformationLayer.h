#pragma once

#include "Framework/LayoutScreen.h"
#include "Framework/UI/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"
#include "engine/ui/ScrollView.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

class GalleryLayer;

/// The player information screen, the main menu's sub-screen of bottom button 2, with two tabs:
/// the player's nickname ("玩家" without one) and lifetime statistics in a scrolling list, and the
/// gallery of the four animals (`GalleryLayer`, made the first time its tab is pressed and kept).
///
/// Layout "ccb/Scenes/MyInformation.ccbi" (loader "MyInformationLayer"):
/// "MyInformationScrollView" (a scroll view), "MyInformationBg" and "galleryBg" (sprites) and the
/// 29 TTF labels of `kLabelNames`, each showing the statistic of its name; selector
/// "onMenuItemClicked" for the two tabs, "tabInfo" (tag 0) and "tabGallery" (tag 1).
class MyInformationLayer : public GameLayer,
                           public LayoutScreen<MyInformationLayer>,
                           public engine::LayoutSelectorResolver,
                           public engine::LayoutMemberAssigner,
                           public engine::ScrollViewDelegate {
public:
    static constexpr const char* kClassName = "MyInformationLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/MyInformation.ccbi";
    /// The tabs' tags.
    static constexpr int kInfoTab = 0;
    static constexpr int kGalleryTab = 1;
    /// What "UserId" shows for a player without a nickname.
    static constexpr const char* kNoNickname = "玩家";
    /// The statistics' labels, in the order of the list.
    static constexpr int kLabelCount = 29;
    static const char* const kLabelNames[kLabelCount];

    using LayoutScreen<MyInformationLayer>::create;
    ~MyInformationLayer() override;

    /// The list scrolled to its top and every label filled from the statistics.
    void ReadMyInfo();
    /// A total play time of `seconds` as hours, minutes and seconds (59 s is 0, 0, 59).
    static void SplitPlayTime(int seconds, int* hours, int* minutes, int* rest);
    /// Unregisters as the main menu's sub-screen and removes the screen.
    void Close() override;
    /// Stops being the scroll view's delegate.
    void Remove();

    /// The label named `name` (one of `kLabelNames`), or null.
    engine::LabelTTF* GetLabel(const char* name) const;
    engine::ScrollView* GetScrollView() const { return scrollView_.get(); }
    /// The gallery, or null before its tab was first pressed.
    GalleryLayer* GetGallery() const { return gallery_; }

    void onEnter() override;
    void onExit() override;
    // The list's scrolling needs no answer.
    void scrollViewDidScroll(engine::ScrollView* /*view*/) override {}
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}
    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override;
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override;

protected:
    MyInformationLayer();

private:
    friend class LayoutScreen<MyInformationLayer>;

    void onMenuItemClicked(engine::Ref* sender);
    void ShowInformation();
    void ShowGallery();
    void SetLabel(int index, const std::string& text);

    engine::RefPtr<engine::ScrollView> scrollView_;
    engine::RefPtr<engine::Sprite> myInformationBg_;
    engine::RefPtr<engine::Sprite> galleryBg_;
    engine::RefPtr<engine::LabelTTF> labels_[kLabelCount];
    GalleryLayer* gallery_ = nullptr;  // a child once made
};

using MyInformationLayerLoader = LayoutScreenLoader<MyInformationLayer>;
