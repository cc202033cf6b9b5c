#include "Framework/GameSingletons.h"

#include "Data/LifeSystem.h"
#include "Data/MyInformation.h"
#include "Data/PlayerDataManager.h"
#include "Data/QuestInformation.h"
#include "Data/QuestManager.h"
#include "Data/ThemeData.h"
#include "Framework/AssetManager.h"
#include "Framework/GameScreens.h"
#include "Framework/GameStates.h"
#include "Framework/ParticleManager.h"
#include "Framework/SoundManager.h"

void ReleaseGameSingletons() {
    // The services first: nothing below uses them while it goes.
    AssetManager::ReleaseInstance();
    SoundManager::ReleaseInstance();
    ParticleManager::ReleaseInstance();

    // The states. The loading and intro screens release theirs when they leave the stage; a
    // program that ends on one of those screens releases them here.
    TitleState::ReleaseInstance();
    MainMenuState::ReleaseInstance();
    PlayState::ReleaseInstance();
    PauseState::ReleaseInstance();
    ResumeState::ReleaseInstance();
    GameOverState::ReleaseInstance();
    RestartState::ReleaseInstance();
    ProducerLogoState::ReleaseInstance();
    LoadingState::ReleaseInstance();
    IntroState::ReleaseInstance();

    // The animals' states, before the records.
    GameScreens::Get()->ReleaseSingletons();

    MyInformation::ReleaseInstance();
    QuestInformation::ReleaseInstance();
    QuestManager::ReleaseInstance();
    PlayerDataManager::ReleaseInstance();
    ThemeData::ReleaseInstance();
    LifeSystem::ReleaseInstance();
}
