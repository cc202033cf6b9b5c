#pragma once

#include "engine/scene/Layer.h"

class MsgBox;

/// The base of the game's full-screen layers and pop-ups. The back key opens the exit
/// confirmation on whichever such screen is on top; the screen then answers it in
/// `OnMsgBoxCallback`.
///
/// A screen that opens message boxes of its own overrides `OnMsgBoxCallback`, destroys its own
/// boxes there and hands every box for which `IsExitMsgBox` is true to
/// `GameLayer::OnMsgBoxCallback`, so that the exit confirmation is the same on every screen.
class GameLayer : public engine::Layer {
public:
    /// The tag of the exit confirmation box. Screens tag their own boxes with the index of the
    /// message text they show (0 and up), so a negative tag cannot collide with them.
    static constexpr int kExitMsgBoxTag = -17;
    /// The tag of the box that tells the player their saved data cannot be read (the game
    /// manager opens it on the running scene's game layer); OK closes it.
    static constexpr int kStorageWarningMsgBoxTag = -18;

    /// A plain game layer (autoreleased): the exit confirmation and nothing else. The first scene
    /// holds one until the logo screen is in the game.
    static GameLayer* create();

    /// The layer's own set-up, then the back key is switched on.
    bool init() override;
    /// Opens the exit confirmation, unless one is open already.
    void keyBackClicked() override;

    /// The screen removes itself (pop-ups); nothing here.
    virtual void Close() {}
    /// The screen enables or disables its own buttons; nothing here.
    virtual void SetMenuEnabled(bool /*enabled*/) {}
    /// A box owned by this screen was answered with `button` (0 OK, 1 Yes, 2 No). Overrides
    /// destroy the box first, then act on its tag and the button. Here: the exit confirmation;
    /// Yes saves the save file and the quests and ends the game.
    virtual void OnMsgBoxCallback(MsgBox* box, int button);

    /// True when `box` is an exit confirmation.
    static bool IsExitMsgBox(const MsgBox* box);

protected:
    GameLayer() = default;
};
