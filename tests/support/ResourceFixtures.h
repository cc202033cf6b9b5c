#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/BitmapFont.h"
#include "engine/resources/FontTable.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureCache.h"
#include "support/EngineFixture.h"

namespace testing_support {

/// A folder of its own for one test's fixture files, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tovaro-res-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    /// The full path of `name` inside the folder.
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline void writeText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

/// Writes a `w` x `h` PNG (or JPEG when `jpeg`) whose pixel (x, y from the top) is `color(x, y)`.
bool writeImage(const std::string& path, int w, int h,
                const std::function<engine::Color4B(int x, int y)>& color, bool jpeg = false);

inline bool writeSolidImage(const std::string& path, int w, int h,
                            engine::Color4B c = {255, 255, 255, 255}, bool jpeg = false) {
    return writeImage(
        path, w, h, [c](int, int) { return c; }, jpeg);
}

/// A `w` x `h` texture of opaque white pixels (autoreleased).
engine::Texture2D* blankTexture(int w, int h);

/// An engine test that also empties the resource caches after each test.
class ResourceTest : public EngineTest {
protected:
    void TearDown() override {
        engine::AnimationCache::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::BitmapFont::purgeCache();
        engine::TextureCache::destroyInstance();
        engine::FontTable::destroyInstance();
        EngineTest::TearDown();
    }
    TempDir dir_;
};

}  // namespace testing_support
