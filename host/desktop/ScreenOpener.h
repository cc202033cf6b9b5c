#pragma once

#include <json/value.h>

#include <string>
#include <vector>

namespace desktop {

/// Opens one of the game's sub-screens directly over whatever the player sees, for scenarios and
/// tests that show a screen without walking the menus to it: the scenario step
/// `{"host": {"open": "QuestLayer"}}`. The screen becomes a child of the topmost game screen of
/// the running scene (the plain game layer of an empty first scene, the main menu, ...), as the
/// screen that normally opens it would add it. The shared sprite sheets are loaded first (as
/// `--state` does), and the device's user record is loaded when the account has no uuid yet (as
/// the title screen does), so the online screens ask the server for that account. Engine thread
/// only.
class ScreenOpener {
public:
    /// The scenario event's name.
    static constexpr const char* kEvent = "open";

    /// The names `open` knows: "HelpLayer", "MyInformationLayer", "OptionLayer", "TutorialLayer",
    /// "QuestLayer", "LeaderboardLayer", "MessageBoxLayer", "LoginLayer".
    static std::vector<std::string> names();
    /// Opens the screen of class `name`. False with `*error` set for an unknown name or when no
    /// game screen is running to open it on.
    static bool open(const std::string& name, std::string* error);
    /// The scenario event: `{"open": NAME}`.
    static bool openEvent(const Json::Value& event, std::string* error);

    /// The scenario event's name that loads the device's account.
    static constexpr const char* kAccountEvent = "account";
    /// The scenario event `{"account": true}`: the device's user record becomes the platform's
    /// account (`User::Get`), as the title screen's sync begins, for runs that start past the
    /// title screen (`--state MainMenuState`) and ask the server for that account.
    static bool accountEvent(const Json::Value& event, std::string* error);
};

}  // namespace desktop
