/*
 * Ties each screen the menus open to the concrete class that builds it, so that callers need only
 * `GameLayer` and not the headers included here. No screen is kept between calls: the caller has
 * to add the new one as a child before the autorelease pool drops it.
 */
#include "Scenes/MainMenu/SubScreens.h"

#include "Framework/UI/GameLayer.h"
#include "Scenes/Help/HelpLayer.h"
#include "Scenes/Leaderboard/LeaderboardLayer.h"
#include "Scenes/LicenseAgreement/LicenseAgreementLayer.h"
#include "Scenes/Login/LoginLayer.h"
#include "Scenes/MessageBox/MessageBoxLayer.h"
#include "Scenes/MyInformation/MyInformationLayer.h"
#include "Scenes/Option/OptionLayer.h"
#include "Scenes/Option/TutorialLayer.h"
#include "Scenes/Quest/QuestLayer.h"
#include "engine/base/Log.h"

// One line per screen: a screen that arrives returns its `create()` here (and includes its
// header above): `return LeaderboardLayer::create();`.
GameLayer* SubScreens::CreateLeaderboard() {
    return LeaderboardLayer::create();
}
GameLayer* SubScreens::CreateMyInformation() {
    return MyInformationLayer::create();
}
GameLayer* SubScreens::CreateOption() {
    return OptionLayer::create();
}
GameLayer* SubScreens::CreateHelp() {
    return HelpLayer::create();
}
GameLayer* SubScreens::CreateLogin() {
    return LoginLayer::create();
}
GameLayer* SubScreens::CreateQuest() {
    return QuestLayer::create();
}
// Creating the mailbox asks the server for nothing yet: its layout and its gift list are loaded in
// `MessageBoxLayer::onEnter`, once it comes on stage.
GameLayer* SubScreens::CreateGift() {
    return MessageBoxLayer::create();
}
GameLayer* SubScreens::CreateTutorial() {
    return TutorialLayer::create();
}
GameLayer* SubScreens::CreateLicenseAgreement() {
    return LicenseAgreementLayer::create();
}

GameLayer* SubScreens::NotBuiltYet(const char* screen) {
    engine::log("%s is not built yet", screen);
    return nullptr;
}
