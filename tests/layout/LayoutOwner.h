/*
 * Provides the layout owner shared by the reader and timeline tests. The reader offers it named
 * members and asks it for handlers while a layout is read; the handlers it returns append to
 * public vectors when they fire later. Completed timelines are recorded the same way and can also
 * trigger a hook, so a test acts first and then compares the vectors with what it expects.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/layout/LayoutAnimationDelegate.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutMemberBinding.h"
#include "engine/layout/LayoutSelectorResolver.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableView.h"

namespace testing_support {

/// A screen-like owner of a layout: it binds members of every engine class by name, resolves
/// selectors and callback keys into handlers that record their calls, and hears completed
/// timelines.
class LayoutOwner : public engine::Layer,
                    public engine::LayoutMemberAssigner,
                    public engine::LayoutSelectorResolver,
                    public engine::LayoutAnimationDelegate {
public:
    static LayoutOwner* create() {
        auto* o = new LayoutOwner;
        o->init();
        o->autorelease();
        return o;
    }

    // Each binding pairs a layout name with the class the node must have. A name that matches none
    // of them falls through to false, which the reader reports as a member that was not bound.
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override {
        ENGINE_BIND_MEMBER(this, "sun", engine::Sprite*, sun);
        ENGINE_BIND_MEMBER(this, "title", engine::LabelTTF*, title);
        ENGINE_BIND_MEMBER(this, "timeLabel", engine::LabelBMFont*, timeLabel);
        ENGINE_BIND_MEMBER(this, "menu", engine::Menu*, menu);
        ENGINE_BIND_MEMBER(this, "okButton", engine::MenuItem*, okButton);
        ENGINE_BIND_MEMBER(this, "panel", engine::Scale9Sprite*, panel);
        ENGINE_BIND_MEMBER(this, "list", engine::ScrollView*, list);
        ENGINE_BIND_MEMBER(this, "table", engine::TableView*, table);
        ENGINE_BIND_MEMBER(this, "nameBox", engine::EditBox*, nameBox);
        ENGINE_BIND_MEMBER(this, "sparks", engine::ParticleSystem*, sparks);
        ENGINE_BIND_MEMBER(this, "gauge", engine::ProgressTimer*, gauge);
        ENGINE_BIND_MEMBER(this, "shade", engine::LayerColor*, shade);
        ENGINE_BIND_MEMBER(this, "layer", engine::Layer*, layer);
        return false;
    }

    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override {
        // An empty callback means the selector is not handled. Only names beginning with "on" or
        // "cake_" are taken, since rfind with position 0 can match only at the start.
        if (target != this) return {};
        const std::string name = selectorName;
        if (name.rfind("on", 0) != 0 && name.rfind("cake_", 0) != 0) return {};
        // The name is copied into the handler, so later calls do not depend on selectorName. The
        // owner is captured as a plain pointer and must outlive the nodes that may still call it.
        return [this, name](engine::Ref* sender) {
            calls.push_back(name);
            senders.push_back(sender);
        };
    }

    engine::ControlCallback onResolveControlSelector(engine::Ref* target,
                                                     const char* selectorName) override {
        if (target != this || std::string(selectorName) != "onNameEvent") return {};
        return [this](engine::Ref*, int event) { controlEvents.push_back(event); };
    }

    // The name is recorded before the hook runs, so a hook that starts another timeline already
    // finds this completion in the list. The hook is optional.
    void completedAnimationSequenceNamed(const char* name) override {
        completed.push_back(name);
        if (onCompleted) onCompleted(name);
    }

    engine::RefPtr<engine::Sprite> sun;
    engine::RefPtr<engine::LabelTTF> title;
    engine::RefPtr<engine::LabelBMFont> timeLabel;
    engine::RefPtr<engine::Menu> menu;
    engine::RefPtr<engine::MenuItem> okButton;
    engine::RefPtr<engine::Scale9Sprite> panel;
    engine::RefPtr<engine::ScrollView> list;
    engine::RefPtr<engine::TableView> table;
    engine::RefPtr<engine::EditBox> nameBox;
    engine::RefPtr<engine::ParticleSystem> sparks;
    engine::RefPtr<engine::ProgressTimer> gauge;
    engine::RefPtr<engine::LayerColor> shade;
    engine::RefPtr<engine::Layer> layer;

    std::vector<std::string> calls;  // selector and callback-key names, in call order
    // Runs parallel to calls: senders[i] is the sender of calls[i]. The pointers are not retained,
    // so compare them only while the nodes are alive.
    std::vector<engine::Ref*> senders;
    std::vector<int> controlEvents;
    std::vector<std::string> completed;
    std::function<void(const std::string&)> onCompleted;

protected:
    LayoutOwner() = default;
};

}  // namespace testing_support
