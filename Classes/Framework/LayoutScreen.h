#pragma once

#include <cstring>
#include <initializer_list>

#include "Framework/LayoutHelper.h"
#include "engine/layout/LayerLoader.h"
#include "engine/layout/LayoutSelectorResolver.h"
#include "engine/scene/Scene.h"

/// The screen-from-layout pattern in one place. A screen class derives from `LayoutScreen` of
/// itself, names its loader with `LayoutScreenLoader`, and gets `create()`, `scene()`, the layout
/// load and a table-driven selector resolver:
///
///     class PauseLayer : public GameLayer, public LayoutScreen<PauseLayer>,
///                        public engine::LayoutSelectorResolver,
///                        public engine::LayoutMemberAssigner {
///     public:
///         static constexpr const char* kClassName = "PauseLayer";
///         static constexpr const char* kLayoutFile = "ccb/Scenes/Pause.ccbi";
///         void onEnter() override {
///             GameLayer::onEnter();
///             LoadLayout(this);
///         }
///         engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
///                                                        const char* name) override {
///             return ResolveSelector(this, target, name, {{"onResume", &PauseLayer::OnResume}});
///         }
///         bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
///                                     engine::Node* node) override {
///             ENGINE_BIND_MEMBER(this, "timeLabel", engine::LabelBMFont*, timeLabel_);
///             return false;
///         }
///     private:
///         friend class LayoutScreen<PauseLayer>;  // create() uses the constructor
///         PauseLayer() = default;
///         void OnResume(engine::Ref* sender);
///         engine::RefPtr<engine::LabelBMFont> timeLabel_;  // released with the screen
///     };
///     using PauseLayerLoader = LayoutScreenLoader<PauseLayer>;
///
/// The layout's own root is a plain class ("Layer"), not the screen's: the screen loads its layout
/// into itself, so a root of its own class would build another screen inside it.
template <class Screen>
class LayoutScreen {
public:
    /// A screen's button handler; `sender` is the pressed item.
    using Handler = void (Screen::*)(engine::Ref* sender);
    /// One named button selector of a screen.
    struct Selector {
        const char* name;
        Handler handler;
    };

    /// A new screen, initialised and autoreleased; null when its `init()` fails.
    static Screen* create() {
        auto* screen = new Screen;
        if (!screen->init()) {
            delete screen;
            return nullptr;
        }
        screen->autorelease();
        return screen;
    }

    /// A new scene holding one new screen (autoreleased).
    static engine::Scene* scene() {
        engine::Scene* scene = engine::Scene::create();
        if (Screen* screen = create()) scene->addChild(screen);
        return scene;
    }

    /// Reads `Screen::kLayoutFile` into `screen` with the screen's loader registered under
    /// `Screen::kClassName`, the screen as owner, at `zOrder` (the default keeps the default).
    /// Returns the layout's root, or null when the file was not read.
    static engine::Node* LoadLayout(Screen* screen, int zOrder = LayoutHelper::kDefaultZOrder);

    /// The handler in `selectors` named `selectorName`, bound to `screen`, when `target` is the
    /// screen; none otherwise.
    static engine::MenuCallback ResolveSelector(Screen* screen, engine::Ref* target,
                                                const char* selectorName,
                                                std::initializer_list<Selector> selectors) {
        if (target != static_cast<engine::Ref*>(screen) || selectorName == nullptr) return nullptr;
        for (const Selector& selector : selectors) {
            if (std::strcmp(selector.name, selectorName) != 0) continue;
            Handler handler = selector.handler;
            return [screen, handler](engine::Ref* sender) { (screen->*handler)(sender); };
        }
        return nullptr;
    }

protected:
    LayoutScreen() = default;
    ~LayoutScreen() = default;
};

/// The layout loader of a screen class: it makes the screen with its `create()`. Name it after the
/// screen with "Loader" added: `using PauseLayerLoader = LayoutScreenLoader<PauseLayer>;`.
template <class Screen, class BaseLoader = engine::LayerLoader>
class LayoutScreenLoader : public BaseLoader {
public:
    /// A new loader (autoreleased).
    static LayoutScreenLoader* loader() {
        auto* loader = new LayoutScreenLoader;
        loader->autorelease();
        return loader;
    }
    engine::Node* createNode() override { return Screen::create(); }

protected:
    LayoutScreenLoader() = default;
};

template <class Screen>
engine::Node* LayoutScreen<Screen>::LoadLayout(Screen* screen, int zOrder) {
    return LayoutHelper::CreateLayout(Screen::kLayoutFile, Screen::kClassName,
                                      LayoutScreenLoader<Screen>::loader(), screen, zOrder);
}
