#pragma once

#include <string>

#include "Data/MyInformation.h"
#include "Framework/SoundManager.h"
#include "Scenes/Help/HelpLayer.h"
#include "Scenes/MyInformation/GalleryDisplayLayer.h"
#include "Scenes/MyInformation/GalleryLayer.h"
#include "Scenes/MyInformation/MyInformationLayer.h"
#include "Scenes/Notice/AboutLayer.h"
#include "Scenes/Option/OptionLayer.h"
#include "Scenes/Option/TutorialLayer.h"
#include "hub/HubFixture.h"

namespace menus_test {

/// The main menu of a fresh player (hub_test::HubTest) with the menus' screens reached the way
/// the player reaches them: by their buttons, pressed by node name.
class MenusTest : public hub_test::HubTest {
protected:
    /// The first live screen of class `Screen` under the running scene, or null.
    template <class Screen>
    Screen* Live() {
        return FindScreen<Screen>(Director()->getRunningScene());
    }
    /// The main menu's sub-screen of bottom button `button`, after its first frame.
    template <class Screen>
    Screen* Open(const char* button) {
        Press(button);
        frames(1);
        return Live<Screen>();
    }

private:
    template <class Screen>
    static Screen* FindScreen(engine::Node* node) {
        if (node == nullptr) return nullptr;
        if (auto* screen = dynamic_cast<Screen*>(node)) return screen;
        for (engine::Node* child : node->getChildren())
            if (Screen* found = FindScreen<Screen>(child)) return found;
        return nullptr;
    }
};

}  // namespace menus_test
