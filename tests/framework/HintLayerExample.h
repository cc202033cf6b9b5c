#pragma once

#include "Framework/LayoutScreen.h"
#include "Framework/SoundManager.h"
#include "Framework/UI/PopUp.h"
#include "engine/layout/LayoutAnimationDelegate.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutMemberBinding.h"
#include "engine/scene/LabelTTF.h"

/// A hint over a screen: a text, a timeline that points at something, and a close button.
class HintLayer : public PopUp<GameLayer>,
                  public LayoutScreen<HintLayer>,
                  public engine::LayoutSelectorResolver,
                  public engine::LayoutMemberAssigner,
                  public engine::LayoutAnimationDelegate {
public:
    static constexpr const char* kClassName = "HintLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/Hint.ccbi";
    using LayoutScreen<HintLayer>::create;  // not the plain game layer's create()

    void onEnter() override {
        PopUp::onEnter();               // the screens below are locked first
        if (!LoadLayout(this)) return;  // the first entry reads the layout, later ones do not
        if (hintText_) hintText_->setString("把积木拖给同色的小动物");
        if (engine::LayoutAnimationManager* timelines = GetLayoutAnimationManager()) {
            timelines->setDelegate(this);
            timelines->runTimeline("point");
        }
    }
    void onExit() override {
        if (GetLayoutAnimationManager()) GetLayoutAnimationManager()->setDelegate(nullptr);
        PopUp::onExit();  // the screens below get their buttons back
    }
    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target, const char* name) override {
        return ResolveSelector(this, target, name, {{"onClose", &HintLayer::OnClose}});
    }
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override {
        ENGINE_BIND_MEMBER(this, "hintText", engine::LabelTTF*, hintText_);
        return false;
    }
    void completedAnimationSequenceNamed(const char* /*name*/) override { ++pointed_; }
    int GetPointed() const { return pointed_; }

private:
    friend class LayoutScreen<HintLayer>;  // create() uses the constructor
    HintLayer() = default;
    void OnClose(engine::Ref* /*sender*/) {
        SoundManager::PlayEffectClick();
        ClosePopUp();  // the parent's menu enabled again, the pop-up removed
    }

    engine::RefPtr<engine::LabelTTF> hintText_;  // retained while bound, released with the screen
    int pointed_ = 0;                            // times the "point" timeline ran to its end
};
using HintLayerLoader = LayoutScreenLoader<HintLayer>;
