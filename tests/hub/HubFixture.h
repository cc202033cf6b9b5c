#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Data/Inventory.h"
#include "Data/LifeSystem.h"
#include "Data/PlayerDataManager.h"
#include "Framework/AssetManager.h"
#include "Framework/GameManager.h"
#include "Framework/GameStates.h"
#include "Framework/UI/MsgBox.h"
#include "Scenes/Equip/EquipLayer.h"
#include "Scenes/LifeSystem/LifeSystemLayer.h"
#include "Scenes/MainMenu/MainMenuLayer.h"
#include "Scenes/Shop/ShopLayer.h"
#include "Scenes/Shop/ShopListLayer.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/StateDump.h"
#include "engine/host/HostBridge.h"
#include "engine/host/NativeHostTable.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "framework/FrameworkFixture.h"

namespace hub_test {

/// The main menu of a fresh player on the running scene (the hub and its records in a fresh data
/// directory, the shared sprite sheets of the build's asset pack, silent audio), with a host that
/// answers the network question (`online_`), records the busy indicator and the share link, and
/// knows no server unless a test gives one. Buttons are pressed by node name, as `tapNode` does.
class HubTest : public framework_test::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        host_.setBool("IsNetworkConnection", [this] { return online_; });
        host_.setVoidBool("ShowProgressBar", [this](bool on) { busy_ = on; });
        host_.setVoidStringString("KakaoLinkHadler",
                                  [this](const std::string& url, const std::string& text) {
                                      shares_.push_back(url + " " + text);
                                  });
        engine::HostBridge::setBackend(&host_);
        GameManager::Instance();
        AssetManager::Instance()->LoadImages();
    }

    void TearDown() override {
        menu_ = nullptr;
        FrameworkTest::TearDown();
        engine::HostBridge::setBackend(nullptr);
    }

    /// The main menu as `MainMenuState` shows it, after its first frame; `firstInstall` false
    /// leaves the first-start tutorial behind.
    MainMenuLayer* StartMenu(bool firstInstall = false) {
        Data()->SetFirstInstall(firstInstall);
        GameManager::Instance()->SetState(MainMenuState::Instance());
        menu_ = MainMenuLayer::create();
        RunScene(menu_);
        frames(1);
        return menu_;
    }

    GameData* Data() { return GameManager::Instance()->GetGameDataFile()->GetGameData(); }
    Inventory* Slots() { return GameManager::Instance()->GetItemInventory(); }
    EquipLayer* Equip() { return GameManager::Instance()->GetEquipLayer(); }
    LifeSystemLayer* LifeBar() { return GameManager::Instance()->GetLifeSystemLayer(); }
    ShopLayer* Shop() { return GameManager::Instance()->GetShopLayer(); }
    ShopListLayer* ShopList() { return GameManager::Instance()->GetShopListLayer(); }
    int Lives() { return LifeSystem::Instance()->GetLifeCnt(); }

    /// The first visible node named `name` in the running scene, or null.
    engine::Node* Find(const std::string& name) {
        engine::Node* found = nullptr;
        Visit(Director()->getRunningScene(), [&](engine::Node* node) {
            if (found == nullptr && node->getName() == name) found = node;
        });
        return found;
    }
    /// True when the button named `name` is shown and can be pressed.
    bool Pressable(const std::string& name) {
        auto* item = dynamic_cast<engine::MenuItem*>(Find(name));
        if (item == nullptr || !item->isEnabled()) return false;
        auto* menu = dynamic_cast<engine::Menu*>(item->getParent());
        return menu == nullptr || menu->isEnabled();
    }
    /// Taps the button named `name` (it must be on screen).
    void Press(const std::string& name) {
        engine::Node* node = Find(name);
        ASSERT_NE(node, nullptr) << "no visible node named " << name;
        TapNode(node);
    }
    /// The text of the label named `name`, or "(none)".
    std::string Label(const std::string& name) {
        engine::Node* node = FindAny(name);
        if (auto* ttf = dynamic_cast<engine::LabelTTF*>(node)) return ttf->getString();
        if (auto* bitmap = dynamic_cast<engine::LabelBMFont*>(node)) return bitmap->getString();
        return "(none)";
    }

    /// The newest open message box, or null.
    MsgBox* TopBox() {
        const std::vector<MsgBox*>& boxes = MsgBox::GetOpenBoxes();
        return boxes.empty() ? nullptr : boxes.back();
    }
    /// Answers the newest box with its button ("okButton", "yesButton", "noButton").
    void Answer(const char* button) {
        MsgBox* box = TopBox();
        ASSERT_NE(box, nullptr) << "no message box is open";
        engine::Node* node = box->findNodeByName(button);
        ASSERT_NE(node, nullptr) << "the box has no " << button;
        TapNode(node);
    }

    /// The value at a dotted path of the state dump.
    Json::Value Dump(const std::string& path) {
        return engine::StateDump::lookup(engine::StateDump::collect(), path);
    }
    /// The `ui` entry of the first screen of class `className`, or null.
    Json::Value UiScreen(const std::string& className) {
        for (const Json::Value& screen : Dump("ui.screens"))
            if (screen["class"].asString() == className) return screen;
        return Json::Value();
    }
    /// True when some engine log line since the test began contains `text`.
    bool Logged(const std::string& text) { return log_.contains(text); }

    /// Raises the player to `level` (one level-up at a time, as games do).
    static void RaiseLevel(int level) {
        PlayerDataManager* player = PlayerDataManager::Instance();
        while (player->GetPlayerLevel() < level)
            player->SetPlayerLevelUp();
    }

    engine::LogCapture log_;
    engine::NativeHostTable host_;
    bool online_ = false;
    bool busy_ = false;
    std::vector<std::string> shares_;
    MainMenuLayer* menu_ = nullptr;

private:
    template <class F>
    static void Visit(engine::Node* node, F&& f) {
        if (node == nullptr || !node->isVisible()) return;
        f(node);
        for (engine::Node* child : node->getChildren())
            Visit(child, f);
    }
    // Hidden ones too (labels the player cannot see still have a text).
    engine::Node* FindAny(const std::string& name) {
        engine::Node* scene = Director()->getRunningScene();
        return scene != nullptr ? scene->findNodeByName(name) : nullptr;
    }
};

}  // namespace hub_test
