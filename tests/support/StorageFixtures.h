#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

}  // namespace testing_support
