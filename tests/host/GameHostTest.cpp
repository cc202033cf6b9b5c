// The game's side of the desktop host: the host methods it answers for the game, the device user
// record, push registration, the busy indicator and the command-line switches it reads.
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>

#include "Framework/GameManager.h"
#include "data/RecordFixture.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/host/NativeHostTable.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "host/desktop/AgreementView.h"
#include "host/desktop/BusyIndicator.h"
#include "host/desktop/CommandLine.h"
#include "host/desktop/DeviceUserRecord.h"
#include "host/desktop/GameHost.h"
#include "host/desktop/HostEvents.h"
#include "host/desktop/Scenario.h"
#include "support/RecordingRenderer.h"

namespace {

// Calls the host's methods by name through a NativeHostTable, as the game does, and checks the
// answers, the files left in the data directory and the host's dump section. Install() fills a new
// table from the one GameHost instance, so calling it again stands for another run of the host
// over the same data. Push answers wait for the Clock to move, and Host().beforeFrame() then
// delivers them; it also puts the host's views into the running scene. GameHost, GameManager, the
// Director and the Clock are shared, so the order of steps within a test matters. The command-line
// and scenario tests at the end need no fixture.
class GameHostTest : public records_test::RecordTest {
protected:
    // The seed is set to 11 here whatever the caller's options say. A test that needs another seed
    // has to build the table itself, as the second run in the device user test does.
    void Install(desktop::HostOptions options = {}) {
        table_ = std::make_unique<engine::NativeHostTable>();
        std::string data = DataPath("");
        data.pop_back();  // no trailing slash, as the host gives it
        // The lambda takes its own copy of the path because the table outlives this method's local
        // string.
        table_->setString("GetInternalPrivateGameDataDirectory", [data] { return data; });
        options.seed = 11;
        desktop::GameHost::instance().addHostMethods(*table_, options);
        desktop::GameHost::registerEvents();  // as the host does before it reads a scenario
    }
    // Both checks are EXPECT, so a failed call or parse marks the test as failed but still returns
    // a value, which may be null.
    Json::Value User() {
        std::string text;
        EXPECT_TRUE(table_->callStaticString("GetGamePlatformUser", &text));
        Json::Value user;
        EXPECT_TRUE(Json::Reader().parse(text, user)) << text;
        return user;
    }
    desktop::GameHost& Host() { return desktop::GameHost::instance(); }

    // Null until Install() runs. Another Install() replaces the table, and the methods registered
    // for the earlier run go with it.
    std::unique_ptr<engine::NativeHostTable> table_;
};

TEST_F(GameHostTest, TheDeviceUserIsMadeOnceAndKeptInTheDataDirectory) {
    // The capture starts before Install() so that lines logged while the record is being made are
    // searched too.
    engine::LogCapture log;
    Install();
    Json::Value user = User();
    for (const std::string& key : desktop::DeviceUserRecord::keys())
        EXPECT_TRUE(user[key].isString()) << key;
    // Looking up a missing key in a non-const Json::Value adds a null member, so the isString
    // check above is what catches an absent key. This count catches keys beyond the list.
    EXPECT_EQ(user.size(), desktop::DeviceUserRecord::keys().size());
    const std::string uuid = user["uuid"].asString();
    // 32 hex digits and 4 hyphens. The groups start 8-4-4, so index 14 (8 + 1 + 4 + 1) is the
    // first digit of the third group, which holds the version.
    EXPECT_EQ(uuid.size(), 36u);
    EXPECT_EQ(uuid[14], '4');  // a version-4 uuid
    EXPECT_EQ(user["password"].asString(), "");
    EXPECT_EQ(user["brand"].asString(), "desktop");
    EXPECT_FALSE(user["language"].asString().empty());

    // Another run of the host, with another seed: the same player.
    desktop::HostOptions other;
    // A different seed makes the comparison below meaningful: the same uuid has to come from the
    // stored record, not from repeating the same random draw.
    other.seed = 99;
    table_ = std::make_unique<engine::NativeHostTable>();
    std::string data = DataPath("");
    data.pop_back();
    table_->setString("GetInternalPrivateGameDataDirectory", [data] { return data; });
    Host().addHostMethods(*table_, other);
    EXPECT_EQ(User()["uuid"].asString(), uuid);
    // The file is read directly as well, so the record is known to be on disk and not just
    // remembered by the GameHost instance.
    EXPECT_NE(ReadFile(DataPath("device_user.json")).find(uuid), std::string::npos);
    // The record never reaches the log.
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find(uuid), std::string::npos) << line;
}

TEST_F(GameHostTest, ADamagedDeviceUserFileIsKeptAsideAndReplaced) {
    // Cut short, and nested deeper than the JSON reader goes; each one kept, none overwritten.
    const std::string damaged[] = {
        "{\"uuid\": \"half", "{\"uuid\": " + std::string(3000, '[') + std::string(3000, ']') + "}"};
    // Matched by index to the damaged texts. The first pass leaves device_user.json.corrupt
    // behind, so in the second that name is taken and the copy has to go to
    // device_user.json.corrupt.1.
    const char* const aside[] = {"device_user.json.corrupt", "device_user.json.corrupt.1"};
    for (int i = 0; i < 2; ++i) {
        // The second pass overwrites the good record that the first one ended with.
        WriteFile(DataPath("device_user.json"), damaged[i]);
        // Made anew in each pass, so the message from the first damaged file cannot satisfy the
        // check for the second.
        engine::LogCapture log;
        Install();
        Json::Value user = User();
        EXPECT_EQ(user["uuid"].asString().size(), 36u);
        // The copy must match byte for byte: the damaged text is preserved, not repaired.
        EXPECT_EQ(ReadFile(DataPath(aside[i])), damaged[i]);
        EXPECT_TRUE(log.contains("kept aside"));
    }
    Json::Value user;

    // A kept record missing keys gets them, and keeps what it had.
    WriteFile(DataPath("device_user.json"), "{\"uuid\": \"u-1\", \"nickname\": \"熊猫\"}");
    Install();
    user = User();
    // "u-1" is not a well-formed uuid, yet it stays: a value already in the record is not replaced
    // because of its form.
    EXPECT_EQ(user["uuid"].asString(), "u-1");
    EXPECT_EQ(user["nickname"].asString(), "熊猫");
    // The file had no model, so this string was filled in when the record was completed.
    EXPECT_TRUE(user["model"].isString());
}

TEST_F(GameHostTest, PushRegistrationIsAnsweredASecondLaterThroughBothEntryPoints) {
    Install();
    GameManager* manager = GameManager::Instance();
    engine::LogCapture log;
    ASSERT_TRUE(table_->callStaticVoid("RegistOnGCM"));
    // The call itself only marks the registration as pending; the id arrives from a later
    // beforeFrame().
    EXPECT_TRUE(Host().dumpSection()["pushPending"].asBool());
    // The clock has not been advanced since the request, so this frame must deliver nothing.
    Host().beforeFrame();
    EXPECT_EQ(manager->GetUserPushNotificationId(), "");
    // Advancing by exactly the delay is enough: the answer is due when the delay is reached, not
    // just after it is passed.
    engine::Clock::advance(desktop::GameHost::kPushDelaySeconds);
    Host().beforeFrame();
    const std::string id = manager->GetUserPushNotificationId();
    // rfind with position 0 can match only at the start, so this is a "starts with" test. The rest
    // of the id is left open.
    EXPECT_EQ(id.rfind("desktop-push-", 0), 0u) << id;
    EXPECT_TRUE(log.contains("no title screen is live"));  // the second entry point answered
    EXPECT_FALSE(Host().dumpSection()["pushPending"].asBool());
    EXPECT_EQ(Host().dumpSection()["pushRegistrations"].asInt(), 1);

    // The scenario step {"host": {"push": ID}} delivers a given id the same way.
    std::string error;
    // A step that names no event is refused.
    EXPECT_FALSE(desktop::HostEvents::dispatch(Json::Value(Json::objectValue), &error));
    Json::Value step(Json::objectValue);
    step["push"] = "given-id";
    ASSERT_TRUE(desktop::HostEvents::dispatch(step, &error)) << error;
    EXPECT_EQ(manager->GetUserPushNotificationId(), "given-id");
    // A push id must be a JSON string. The number 5 is refused with a message, not converted to
    // text.
    step["push"] = 5;
    EXPECT_FALSE(desktop::HostEvents::dispatch(step, &error));
    EXPECT_NE(error.find("push wants an id string"), std::string::npos);
}

TEST_F(GameHostTest, TheDeviceHasOnePushIdKeptInItsDataDirectory) {
    // One call is a whole run of the host: a new table, the request, the delay and the frame that
    // delivers the id.
    auto registration = [this] {
        Install();
        table_->callStaticVoid("RegistOnGCM");
        engine::Clock::advance(desktop::GameHost::kPushDelaySeconds);
        Host().beforeFrame();
        return GameManager::Instance()->GetUserPushNotificationId();
    };
    const std::string first = registration();
    EXPECT_EQ(first.rfind("desktop-push-", 0), 0u) << first;
    // The id is stored as a single line, so the newline belongs to the exact content of the file.
    EXPECT_EQ(ReadFile(DataPath(desktop::GameHost::kPushIdFile)), first + "\n");
    EXPECT_EQ(registration(), first);  // another run of the host: the same id
    // A file that holds no plain id is not taken for one: a new id replaces it.
    WriteFile(DataPath(desktop::GameHost::kPushIdFile), "id with spaces\n");
    const std::string renewed = registration();
    // Only the form of the new id and its place in the file are checked; the test does not ask
    // that it differ from the first.
    EXPECT_EQ(renewed.rfind("desktop-push-", 0), 0u) << renewed;
    EXPECT_EQ(ReadFile(DataPath(desktop::GameHost::kPushIdFile)), renewed + "\n");
}

TEST_F(GameHostTest, OfflineNoPushIdComesAndTheTermsCannotBeShown) {
    desktop::HostOptions offline;
    offline.offline = true;
    Install(offline);
    table_->callStaticVoid("RegistOnGCM");
    // Far more time than the answer needs online, so an empty id below does not just mean that it
    // is still on its way.
    engine::Clock::advance(10);
    Host().beforeFrame();
    EXPECT_EQ(GameManager::Instance()->GetUserPushNotificationId(), "");
    // Starts as true so that the false below must have been written by the host. The call's own
    // result says only that the method was found.
    bool shown = true;
    ASSERT_TRUE(table_->callStaticBoolBool("ShowWebViewAgreeHadler", false, &shown));
    EXPECT_FALSE(shown);
}

TEST_F(GameHostTest, TheAgreementViewAndItsBoxFollowTheCommandLine) {
    // The tick box is recognised by its sprite frame, so the sheet is loaded before the view is
    // built.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Images/Equip/equip.plist");
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    // Runs one frame so that the new scene is the running one before the host has to draw over it.
    frames(1);
    for (bool agree : {false, true}) {
        desktop::HostOptions options;
        options.agree = agree;
        Install(options);
        // checked starts as the opposite of the expected answer, so a call that leaves it alone
        // fails the comparison.
        bool shown = false, checked = !agree;
        ASSERT_TRUE(table_->callStaticBoolBool("ShowWebViewAgreeHadler", false, &shown));
        EXPECT_TRUE(shown);
        EXPECT_TRUE(Host().dumpSection()["agreementView"].asBool());
        ASSERT_TRUE(table_->callStaticBool("IsAgreeChecked", &checked));
        EXPECT_EQ(checked, agree);
        // The page is drawn over the scene, its box as ticked as the host answers.
        Host().beforeFrame();
        desktop::AgreementView* view = desktop::AgreementView::find();
        ASSERT_NE(view, nullptr);
        // Without this flag a view with no framed sprite would pass, because the loop would
        // compare nothing.
        bool boxShown = false;
        for (engine::Node* child : view->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            // Children that are not sprites, or sprites without a frame, are passed over. A framed
            // sprite that is left must be the box, so adding another framed picture to the view
            // would break this test.
            if (sprite == nullptr || sprite->getSpriteFrame() == nullptr) continue;
            boxShown = true;
            EXPECT_EQ(sprite->getSpriteFrame(),
                      engine::SpriteFrameCache::getInstance()->findSpriteFrame(
                          agree ? "checkbox_on.png" : "checkbox_off.png"));
        }
        EXPECT_TRUE(boxShown);
        ASSERT_TRUE(table_->callStaticVoid("HideWebViewAgreeHadler"));
        EXPECT_FALSE(Host().dumpSection()["agreementView"].asBool());
        // The dump reports the view as hidden straight after the call; the node is looked for only
        // after the next beforeFrame().
        Host().beforeFrame();
        EXPECT_EQ(desktop::AgreementView::find(), nullptr);
    }
    engine::LogCapture log;
    ASSERT_TRUE(table_->callStaticVoidStringString("KakaoLinkHadler", "http://share/1", "来玩吧"));
    EXPECT_TRUE(log.contains("share link http://share/1: 来玩吧"));
    EXPECT_EQ(Host().dumpSection()["shares"].asInt(), 1);
    for (const char* hint : {"onSystemGc", "HideWebView"})
        EXPECT_TRUE(table_->callStaticVoid(hint));
}

TEST_F(GameHostTest, TheBusyIndicatorIsDrawnOverWhicheverSceneRuns) {
    Install();
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    frames(1);
    // The indicator is in the scene as soon as the call returns, without waiting for
    // beforeFrame().
    ASSERT_TRUE(table_->callStaticVoidBool("ShowProgressBar", true));
    desktop::BusyIndicator* busy = desktop::BusyIndicator::find();
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(busy->getParent(), director->getRunningScene());
    testing_support::RecordingRenderer renderer;
    renderer.drawFrame(director->getRunningScene());
    // At four vertices to a quad, 13 quads give at least 52 vertices.
    EXPECT_GE(renderer.allVertices().size(), 4u * 13);  // a panel and twelve spokes

    // The indicator is a child of the running scene, so it leaves together with the scene that is
    // replaced.
    director->replaceScene(engine::Scene::create());
    frames(1);
    EXPECT_EQ(desktop::BusyIndicator::find(), nullptr);
    Host().beforeFrame();  // the host puts it back before the next frame
    ASSERT_NE(desktop::BusyIndicator::find(), nullptr);
    EXPECT_TRUE(Host().dumpSection()["busy"].asBool());

    director->pause();  // it keeps turning over a paused game
    ASSERT_TRUE(table_->callStaticVoidBool("ShowProgressBar", false));
    // Hiding also takes effect within the call, even while the director is paused.
    EXPECT_EQ(desktop::BusyIndicator::find(), nullptr);
    EXPECT_FALSE(Host().dumpSection()["busy"].asBool());
}

TEST(GameHostCommandLine, AgreeDemoAndTheirConflicts) {
    auto parse = [](std::vector<const char*> args, desktop::HostOptions* out, std::string* error) {
        // The parser gets a full argument list, so the program's name goes in first, as in argv.
        // args is a copy, and the caller's list is not changed.
        args.insert(args.begin(), "tovaro");
        return desktop::parseCommandLine(static_cast<int>(args.size()), args.data(), out, error);
    };
    desktop::HostOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--agree", "--demo"}, &o, &error)) << error;
    EXPECT_TRUE(o.agree);
    EXPECT_TRUE(o.demo);
    ASSERT_TRUE(parse({"--no-agree"}, &o, &error)) << error;
    EXPECT_FALSE(o.agree);
    // The same options object still held demo = true from the parse before. It is false now, so a
    // parse starts from the defaults and does not add to what is there.
    EXPECT_FALSE(o.demo);
    EXPECT_FALSE(parse({"--agree", "--no-agree"}, &o, &error));
    EXPECT_NE(error.find("exclude each other"), std::string::npos);
    // --demo is a plain switch, so giving it a value is an error.
    EXPECT_FALSE(parse({"--demo=1"}, &o, &error));
}

TEST(GameHostScenario, TheShortHostStepNamesARegisteredEvent) {
    // Registered first because the scenario parser checks the step's name against the known
    // events.
    desktop::GameHost::registerEvents();
    desktop::Scenario scenario;
    std::string error;
    Json::Value steps;
    ASSERT_TRUE(Json::Reader().parse(R"([{"host": {"push": "abc"}}])", steps));
    EXPECT_TRUE(scenario.parse(steps, &error)) << error;
    // One letter off the registered name: the mistake is reported when the scenario is parsed,
    // before any step runs.
    ASSERT_TRUE(Json::Reader().parse(R"([{"host": {"pusk": "abc"}}])", steps));
    EXPECT_FALSE(scenario.parse(steps, &error));
}

}  // namespace
