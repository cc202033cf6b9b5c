// The host bridge without a JVM: no backend means "not found" everywhere; the native table
// answers by name and signature and leaves the caller's default alone when it cannot.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/host/NativeHostTable.h"

using engine::HostBridge;
using engine::NativeHostTable;

namespace {

// The backend is one setting shared by the whole process, and the bridge keeps a pointer to a
// table that lives inside the test body. TearDown therefore sets it back to null, so no later test
// calls into a table that is gone. Logging to stderr is off meanwhile because missed calls are
// logged on purpose.
class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { engine::setLogToStderr(false); }
    void TearDown() override {
        HostBridge::setBackend(nullptr);
        engine::setLogToStderr(true);
    }
};

TEST_F(HostBridgeTest, WithoutABackendEveryCallIsNotFoundAndDefaultsStay) {
    // Both defaults differ from an empty value, so a call that cleared its output while reporting
    // "not found" would be noticed.
    std::string text = "default";
    bool flag = true;
    EXPECT_FALSE(HostBridge::callStaticString("GetVersionInfo", &text));
    EXPECT_FALSE(HostBridge::callStaticBool("IsNetworkConnection", &flag));
    EXPECT_FALSE(HostBridge::callStaticVoid("RegistOnGCM"));
    EXPECT_FALSE(HostBridge::callStaticVoidBool("ShowProgressBar", true));
    EXPECT_FALSE(HostBridge::callStaticBoolBool("ShowWebViewAgreeHadler", true, &flag));
    EXPECT_FALSE(HostBridge::callStaticVoidStringString("KakaoLinkHadler", "a", "b"));
    EXPECT_EQ("default", text);
    EXPECT_TRUE(flag);
}

TEST_F(HostBridgeTest, TheNativeTableAnswersEachSignature) {
    NativeHostTable table;
    std::string calls;
    // The bytes after "1.0 " are UTF-8 beyond ASCII; they must come back unchanged.
    table.setString("GetVersionInfo", [] { return std::string("1.0 \xE7\x89\x88\xE6\x9C\xAC"); });
    table.setBool("IsNetworkConnection", [] { return false; });
    table.setVoid("RegistOnGCM", [&] { calls += "gcm;"; });
    table.setVoidBool("ShowProgressBar", [&](bool on) { calls += on ? "busy;" : "idle;"; });
    // Answers the opposite of its argument, so a bridge that merely handed the argument back would
    // fail.
    table.setBoolBool("ShowWebViewAgreeHadler", [&](bool on) { return !on; });
    table.setVoidStringString("KakaoLinkHadler",
                              [&](const std::string& url, const std::string& content) {
                                  calls += url + "|" + content + ";";
                              });
    HostBridge::setBackend(&table);

    std::string text;
    // Preset to true because the table answers false; the flag is set to the wrong value again
    // before the next answer is read.
    bool flag = true;
    EXPECT_TRUE(HostBridge::callStaticString("GetVersionInfo", &text));
    EXPECT_EQ("1.0 \xE7\x89\x88\xE6\x9C\xAC", text);
    EXPECT_TRUE(HostBridge::callStaticBool("IsNetworkConnection", &flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(HostBridge::callStaticVoid("RegistOnGCM"));
    EXPECT_TRUE(HostBridge::callStaticVoidBool("ShowProgressBar", true));
    flag = false;
    EXPECT_TRUE(HostBridge::callStaticBoolBool("ShowWebViewAgreeHadler", false, &flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(HostBridge::callStaticVoidStringString("KakaoLinkHadler", "http://x/\xE4\xB8\xAD",
                                                       "\xE5\x88\x86\xE4\xBA\xAB"));
    // One string records which methods ran, in what order and with which arguments. The \| between
    // url and content shows that the two were not swapped.
    EXPECT_EQ("gcm;busy;http://x/\xE4\xB8\xAD|\xE5\x88\x86\xE4\xBA\xAB;", calls);
    // Null outputs are allowed: the call still happens.
    EXPECT_TRUE(HostBridge::callStaticString("GetVersionInfo", nullptr));
}

TEST_F(HostBridgeTest, AMissingMethodOrAnotherSignatureIsNotFound) {
    NativeHostTable table;
    table.setString("GetVersionInfo", [] { return std::string("1.0"); });
    HostBridge::setBackend(&table);
    // Captures from here on, so the first miss below is recorded.
    engine::LogCapture logs;

    bool agreed = false;  // the caller's default
    EXPECT_FALSE(HostBridge::callStaticBool("IsAgreeChecked", &agreed));
    EXPECT_FALSE(agreed);
    bool asBool = true;
    // Methods are found by name and signature together. The string method does not answer a call
    // for a bool, and the caller's true stays.
    EXPECT_FALSE(HostBridge::callStaticBool("GetVersionInfo", &asBool));  // registered as a string
    EXPECT_TRUE(asBool);
    EXPECT_TRUE(table.has("GetVersionInfo", HostBridge::kSignatureString));
    EXPECT_FALSE(table.has("GetVersionInfo", HostBridge::kSignatureBool));
    // ()Z is the JNI form for "no arguments, returns a boolean".
    EXPECT_TRUE(logs.contains("IsAgreeChecked ()Z not found"));

    // Each miss is logged once, not on every call.
    logs.clear();
    EXPECT_FALSE(HostBridge::callStaticBool("IsAgreeChecked", &agreed));
    EXPECT_FALSE(logs.contains("IsAgreeChecked"));

    // Removing a method takes effect at once, although the table is already the bridge's backend.
    table.remove("GetVersionInfo");
    std::string text = "default";
    EXPECT_FALSE(HostBridge::callStaticString("GetVersionInfo", &text));
    EXPECT_EQ("default", text);
}

TEST_F(HostBridgeTest, AMethodMayChangeTheTableWhileItRuns) {
    NativeHostTable table;
    // The method erases its own table entry while it is running. The callable must therefore
    // outlive its entry until the call returns, or the lambda would be destroyed under its own
    // feet.
    table.setVoid("Once", [&] { table.remove("Once"); });
    HostBridge::setBackend(&table);
    EXPECT_TRUE(HostBridge::callStaticVoid("Once"));
    EXPECT_FALSE(HostBridge::callStaticVoid("Once"));
}

TEST_F(HostBridgeTest, CallsFromAnotherThreadAreAnswered) {
    NativeHostTable table;
    table.setString("GetInternalPrivateGameDataDirectory", [] { return std::string("/data"); });
    HostBridge::setBackend(&table);
    std::string dir;
    bool found = false;
    std::thread worker(
        [&] { found = HostBridge::callStaticString("GetInternalPrivateGameDataDirectory", &dir); });
    // The worker writes dir and found by reference. Joining it first makes those writes visible
    // here and keeps both variables alive while it runs.
    worker.join();
    EXPECT_TRUE(found);
    EXPECT_EQ("/data", dir);
}

}  // namespace
