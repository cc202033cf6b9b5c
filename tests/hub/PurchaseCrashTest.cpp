#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Scenes/Shop/ShopTableViewCell.h"
#include "Scenes/Shop/Wallet.h"
#include "engine/storage/UserDefault.h"
#include "hub/HubFixture.h"

namespace hub_test {
namespace {

// What a process killed at one moment of a purchase leaves on disk. Every write replaces its file
// atomically, so a kill leaves each file as its last finished write made it: a copy of both files
// taken at each step is what a restart after a kill at that step would read.
struct Snapshot {
    std::string step;
    std::string saveFile;
    std::string settings;
};

// The records a restarted game reads.
struct Records {
    long long gems = 0;
    long long coins = 0;
    int lives = 0;
    bool slotOpen = false;
    bool item1Open = false;
};

const char* StepName(Wallet::Step step) {
    switch (step) {
        case Wallet::Step::Paid:
            return "paid";
        case Wallet::Step::PaymentSaved:
            return "payment saved";
        case Wallet::Step::Delivered:
            return "delivered";
        case Wallet::Step::DeliverySaved:
            return "delivery saved";
    }
    return "?";
}

class PurchaseCrashTest : public HubTest {
protected:
    void TearDown() override {
        Wallet::SetStepObserver(nullptr);
        HubTest::TearDown();
    }

    void Take(const std::string& step) {
        snapshots_.push_back(
            {step, ReadFile(DataPath("gameData.dat")), ReadFile(DataPath("settings.json"))});
    }

    // Saves everything, then makes the purchase through the screens with `buy`, keeping the
    // files as they stand before it and at each of its steps.
    void Purchase(const std::function<void()>& buy) {
        ASSERT_TRUE(GameManager::Instance()->GetGameDataFile()->Save());
        LifeSystem::Instance()->SaveData();
        Take("before");
        Wallet::SetStepObserver([this](Wallet::Step step) { Take(StepName(step)); });
        buy();
        Wallet::SetStepObserver(nullptr);
        Take("next frame");
        // The screens go as the killed process's would: nothing more of theirs reaches the disk
        // copies, which are all that a restart reads.
        engine::Director::destroyInstance();
        drain();
    }

    // The game started again from `snapshot`'s files.
    Records RestartFrom(const Snapshot& snapshot) {
        ReleaseGame();
        engine::UserDefault::destroyInstance();
        WriteFile(DataPath("gameData.dat"), snapshot.saveFile);
        WriteFile(DataPath("settings.json"), snapshot.settings);
        GameManager* manager = GameManager::Instance();
        manager->Init();
        GameData* data = manager->GetGameDataFile()->GetGameData();
        Records records;
        records.gems = data->GetTopaz();
        records.coins = data->GetCoin();
        records.lives = LifeSystem::Instance()->GetLifeCnt();
        records.slotOpen = !data->GetInventoryLock(3);
        records.item1Open = PlayerDataManager::Instance()->GetItemForceUnlocked(1);
        return records;
    }

    // Every moment's restart holds either nothing of the purchase, the payment alone (lost), or
    // both; never the goods without the payment. Right after the purchase, both are on disk.
    void ExpectNothingFree(const std::function<bool(const Records&)>& paid,
                           const std::function<bool(const Records&)>& delivered) {
        ASSERT_GE(snapshots_.size(), 3u);
        for (const Snapshot& snapshot : snapshots_) {
            const Records r = RestartFrom(snapshot);
            EXPECT_TRUE(paid(r) || !delivered(r))
                << "killed at \"" << snapshot.step << "\": delivered without the payment";
        }
        const Records first = RestartFrom(snapshots_.front());
        EXPECT_FALSE(paid(first) || delivered(first));
        const Records last = RestartFrom(snapshots_.back());
        EXPECT_TRUE(paid(last) && delivered(last)) << "not on disk before the next frame";
    }

    void BuyInShop(int tab, int row) {
        StartMenu();
        menu_->PushShop(tab);
        frames(1);
        Press(ShopTableViewCell::BuyButtonName(row));
        Answer("yesButton");
    }

    std::vector<Snapshot> snapshots_;
};

TEST_F(PurchaseCrashTest, LivesAreNeverGivenWithoutTheirGems) {
    while (Lives() > 3)
        LifeSystem::Instance()->SubLifeCnt();
    Purchase([&] { BuyInShop(2, 0); });  // 5 lives for 5 gems
    ExpectNothingFree([](const Records& r) { return r.gems == 5; },
                      [](const Records& r) { return r.lives == 8; });
}

TEST_F(PurchaseCrashTest, CoinsAreNeverGivenWithoutTheirGems) {
    Purchase([&] { BuyInShop(1, 0); });  // 700 coins for 10 gems
    ExpectNothingFree([](const Records& r) { return r.gems == 0; },
                      [](const Records& r) { return r.coins == 1700; });
}

TEST_F(PurchaseCrashTest, TheFourthSlotIsNeverOpenedWithoutItsGems) {
    Data()->SetTopaz(30);
    Purchase([&] {
        StartMenu();
        Press("inventoryLocked");
        Answer("yesButton");
    });
    ExpectNothingFree([](const Records& r) { return r.gems == 0; },
                      [](const Records& r) { return r.slotOpen; });
}

TEST_F(PurchaseCrashTest, AnItemIsNeverForceUnlockedWithoutItsGems) {
    Data()->SetTopaz(20);
    Purchase([&] {
        StartMenu();
        Press("unlockItem");
        Answer("yesButton");
    });
    ExpectNothingFree([](const Records& r) { return r.gems == 0; },
                      [](const Records& r) { return r.item1Open; });
}

// When the gems cannot be written, the lives are not given: they would reach the disk without
// the payment.
TEST_F(PurchaseCrashTest, LivesAreNotGivenWhenTheSaveFileCannotBeWritten) {
    StartMenu();
    menu_->PushShop(2);
    frames(1);
    std::filesystem::remove(DataPath("gameData.dat"));
    std::filesystem::create_directories(DataPath("gameData.dat"));  // no file can replace it
    Press(ShopTableViewCell::BuyButtonName(0));
    Answer("yesButton");
    EXPECT_EQ(Data()->GetTopaz(), 10);
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(TopBox(), nullptr);  // no "购买成功"
}

}  // namespace
}  // namespace hub_test
