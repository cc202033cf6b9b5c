/*
 * Looks up a screen's class name in a fixed table, creates that screen and adds it as a child of
 * the topmost game screen in the visible scene. An unknown name or a missing parent fails before
 * anything is loaded or created. The sprite sheets and the account are seen to before the screen
 * is created. Of the two scenario events, one ends in this same opening path and the other only
 * loads the account.
 */
#include "host/desktop/ScreenOpener.h"

#include "Framework/GameManager.h"
#include "Framework/UI/GameLayer.h"
#include "Framework/UI/Touch.h"
#include "Platform/GamePlatform.h"
#include "Platform/User.h"
#include "Scenes/Help/HelpLayer.h"
#include "Scenes/Leaderboard/LeaderboardLayer.h"
#include "Scenes/Login/LoginLayer.h"
#include "Scenes/MessageBox/MessageBoxLayer.h"
#include "Scenes/MyInformation/MyInformationLayer.h"
#include "Scenes/Option/OptionLayer.h"
#include "Scenes/Option/TutorialLayer.h"
#include "Scenes/Quest/QuestLayer.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace desktop {

namespace {

struct Opener {
    const char* name;
    GameLayer* (*create)();
};

template <class Screen>
GameLayer* Create() {
    return Screen::create();
}

// The lookup, the list of names and the error text all read this table, so a new entry here
// reaches all three. The list in the header's comment is kept by hand.
const Opener kOpeners[] = {
    {"HelpLayer", &Create<HelpLayer>},
    {"MyInformationLayer", &Create<MyInformationLayer>},
    {"OptionLayer", &Create<OptionLayer>},
    {"TutorialLayer", &Create<TutorialLayer>},
    {"QuestLayer", &Create<QuestLayer>},
    {"LeaderboardLayer", &Create<LeaderboardLayer>},
    {"MessageBoxLayer", &Create<MessageBoxLayer>},
    {"LoginLayer", &Create<LoginLayer>},
};

// The last game screen among the children of the scene the player sees (the incoming one while a
// fade runs): the one on top.
GameLayer* TopScreen() {
    engine::Scene* scene = Touch::VisibleScene();
    if (scene == nullptr) return nullptr;
    GameLayer* top = nullptr;
    // Only direct children of the scene count. An opened screen becomes a child of a game screen,
    // not of the scene, so a second open lands on the same parent, beside the first.
    for (engine::Node* child : scene->getChildren())
        if (auto* screen = dynamic_cast<GameLayer*>(child)) top = screen;
    return top;
}

// Set after the first load made by `open` and never cleared, so later opens in this process skip
// it.
bool gAssetsLoaded = false;

}  // namespace

std::vector<std::string> ScreenOpener::names() {
    std::vector<std::string> out;
    for (const Opener& opener : kOpeners)
        out.push_back(opener.name);
    return out;
}

bool ScreenOpener::open(const std::string& name, std::string* error) {
    const Opener* found = nullptr;
    for (const Opener& opener : kOpeners)
        if (name == opener.name) found = &opener;
    if (found == nullptr) {
        std::string known;
        for (const std::string& n : names())
            known += (known.empty() ? "" : ", ") + n;
        *error = "open knows no screen called '" + name + "' (" + known + ")";
        return false;
    }
    GameLayer* parent = TopScreen();
    if (parent == nullptr) {
        *error = "open: no game screen is running to open " + name + " on";
        return false;
    }
    GameManager* manager = GameManager::Instance();
    if (!gAssetsLoaded) {
        manager->Load();
        gAssetsLoaded = true;
    }
    GamePlatforms::User* user = manager->GetGamePlatform()->GetUser();
    // An account that already has a uuid is kept, whereas `accountEvent` calls `Get` each time.
    if (user->GetUuid().empty()) user->Get();
    engine::log("open: %s over %s", name.c_str(), parent->getName().c_str());
    parent->addChild(found->create());
    return true;
}

bool ScreenOpener::accountEvent(const Json::Value& /*event*/, std::string* /*error*/) {
    GamePlatforms::User* user = GameManager::Instance()->GetGamePlatform()->GetUser();
    user->Get();
    engine::log("account: the device's user record is loaded");
    return true;
}

bool ScreenOpener::openEvent(const Json::Value& event, std::string* error) {
    // A separate "name" member wins over the value of "open". With neither present, JsonCpp's
    // const access yields null, which ends in the error below.
    const Json::Value& name = event.isMember("name") ? event["name"] : event[kEvent];
    if (!name.isString()) {
        *error = "open wants a screen's class name: {\"open\": \"QuestLayer\"}";
        return false;
    }
    return open(name.asString(), error);
}

}  // namespace desktop
