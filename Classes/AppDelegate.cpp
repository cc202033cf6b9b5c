#include "AppDelegate.h"

#include "Data/GameDataFile.h"
#include "Data/LifeSystem.h"
#include "Data/MyInformation.h"
#include "Data/QuestManager.h"
#include "Framework/GameManager.h"
#include "Framework/GameStates.h"
#include "Framework/SoundManager.h"
#include "Framework/UI/MsgBox.h"
#include "Platform/NativeEntryPoints.h"
#include "Scenes/Intro/ProducerLogoLayer.h"
#include "Scenes/Play/PlayLayer.h"
#include "Scenes/ScreenTable.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/Scene.h"

namespace {

// The effect a game loops in place of the music while music is off and sound is on.
constexpr const char* kAmbienceEffect = "Play_ambience.mp3";

}  // namespace

AppDelegate::AppDelegate() {
    // The framework shows a state's screen through the screens' table.
    ScreenTable::Register();
}

AppDelegate::~AppDelegate() {
    GameManager::ReleaseInstance();
    ScreenTable::Unregister();
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getOpenGLView();
    if (view == nullptr) {
        // The host attaches its surface before it runs the application.
        engine::log("AppDelegate: the host attached no view; nothing can be shown");
        return false;
    }
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::ExactFit);
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);
    // The logo screen makes the game manager at once, whose records read the settings store: it
    // must be the host's, whichever of this and the host's start call comes first.
    NativeEntryPoints::UseHostDataDirectory();
    director->runWithScene(ProducerLogoLayer::scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->pause();
    SoundManager* sound = SoundManager::Instance();
    if (sound->GetMusicEnabled())
        sound->PauseBackgroundMusic();
    else if (sound->GetSoundEnabled())
        sound->StopAllEffects();

    GameManager* manager = GameManager::Instance();
    // The time away counts for no clock of a game (its buffs, combo and bombs included).
    if (PlayLayer* play = manager->GetPlayLayer()) play->GoToBackground();

    manager->GetGameDataFile()->Save();
    QuestManager::Instance()->SaveData();
    MyInformation::Instance()->SaveData();
    LifeSystem::Instance()->SaveData();
}

void AppDelegate::applicationWillEnterForeground() {
    GameManager* manager = GameManager::Instance();
    GameState* state = manager->GetGameState();
    // The pause and result pop-ups resume the game themselves when they close.
    if (state != PauseState::Instance() && state != GameOverState::Instance()) {
        // So does an open message box: the game stays still behind it until it is answered.
        if (MsgBox::GetOpenBoxes().empty()) engine::Director::getInstance()->resume();
        SoundManager* sound = SoundManager::Instance();
        if (sound->GetMusicEnabled())
            sound->ResumeBackgroundMusic();
        else if (sound->GetSoundEnabled())
            sound->PlayEffect(kAmbienceEffect, true);
    }
    if (PlayLayer* play = manager->GetPlayLayer()) play->ComeToForeground();
}
