#pragma once

#include "Framework/UI/GameLayer.h"
#include "Framework/UI/Touch.h"
#include "engine/scene/Layer.h"

/// What every pop-up over a screen does, written once. `Base` is the layer class the pop-up is
/// (`engine::Layer`, or `GameLayer` for one that answers the back key and message boxes).
///
/// - While it is on the stage, the screens below it are locked: entering the stage takes the
///   visible scene's enabled buttons and touch layers with the `Touch` lock, all but the
///   pop-up's own, and leaving it gives exactly those back.
///   A pop-up that overrides `onEnter` calls `PopUp::onEnter()` first, then reads its layout;
///   one that overrides `onExit` calls `PopUp::onExit()` last.
/// - `ClosePopUp()` is what its closing button does: the parent screen's menu is enabled again
///   (`SetMenuEnabled(true)`, when the parent is a `GameLayer`) and the pop-up removes itself.
template <class Base = engine::Layer>
class PopUp : public Base, public Touch {
public:
    void onEnter() override {
        Base::onEnter();
        LockBelow(Touch::VisibleScene(), this);
    }
    void onExit() override {
        RestoreDisable();
        Base::onExit();
    }

protected:
    PopUp() = default;

    /// Closes the pop-up: its parent's menu enabled again, then the pop-up removed from its
    /// parent with clean-up (which gives the screens below their buttons back). The pop-up stays
    /// alive until the frame ends, so the caller may go on using it. Returns the parent when it
    /// is a `GameLayer`, else null.
    GameLayer* ClosePopUp() {
        auto* parent = dynamic_cast<GameLayer*>(this->getParent());
        this->retain();  // alive until the autorelease pool drains at the end of the frame
        this->autorelease();
        if (parent != nullptr) parent->SetMenuEnabled(true);
        this->removeFromParentAndCleanup(true);
        return parent;
    }
};
