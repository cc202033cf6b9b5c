/*
 * Keeps the main menu's current sub-screen pointer in step with the screens that come and go,
 * looking the menu up through `GameManager` at each call, so that without a manager or a menu the
 * pointer work is skipped.
 */
#include "Scenes/MainMenu/MainMenuSubScreen.h"

#include "Framework/GameManager.h"
#include "Framework/UI/GameLayer.h"
#include "Scenes/MainMenu/MainMenuLayer.h"

namespace {

MainMenuLayer* LiveMainMenu() {
    return GameManager::HasInstance() ? GameManager::Instance()->GetMainMenuLayer() : nullptr;
}

}  // namespace

void MainMenuSubScreen::Enter(GameLayer* screen) {
    if (MainMenuLayer* menu = LiveMainMenu()) menu->SetCurrentMenu(screen);
}

void MainMenuSubScreen::Forget(GameLayer* screen) {
    MainMenuLayer* menu = LiveMainMenu();
    if (menu != nullptr && menu->GetCurrentMenu() == screen) menu->SetCurrentMenu(nullptr);
}

void MainMenuSubScreen::Close(GameLayer* screen) {
    if (screen == nullptr) return;
    Forget(screen);
    // Removal may drop the last other reference, so this one is taken first.
    screen->retain();  // released at the end of the frame
    screen->autorelease();
    screen->removeFromParentAndCleanup(true);
}
