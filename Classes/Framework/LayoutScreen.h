#pragma once

#include <cstring>
#include <initializer_list>

#include "Framework/LayoutHelper.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayerLoader.h"
#include "engine/layout/LayoutAnimationManager.h"
#include "engine/layout/LayoutSelectorResolver.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/scene/Scene.h"

/// The screen-from-layout pattern in one place. A screen class derives from `LayoutScreen` of
/// itself, names its loader with `LayoutScreenLoader`, and gets `create()`, `scene()`, the layout
/// read once, its animation manager and loader library, and a table-driven selector resolver
/// (docs/framework.md has the whole pattern):
///
///     class PauseLayer : public GameLayer, public LayoutScreen<PauseLayer>,
///                        public engine::LayoutSelectorResolver,
///                        public engine::LayoutMemberAssigner {
///     public:
///         static constexpr const char* kClassName = "PauseLayer";
///         static constexpr const char* kLayoutFile = "ccb/Scenes/Pause.ccbi";
///         void onEnter() override {
///             GameLayer::onEnter();
///             if (LoadLayout(this)) ShowTime();  // the first entry only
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

    /// Reads `Screen::kLayoutFile` into `screen`, once: with the screen's loader registered
    /// under `Screen::kClassName`, the screen as owner, its root at `zOrder` (the default keeps
    /// the default). The first call reads the layout (a file that cannot be read is logged and
    /// leaves the screen without it) and answers true; every later call (the screen entering the
    /// stage again) does nothing and answers false, so a screen's first-entry work goes under
    /// `if (LoadLayout(this))`.
    static bool LoadLayout(Screen* screen, int zOrder = LayoutHelper::kDefaultZOrder);
    /// A second layout for the screen, read with the first one's loader library (so the screen's
    /// own loader is there too) and the screen as owner, its root added at `zOrder`: the main
    /// menu's bottom menu, the play screen's head-up display. Null when the file was not read, or
    /// before the screen's own layout was read (logged).
    static engine::Node* AddLayout(Screen* screen, const char* file,
                                   int zOrder = LayoutHelper::kDefaultZOrder);

    /// True once `LoadLayout` has run.
    bool IsLayoutLoaded() const { return layoutLoaded_; }
    /// The root of the screen's layout; null before it was read or when it could not be.
    engine::Node* GetLayoutRoot() const { return layoutRoot_.get(); }
    /// The manager of the layout's timelines (retained with the screen), or null. A screen that
    /// wants to hear when a timeline completes becomes its delegate, and clears that when it goes.
    engine::LayoutAnimationManager* GetLayoutAnimationManager() const {
        return animationManager_.get();
    }
    /// The loaders the layout was read with (retained with the screen), or null.
    engine::NodeLoaderLibrary* GetLayoutLoaderLibrary() const { return loaderLibrary_.get(); }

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

private:
    bool layoutLoaded_ = false;
    engine::RefPtr<engine::Node> layoutRoot_;
    engine::RefPtr<engine::LayoutAnimationManager> animationManager_;
    engine::RefPtr<engine::NodeLoaderLibrary> loaderLibrary_;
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
bool LayoutScreen<Screen>::LoadLayout(Screen* screen, int zOrder) {
    LayoutScreen& self = *screen;
    if (self.layoutLoaded_) return false;
    self.layoutLoaded_ = true;
    LayoutHelper::LayoutRead read =
        LayoutHelper::ReadLayout(Screen::kLayoutFile, Screen::kClassName,
                                 LayoutScreenLoader<Screen>::loader(), screen, zOrder);
    self.layoutRoot_ = read.root;
    self.animationManager_ = read.animationManager;
    self.loaderLibrary_ = read.loaderLibrary;
    return true;
}

template <class Screen>
engine::Node* LayoutScreen<Screen>::AddLayout(Screen* screen, const char* file, int zOrder) {
    LayoutScreen& self = *screen;
    if (!self.loaderLibrary_) {
        engine::log("%s: %s is read after the screen's own layout", Screen::kClassName,
                    file != nullptr ? file : "a layout");
        return nullptr;
    }
    return LayoutHelper::AddLayout(file, self.loaderLibrary_.get(), screen, zOrder);
}
