#pragma once

class GameLayer;

/// The screens the main menu and the equip screen open that other screen families build, one
/// function each. Each answers a new screen (autoreleased), which the caller adds as its child,
/// or null, with the log line "<Screen> is not built yet", while that screen is not in the game.
/// A screen family that arrives changes its one line in SubScreens.cpp to make its screen
/// (docs/framework.md, "The hub's seams").
class SubScreens {
public:
    /// `LeaderboardLayer`: the main menu's leaderboard, once the player has a nickname.
    static GameLayer* CreateLeaderboard();
    /// `MyInformationLayer`: bottom button 2.
    static GameLayer* CreateMyInformation();
    /// `OptionLayer`: bottom button 3.
    static GameLayer* CreateOption();
    /// `HelpLayer`: bottom button 4.
    static GameLayer* CreateHelp();
    /// `LoginLayer`: the nickname screen, over the main menu when the server knows no nickname.
    /// It finishes with `MainMenuLayer::LeaderboardFunc(itself)`.
    static GameLayer* CreateLogin();
    /// `QuestLayer`: the equip screen's quest button.
    static GameLayer* CreateQuest();
    /// `MessageBoxLayer`: the gift mailbox, the equip screen's gift button.
    static GameLayer* CreateGift();
    /// `TutorialLayer`: over the equip screen, from its tutorial button and on the first play. It
    /// closes with `EquipLayer::CloseTutorial(itself)`.
    static GameLayer* CreateTutorial();
    /// `LicenseAgreementLayer`: the terms of use, over the options screen.
    static GameLayer* CreateLicenseAgreement();

private:
    /// Null, with the log line "`screen` is not built yet".
    static GameLayer* NotBuiltYet(const char* screen);
};
