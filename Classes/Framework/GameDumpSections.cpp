/*
 * Provides eight sections of the engine's state dump, each a function that builds a JSON value
 * from the live game records when called. Register ties the functions to their keys and Remove
 * takes the same keys out. Several sections go through GameManager::Instance(), which would create
 * a manager if none existed, so they must be registered only while one does. The manager's
 * destructor removes them before it resets the save file and inventory they read.
 */
#include "Framework/GameDumpSections.h"

#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Data/Inventory.h"
#include "Data/LifeSystem.h"
#include "Data/MyInformation.h"
#include "Data/PlayerDataManager.h"
#include "Data/QuestInformation.h"
#include "Data/QuestManager.h"
#include "Framework/GameManager.h"
#include "Framework/GameStates.h"
#include "engine/base/StateDump.h"
#include "engine/storage/UserDefault.h"

namespace {

// Remove walks this list while Register spells the keys out, so a new section has to be added in
// both places or it outlives the manager.
const char* const kSectionKeys[] = {"gameData", "settings", "player",    "lives",
                                    "quests",   "stats",    "inventory", "state"};

// Every section reads through the hub, which removes them before it goes.
Json::Value GameDataSection() {
    Json::Value value(Json::objectValue);
    GameManager::Instance()->GetGameDataFile()->GetGameData()->Serialize(value);
    return value;
}

Json::Value SettingsSection() {
    // Returned by value, so the dump gets its own copy of the settings.
    return engine::UserDefault::getInstance()->values();
}

Json::Value PlayerSection() {
    PlayerDataManager* player = PlayerDataManager::Instance();
    Json::Value value(Json::objectValue);
    value["level"] = player->GetPlayerLevel();
    value["exp"] = static_cast<int>(player->GetPlayerExp());
    value["levelUp"] = player->IsLevelUp();
    return value;
}

Json::Value LivesSection() {
    LifeSystem* lives = LifeSystem::Instance();
    Json::Value value(Json::objectValue);
    value["count"] = lives->GetLifeCnt();
    value["secondsToNext"] = static_cast<double>(lives->PeekSecondsToNextLife());
    return value;
}

Json::Value QuestsSection() {
    QuestManager* quests = QuestManager::Instance();
    const int level = quests->GetCurLevel();
    const int count = QuestInformation::Instance()->GetQuestMaxCount();
    Json::Value items(Json::arrayValue);
    // Quest indices run on across levels, counted from level 1: level 1 starts at 0 and level 2 at
    // kQuestsPerLevel. The bound on count cuts a last level short, and a level beyond the quests
    // gives an empty list.
    for (int i = (level - 1) * QuestData::kQuestsPerLevel;
         i < level * QuestData::kQuestsPerLevel && i < count; ++i) {
        // A level of 0 would start at a negative index; the test on i comes first so that
        // GetQuestLevel is not asked about one.
        if (i < 0 || quests->GetQuestLevel(i) != level) continue;
        Json::Value item(Json::objectValue);
        item["index"] = i;
        item["success"] = quests->IsSuccess(i);
        item["rewarded"] = quests->IsRewardCompleted(i);
        Json::Value counters(Json::arrayValue);
        for (int counter : quests->GetQuestCompleteCnt(i))
            counters.append(counter);
        item["counters"] = counters;
        item["cumulative"] = quests->GetCumulativeCnt(i);
        items.append(item);
    }
    Json::Value value(Json::objectValue);
    value["level"] = level;
    value["items"] = items;
    return value;
}

Json::Value StatsSection() {
    Json::Value value(Json::objectValue);
    MyInformation::Instance()->Serialize(value);
    return value;
}

Json::Value InventorySection() {
    Inventory* inventory = GameManager::Instance()->GetItemInventory();
    Json::Value slots(Json::arrayValue);
    // The array has kSlotCount entries in slot order, so an entry's position is its slot number.
    // GetItem has to return an object for each slot, as its code is read straight away.
    for (int slot = 0; slot < Inventory::kSlotCount; ++slot)
        slots.append(static_cast<int>(inventory->GetItem(slot)->GetCode()));
    Json::Value value(Json::objectValue);
    value["count"] = inventory->GetItemCount();
    value["slots"] = slots;
    return value;
}

Json::Value StateSection() {
    const char* name = GameStates::NameOf(GameManager::Instance()->GetGameState());
    // A state without a name becomes JSON null; Json::Value must not be built from a null
    // character pointer.
    return name ? Json::Value(name) : Json::Value(Json::nullValue);
}

}  // namespace

void GameDumpSections::Register() {
    engine::StateDump::setSection("gameData", GameDataSection);
    engine::StateDump::setSection("settings", SettingsSection);
    engine::StateDump::setSection("player", PlayerSection);
    engine::StateDump::setSection("lives", LivesSection);
    engine::StateDump::setSection("quests", QuestsSection);
    engine::StateDump::setSection("stats", StatsSection);
    engine::StateDump::setSection("inventory", InventorySection);
    engine::StateDump::setSection("state", StateSection);
}

void GameDumpSections::Remove() {
    for (const char* key : kSectionKeys)
        engine::StateDump::removeSection(key);
}
