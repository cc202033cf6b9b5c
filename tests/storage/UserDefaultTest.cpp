#include <gtest/gtest.h>
#include <json/reader.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "support/StorageFixtures.h"

using namespace engine;

namespace {

using UserDefaultTest = testing_support::StorageTest;

TEST_F(UserDefaultTest, ValuesSurviveARestart) {
    UserDefault* store = UserDefault::getInstance();
    EXPECT_EQ(store->getFilePath(), file("settings.json"));
    store->setStringForKey("nickname", "小明");
    store->setIntegerForKey("coins", -123456);
    store->setBoolForKey("music", false);
    store->setFloatForKey("volume", 0.1f);
    store->setDoubleForKey("ratio", 1.0 / 3);
    store->setStringForKey("quest", "{\n   \"a\" : 1\n}\n");
    ASSERT_TRUE(store->flush());

    UserDefault::destroyInstance();  // the process ends; the next start reads the file
    store = UserDefault::getInstance();
    EXPECT_EQ(store->getStringForKey("nickname"), "小明");
    EXPECT_EQ(store->getIntegerForKey("coins"), -123456);
    EXPECT_FALSE(store->getBoolForKey("music", true));
    EXPECT_EQ(store->getFloatForKey("volume"), 0.1f);
    EXPECT_EQ(store->getDoubleForKey("ratio"), 1.0 / 3);
    EXPECT_EQ(store->getStringForKey("quest"), "{\n   \"a\" : 1\n}\n");
    EXPECT_EQ(store->keys().size(), 6u);
    EXPECT_FALSE(std::filesystem::exists(file("settings.json.tmp")));

    // Unflushed changes are lost with the process, the flushed ones stay.
    store->setIntegerForKey("coins", 5);
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("coins"), -123456);
}

TEST_F(UserDefaultTest, AValueOfTheWrongKindGivesTheDefault) {
    UserDefault* store = UserDefault::getInstance();
    store->setStringForKey("word", "abc");
    store->setBoolForKey("flag", true);
    store->setDoubleForKey("huge", 1e12);
    store->setStringForKey("digits", "42");
    LogCapture logs;
    // What a caller asks for, what it gets.
    EXPECT_EQ(store->getIntegerForKey("word", 9), 9);
    EXPECT_EQ(store->getFloatForKey("word", 2.5f), 2.5f);
    EXPECT_TRUE(store->getBoolForKey("word", true));
    EXPECT_EQ(store->getIntegerForKey("huge", 9), 9);  // out of an int's range
    EXPECT_EQ(store->getIntegerForKey("missing", 4), 4);
    EXPECT_EQ(store->getStringForKey("missing", "none"), "none");
    EXPECT_TRUE(logs.contains("word"));
    EXPECT_TRUE(logs.contains("huge"));
    // Conversions that keep the value.
    EXPECT_EQ(store->getIntegerForKey("digits"), 42);
    EXPECT_EQ(store->getIntegerForKey("flag"), 1);
    EXPECT_EQ(store->getStringForKey("digits"), "42");

    // Values of a kind no setter writes (a hand-edited file) give defaults too.
    write(file("settings.json"), "{\"list\": [1, 2], \"object\": {\"x\": 1}}");
    UserDefault::destroyInstance();
    store = UserDefault::getInstance();
    EXPECT_EQ(store->getStringForKey("list", "d"), "d");
    EXPECT_EQ(store->getIntegerForKey("object", 3), 3);
    EXPECT_FALSE(store->getBoolForKey("list", false));
}

TEST_F(UserDefaultTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string damaged = "{\"coins\": 100, \"nick";  // cut short
    write(file("settings.json"), damaged);
    LogCapture logs;
    UserDefault* store = UserDefault::getInstance();
    EXPECT_FALSE(store->hasKey("coins"));
    EXPECT_EQ(read(file("settings.json.corrupt")), damaged);
    EXPECT_TRUE(logs.contains("settings.json.corrupt"));
    EXPECT_FALSE(std::filesystem::exists(file("settings.json")));

    store->setIntegerForKey("coins", 7);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(read(file("settings.json.corrupt")), damaged);

    // A second damaged file (not an object this time) does not replace the first one aside.
    write(file("settings.json"), "[1, 2, 3]");
    UserDefault::destroyInstance();
    store = UserDefault::getInstance();
    EXPECT_FALSE(store->hasKey("coins"));
    EXPECT_EQ(read(file("settings.json.corrupt")), damaged);
    EXPECT_EQ(read(file("settings.json.corrupt.1")), "[1, 2, 3]");
}

TEST_F(UserDefaultTest, HostileFilesAreKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"nested deeper than the JSON reader goes",
         "{\"a\": " + std::string(5000, '[') + std::string(5000, ']') + "}"},
        {"larger than a settings store may be", "{\"a\": \"" + std::string(8u << 20, 'x') + "\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(file("settings.json"), c.text);
        LogCapture logs;
        UserDefault::destroyInstance();
        UserDefault* store = UserDefault::getInstance();
        EXPECT_FALSE(store->hasKey("a"));
        EXPECT_TRUE(logs.contains("moved aside"));
        EXPECT_EQ(read(file("settings.json.corrupt")), c.text);
        EXPECT_FALSE(std::filesystem::exists(file("settings.json")));
        store->setIntegerForKey("b", 1);
        EXPECT_TRUE(store->flush());
        std::filesystem::remove(file("settings.json.corrupt"));
    }
}

TEST_F(UserDefaultTest, StringsThatAreNotUtf8RoundTripByteForByte) {
    const std::string values[] = {
        "a\xb7"
        "b",             // a lone continuation byte between two letters
        "\xe4\xb8",      // a character cut short
        "\xff\xfe\x80",  // bytes no UTF-8 text holds
        "小明 ok",       // valid text stays as it is
    };
    UserDefault* store = UserDefault::getInstance();
    for (size_t i = 0; i < std::size(values); ++i)
        store->setStringForKey("v" + std::to_string(i), values[i]);
    ASSERT_TRUE(store->flush());
    const std::string firstFile = read(file("settings.json"));

    UserDefault::destroyInstance();
    store = UserDefault::getInstance();
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(store->getStringForKey("v" + std::to_string(i)), values[i]) << "value " << i;
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(read(file("settings.json")), firstFile);  // a second flush changes nothing
}

TEST_F(UserDefaultTest, AFileThatCannotBeReadIsNeitherUsedNorOverwritten) {
    const std::string kept = "{\"coins\": 100}";
    for (const testing_support::UnreadablePlace& c : testing_support::kUnreadablePlaces) {
        SCOPED_TRACE(c.what);
        write(file("settings.json"), kept);
        ::chmod(file("settings.json").c_str(), c.fileMode);
        ::chmod(dir_.c_str(), c.dirMode);
        int failures = testing_support::runBoundByFilePermissions([] {
            LogCapture logs;
            UserDefault::destroyInstance();
            UserDefault* store = UserDefault::getInstance();
            int failed = 0;
            if (store->hasKey("coins")) failed |= 1;  // nothing could be read
            store->setIntegerForKey("coins", 5);
            if (store->flush()) failed |= 2;  // and nothing is written over it
            if (!logs.contains("cannot be read")) failed |= 4;
            if (store->getReadFailure().empty()) failed |= 8;  // the game tells the player
            return failed;
        });
        ::chmod(dir_.c_str(), 0700);
        ::chmod(file("settings.json").c_str(), 0600);
        EXPECT_EQ(failures, 0);
        EXPECT_EQ(read(file("settings.json")), kept);
        EXPECT_FALSE(std::filesystem::exists(file("settings.json.corrupt")));
    }
}

// How many keys the child writes, and how long each value is: a store of about 600 KB, so a
// flush takes long enough to be caught in the middle.
constexpr int kKeys = 4000;             // keys
constexpr size_t kValueBytes = 140;     // bytes per value
constexpr int kMaxGenerations = 20000;  // the child's bound, should the parent never kill it

[[noreturn]] void flushForever(int flushedFd) {
    ::signal(SIGPIPE, SIG_IGN);  // the parent may stop listening before it kills us
    UserDefault::destroyInstance();
    UserDefault* store = UserDefault::getInstance();
    for (int generation = 1; generation <= kMaxGenerations; ++generation) {
        const std::string value = std::to_string(generation) + ":" + std::string(kValueBytes, 'x');
        for (int k = 0; k < kKeys; ++k)
            store->setStringForKey("key" + std::to_string(k), value);
        store->flush();
        (void)!::write(flushedFd, "f", 1);  // one byte per whole flush on disk
    }
    ::_exit(0);
}

// The generation every key of the file holds, or -1 when the file is damaged or mixed.
int generationOf(const std::string& text) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    if (!reader->parse(text.data(), text.data() + text.size(), &root, nullptr) ||
        !root.isObject() || root.size() != static_cast<unsigned>(kKeys))
        return -1;
    const std::string first = root["key0"].asString();
    for (const auto& name : root.getMemberNames())
        if (root[name].asString() != first) return -1;
    return std::stoi(first.substr(0, first.find(':')));
}

TEST_F(UserDefaultTest, AProcessKilledWhileFlushingLeavesAWholeFile) {
    int lastGeneration = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            flushForever(ready[1]);
        }
        ::close(ready[1]);
        // Wait for round + 1 whole flushes, however slow the machine, then kill the child a
        // varied moment later, most likely in the middle of the next one.
        char byte = 0;
        for (int flushed = 0; flushed <= round; ++flushed)
            ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::usleep(static_cast<useconds_t>(500 + round * 1500));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        ::close(ready[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const int generation = generationOf(read(file("settings.json")));
        EXPECT_GE(generation, 1);  // whole and of one generation, never half-written
        lastGeneration = std::max(lastGeneration, generation);

        LogCapture logs;
        UserDefault::destroyInstance();
        EXPECT_EQ(UserDefault::getInstance()->keys().size(), static_cast<size_t>(kKeys));
        EXPECT_FALSE(std::filesystem::exists(file("settings.json.corrupt")));
    }
    EXPECT_GT(lastGeneration, 1);  // the kills landed while the child kept flushing
}

}  // namespace
