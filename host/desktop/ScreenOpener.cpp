#include "host/desktop/ScreenOpener.h"

#include "Framework/UI/GameLayer.h"
#include "Scenes/Help/HelpLayer.h"
#include "Scenes/MyInformation/MyInformationLayer.h"
#include "Scenes/Option/OptionLayer.h"
#include "Scenes/Option/TutorialLayer.h"
#include "engine/base/TypeName.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "host/desktop/HostEvents.h"

namespace desktop {

namespace {

constexpr const char* kEvent = "open";

struct Opener {
    const char* screen;
    engine::Node* (*create)();
};

// The screens a scenario may open, by class name, sorted.
const Opener kOpeners[] = {
    {"HelpLayer", [] { return static_cast<engine::Node*>(HelpLayer::create()); }},
    {"MyInformationLayer", [] { return static_cast<engine::Node*>(MyInformationLayer::create()); }},
    {"OptionLayer", [] { return static_cast<engine::Node*>(OptionLayer::create()); }},
    {"TutorialLayer", [] { return static_cast<engine::Node*>(TutorialLayer::create()); }},
};

/// The last game screen in drawing order under `node` (the one on top), or null.
engine::Node* TopScreen(engine::Node* node, const std::string& className) {
    engine::Node* found = nullptr;
    for (engine::Node* child : node->getChildren()) {
        const bool screen = dynamic_cast<GameLayer*>(child) != nullptr;
        if (screen && (className.empty() || engine::typeNameOf(*child) == className)) found = child;
        if (engine::Node* deeper = TopScreen(child, className)) found = deeper;
    }
    return found;
}

bool openEvent(const Json::Value& event, std::string* error) {
    const Json::Value& screen = event.isMember("screen") ? event["screen"] : event[kEvent];
    const Json::Value& parent = event.get("parent", "");
    if (!screen.isString() || !parent.isString()) {
        *error = "open wants a screen's class name: {\"open\": \"HelpLayer\"}";
        return false;
    }
    return ScreenOpener::open(screen.asString(), parent.asString(), error);
}

}  // namespace

void ScreenOpener::registerEvents() {
    HostEvents::registerHandler(kEvent, openEvent);
}

std::vector<std::string> ScreenOpener::screens() {
    std::vector<std::string> names;
    for (const Opener& opener : kOpeners)
        names.push_back(opener.screen);
    return names;
}

bool ScreenOpener::open(const std::string& screen, const std::string& parent, std::string* error) {
    const Opener* opener = nullptr;
    for (const Opener& candidate : kOpeners)
        if (screen == candidate.screen) opener = &candidate;
    if (opener == nullptr) {
        *error = "open: no screen called '" + screen + "' (one of";
        for (const std::string& name : screens())
            *error += " " + name;
        *error += ")";
        return false;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        *error = "open: no scene is running";
        return false;
    }
    engine::Node* host = TopScreen(scene, parent);
    if (host == nullptr && !parent.empty()) {
        *error = "open: no " + parent + " is on the screen";
        return false;
    }
    host = host != nullptr ? host : scene;
    host->addChild(opener->create());
    return true;
}

}  // namespace desktop
