#include "Scenes/MainMenu/SubScreens.h"

#include "Framework/UI/GameLayer.h"
#include "engine/base/Log.h"

// One line per screen: a screen that arrives returns its `create()` here (and includes its
// header above): `return LeaderboardLayer::create();`.
GameLayer* SubScreens::CreateLeaderboard() {
    return NotBuiltYet("LeaderboardLayer");
}
GameLayer* SubScreens::CreateMyInformation() {
    return NotBuiltYet("MyInformationLayer");
}
GameLayer* SubScreens::CreateOption() {
    return NotBuiltYet("OptionLayer");
}
GameLayer* SubScreens::CreateHelp() {
    return NotBuiltYet("HelpLayer");
}
GameLayer* SubScreens::CreateLogin() {
    return NotBuiltYet("LoginLayer");
}
GameLayer* SubScreens::CreateQuest() {
    return NotBuiltYet("QuestLayer");
}
GameLayer* SubScreens::CreateGift() {
    return NotBuiltYet("MessageBoxLayer");
}
GameLayer* SubScreens::CreateTutorial() {
    return NotBuiltYet("TutorialLayer");
}

GameLayer* SubScreens::NotBuiltYet(const char* screen) {
    engine::log("%s is not built yet", screen);
    return nullptr;
}
