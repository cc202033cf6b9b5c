/*
 * Drives the shared FileUtils instance through choosing an asset root, resolving names, reading
 * absent files and replacing saved ones. The tests work under the fixture's dir_, with file()
 * giving full paths there. The environment and the singleton both outlive a test, so an
 * environment change belongs to an object that undoes it, and the host's root is cleared after
 * use. Failures are judged by the return value together with the captured log.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/StorageFixtures.h"

using namespace engine;

namespace {

using FileUtilsTest = testing_support::StorageTest;

/// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // A null value unsets the variable, which is not the same as setting it to an empty string.
    // The old value is copied before setenv can overwrite the storage getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Held as a bare pointer, so the name must outlive this object; a string literal does.
    const char* name_;
    bool had_ = false;
    std::string old_;
};

TEST_F(FileUtilsTest, AssetRootComesFromTheEnvironmentThenTheHostThenTheBuild) {
    FileUtils* files = FileUtils::getInstance();
    struct Case {
        const char* env;
        const char* host;
        std::string root;
    };
    // The rows also show that a trailing slash is dropped and that an empty variable counts as
    // unset.
    const Case cases[] = {
        {"/env/assets/", "/host/assets", "/env/assets"},
        {nullptr, "/host/assets/", "/host/assets"},
        {"", "/host/assets", "/host/assets"},
        {nullptr, "", ""},  // the build's folder, checked below
    };
    for (const Case& c : cases) {
        ScopedEnv env("TOVARO_ASSET_ROOT", c.env);
        files->setAssetRoot(c.host);
        if (!c.root.empty())
            EXPECT_EQ(files->getAssetRoot(), c.root);
        else
            EXPECT_EQ(std::filesystem::path(files->getAssetRoot()).filename(), "assets");
    }
    files->setAssetRoot("");

    // Set after setAssetRoot this time, so the lookup has to read the variable when asked, not
    // when the host's root is set.
    ScopedEnv env("TOVARO_ASSET_ROOT", dir_.c_str());
    EXPECT_EQ(files->fullPathForFilename("Images/Block/block.plist"),
              dir_ + "/Images/Block/block.plist");
    EXPECT_EQ(files->fullPathForFilename("/abs/file.png"), "/abs/file.png");
    write(file("Data.json"), "{\"a\": 1}");
    EXPECT_TRUE(files->isFileExist("Data.json"));
    EXPECT_EQ(files->getStringFromFile("Data.json"), "{\"a\": 1}");
}

TEST_F(FileUtilsTest, MissingFilesAndFoldersReadAsEmptyWithALogLine) {
    FileUtils* files = FileUtils::getInstance();
    LogCapture logs;
    // Starts non-empty so the check below proves that a failed read clears it.
    std::string out = "stale";
    EXPECT_FALSE(files->getContents(file("absent.txt"), &out));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(logs.contains("absent.txt"));
    EXPECT_FALSE(files->isFileExist(file("absent.txt")));

    std::filesystem::create_directories(file("folder"));
    EXPECT_FALSE(files->isFileExist(file("folder")));
    EXPECT_FALSE(files->getContents(file("folder"), &out));
    EXPECT_TRUE(logs.contains("folder"));
    EXPECT_EQ(files->getStringFromFile(""), "");
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndFilesAreReplacedWhole) {
    FileUtils* files = FileUtils::getInstance();
    files->setWritablePath(file("data/nested/"));
    EXPECT_EQ(files->getWritablePath(), file("data/nested/"));
    EXPECT_TRUE(std::filesystem::is_directory(file("data/nested")));

    const std::string target = file("data/nested/save.dat");
    ASSERT_TRUE(FileUtils::writeFileAtomically(target, "first"));
    ASSERT_TRUE(FileUtils::writeFileAtomically(target, "second, longer"));
    EXPECT_EQ(read(target), "second, longer");
    EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // private to the player

    LogCapture logs;
    // Missing parent folders are not created by the write; it fails and logs the path.
    EXPECT_FALSE(FileUtils::writeFileAtomically(file("no/such/dir/save.dat"), "x"));
    EXPECT_TRUE(logs.contains("no/such/dir"));
}

}  // namespace
