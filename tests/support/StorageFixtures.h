#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/storage/UserDefault.h"

namespace testing_support {

/// A data directory of its own for each test, set as the writable path and removed afterwards.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tovaro-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        engine::FileUtils::getInstance()->setWritablePath(dir_);
        engine::UserDefault::destroyInstance();
    }
    void TearDown() override {
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath("");
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        engine::setLogToStderr(true);
    }
    std::string file(const std::string& name) const { return dir_ + "/" + name; }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string dir_;
};

/// The two ways a data file can be there and yet unreadable, as modes of its folder and of the
/// file: an unreadable file in a folder the game may write (where writing over it would succeed),
/// and an unreadable folder.
struct UnreadablePlace {
    const char* what;
    mode_t dirMode;
    mode_t fileMode;
};
inline constexpr UnreadablePlace kUnreadablePlaces[] = {
    {"the file is unreadable in a writable folder", 0777, 0000},
    {"the data directory is unreadable", 0000, 0600},
};

/// Runs `body` in a child process that file permissions bind (as root it becomes the user
/// nobody, since root reads any file whatever its mode) and returns its result: the child's
/// exit code, or -1 when it did not exit normally. The child must not use GoogleTest's
/// assertions; it reports through the code.
inline int runBoundByFilePermissions(const std::function<int()>& body) {
    pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace testing_support
