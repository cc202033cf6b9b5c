/*
 * Pushes extreme values through the game's records: scores and experience, then quests, lives and
 * balances. playWithRecords loads the records through the game manager, runs these steps on the
 * shared singletons, saves the result and releases the manager. Return values are mostly dropped,
 * as the calls are made to exercise the code and not to check its answers.
 */
#include "fuzz/GamePlay.h"

#include <climits>
#include <vector>

#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Data/LifeSystem.h"
#include "Data/MyInformation.h"
#include "Data/PlayerDataManager.h"
#include "Data/QuestManager.h"
#include "Data/ThemeData.h"
#include "Framework/GameManager.h"
#include "engine/base/Clock.h"
#include "engine/base/StateDump.h"

namespace fuzz {

namespace {

// More than the shipped list's 75 quests: indices past the list must be harmless too.
constexpr int kQuestIndices = 80;

void scoreGames(GameData* save) {
    PlayerDataManager* player = PlayerDataManager::Instance();
    MyInformation* stats = MyInformation::Instance();
    const long long scores[] = {0, 400001, LLONG_MAX};
    for (long long score : scores) {
        long long total = player->ResultScore(score, 4);
        PlayInformation play;
        play.comboCount = INT_MAX;
        play.satisfiedCount = LLONG_MAX;
        play.gameHighScore = total;
        for (int what = 0; what <= 30; ++what)
            stats->SetInformation(what, play);
        stats->AddAllGainCoin(LLONG_MAX);
        player->GetPlayerGuageExp();
    }
    player->AddPlayerExp(INT_MAX);
    player->AddPlayerExp(INT_MIN);
    player->SetPlayerLevelUp();
    // Runs kItemCount + 1 times, so the last round asks for a price and an unlock after as many
    // attempts as there are items.
    for (int i = 0; i <= PlayerData::kItemCount; ++i) {
        player->GetForceUnlockPrice();
        player->ForceUnlockItem();
    }
    save->GetHighScore();
}

void runQuests() {
    QuestManager* quests = QuestManager::Instance();
    // Every save flushes the whole store: the current level's quests, the first of the next and
    // indices outside the list are what differs from input to input.
    const long long first = (static_cast<long long>(quests->GetCurLevel()) - 1) * 15;
    std::vector<int> indices = {-1, kQuestIndices - 1};
    for (long long i = first; i <= first + 15 && i < kQuestIndices; ++i)
        indices.push_back(static_cast<int>(i));
    std::vector<int> values;
    for (int i : indices) {
        // Refilled for each quest, so no change to the vector can carry over from one check to the
        // next.
        values = {INT_MAX, 1, INT_MIN};
        quests->CheckQuest(THEME0, i, values);
        quests->PassQuestWithCoins(i);
        quests->ClaimReward(i);
    }
    quests->IsUpdateLevel();
    quests->ClearQuestData();
    quests->SaveData();
}

void moveLives() {
    LifeSystem* lives = LifeSystem::Instance();
    lives->GetLifeTime();
    lives->PeekSecondsToNextLife();
    for (int i = 0; i < 6; ++i)
        lives->SubLifeCnt();
    // Moves the virtual clock, so the next GetLifeTime sees time gone by without any real waiting.
    engine::Clock::advance(3600);
    lives->GetLifeTime();
    lives->AddLifeCnt(INT_MAX);
    lives->AddLifeCnt(INT_MIN);
    lives->SetLifeCnt(3);
    lives->GetLifeTime();
}

void moveBalances(GameData* save) {
    // The limits of both int and long long, in both signs; each is added and then subtracted
    // before the next.
    const long long amounts[] = {INT_MAX, LLONG_MAX, INT_MIN, LLONG_MIN};
    for (long long amount : amounts) {
        save->AddCoin(amount);
        save->SubCoin(amount);
        save->AddTopaz(amount);
        save->SubTopaz(amount);
    }
}

}  // namespace

void playWithRecords() {
    GameManager* manager = GameManager::Instance();
    manager->Init();
    GameData* save = manager->GetSaveData();
    ThemeData::Instance()->IsThemeLock(THEME1);
    // Collected on the loaded records and again after the extremes, so the dump code meets both
    // states.
    engine::StateDump::collect();
    scoreGames(save);
    runQuests();
    moveLives();
    moveBalances(save);
    engine::StateDump::collect();
    manager->GetGameDataFile()->Save();
    MyInformation::Instance()->SaveData();
    LifeSystem::Instance()->SaveData();
    // Comes last, because the save data and the data file are reached through the manager.
    GameManager::ReleaseInstance();
}

}  // namespace fuzz
