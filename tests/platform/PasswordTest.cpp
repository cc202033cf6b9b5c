// The device account's password goes to the server in the create request and nowhere else.
#include <filesystem>
#include <string>

#include "Data/GameDataFile.h"
#include "Platform/NativeEntryPoints.h"
#include "engine/base/Log.h"
#include "engine/base/StateDump.h"
#include "engine/storage/UserDefault.h"
#include "platform/PlatformFixture.h"
#include "support/RefusingPort.h"

namespace platform_test {
namespace {

constexpr const char* kPassword = "pw-7Hq2-never-shown";

using PasswordTest = PlatformTest;

TEST_F(PasswordTest, ThePasswordReachesTheServerAndNoLogDumpOrFile) {
    server_->Routes().Post("/GamePlatform/.*", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("created", "text/plain");
    });
    server_->Routes().Post("/broken/.*", [](const httplib::Request& req, httplib::Response& res) {
        res.status = 500;
        res.set_content("echo: " + req.body, "text/plain");  // a server that repeats it back
    });
    const std::string device = std::string("{\"uuid\": \"dev-1\", \"account\": \"acc\", ") +
                               "\"password\": \"" + kPassword + "\", \"nickname\": \"Kim\"}";
    host_.setString("GetGamePlatformUser", [device] { return device; });
    engine::LogCapture log;

    // Created on the server that answers, on one that fails, and on none at all.
    Platform()->GetUser()->Get();
    engine::RefPtr<Screen> screen(Screen::create());
    Platform()->CreateUser(screen, Screen::Callback());
    testing_support::RefusingPort refusing;
    const std::string base = "http://127.0.0.1:" + std::to_string(server_->port());
    for (const std::string& url :
         {base + "/broken/GamePlatform", "http://127.0.0.1:" + std::to_string(refusing.port())}) {
        UseServer(url);
        GamePlatforms::User other;  // takes the new base URL
        other.Get();
        other.Create(screen, Screen::Callback());
    }
    RunUntilIdle();
    ASSERT_EQ(screen->calls, 3);
    EXPECT_EQ(screen->failures, 2);
    ASSERT_EQ(server_->RequestCount(), 2u);
    EXPECT_NE(server_->Requests()[0].body.find(kPassword), std::string::npos);  // it did go

    // Everything the game writes.
    NativeEntryPoints::SaveGameData();
    engine::UserDefault::getInstance()->flush();
    const std::string dump = engine::StateDump::collect().toStyledString();

    EXPECT_NE(dump.find("dev-1"), std::string::npos);  // the dump shows the user
    EXPECT_EQ(dump.find(kPassword), std::string::npos);
    EXPECT_FALSE(log.contains(kPassword));
    for (const std::string& line : engine::recentLogLines())
        EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        EXPECT_EQ(ReadFile(entry.path().string()).find(kPassword), std::string::npos)
            << entry.path();
    }
    EXPECT_GE(files, 2);  // the save file and the settings store at least
}

}  // namespace
}  // namespace platform_test
