/*
 * Keeps one engine alive for the whole process, reached through gEngine, which setUp fills and the
 * data directory and texture helpers use unchecked. An input can write its files, run a node in a
 * scene and then call endInput, which empties the caches but leaves the engine, its view and
 * renderer, and the shared texture in place for the next one.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/render/Renderer.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/BitmapFont.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"

#ifndef TOVARO_SOURCE_ASSETS
// Used when the build defines no path; being relative, it depends on the working directory.
#define TOVARO_SOURCE_ASSETS "assets"
#endif

namespace fuzz {

namespace {

// 2026-01-01 00:00:00 UTC: a fixed start, so a crash replays the same way.
constexpr int64_t kStartTime = 1767225600;
// The side of the texture sheets and particles are put on (pixels): the largest sheet's.
constexpr int kTextureSide = 2048;

struct Engine {
    std::string root;  // the temporary folder, removed at exit
    std::string data;
    std::unique_ptr<engine::View> view;
    std::unique_ptr<engine::NullRenderer> renderer;
    engine::Texture2D* texture = nullptr;  // retained for the whole run
};

// Not deleted at exit, so removeTemporaryFolder can still read root from it.
Engine* gEngine = nullptr;

void removeTemporaryFolder() {
    if (!gEngine) return;
    // The error_code overload reports a failed removal here instead of throwing during exit.
    std::error_code ignored;
    std::filesystem::remove_all(gEngine->root, ignored);
}

}  // namespace

void setUp() {
    if (gEngine) return;
    gEngine = new Engine;
    engine::setLogToStderr(std::getenv("TOVARO_FUZZ_LOG") != nullptr);
    engine::Clock::useVirtualTime(kStartTime);

    // Saving syncs every file it writes: in memory (/dev/shm) that costs nothing, on a disk it
    // would take most of each run.
    std::error_code error;
    std::filesystem::path base = "/dev/shm";
    // Falls back to the system's temporary folder where shared memory is absent or not writable.
    if (!std::filesystem::is_directory(base, error) || ::access(base.c_str(), W_OK) != 0)
        base = std::filesystem::temp_directory_path();
    std::string pattern = (base / "tovaro-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X's inside pattern itself, so afterwards pattern holds the real
    // folder name.
    if (!::mkdtemp(pattern.data())) std::abort();
    gEngine->root = pattern;
    gEngine->data = pattern + "/data/";
    std::atexit(removeTemporaryFolder);
    engine::FileUtils::getInstance()->setWritablePath(gEngine->data);
    ::setenv("TOVARO_ASSET_ROOT", TOVARO_SOURCE_ASSETS, 1);

    // Frame and design size are equal, so one design point is one frame pixel.
    gEngine->view = std::make_unique<engine::View>(704, 1056);
    gEngine->view->setDesignResolutionSize(704, 1056, engine::ResolutionPolicy::ExactFit);
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(gEngine->view.get());
    director->setAnimationInterval(1.0 / 60);
    // Built after the view, whose frame size it takes. The director gets raw pointers to both,
    // while gEngine owns them.
    gEngine->renderer = std::make_unique<engine::NullRenderer>(gEngine->view->getFrameSize());
    director->setRenderer(gEngine->renderer.get());
}

const std::string& dataDir() {
    return gEngine->data;
}

void writeDataFile(const std::string& name, const uint8_t* bytes, size_t size) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the function returns.
    std::ofstream(gEngine->data + name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

void clearDataDir() {
    std::error_code ignored;
    // Subfolders go with their contents, but the data directory itself stays. If it can't be
    // opened, there is nothing to iterate.
    for (const auto& entry : std::filesystem::directory_iterator(gEngine->data, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

engine::Texture2D* texture() {
    if (!gEngine->texture) {
        // Four bytes per pixel, all 0xff: 2048 * 2048 * 4 = 16,777,216 bytes, so it is built only
        // on first use.
        std::vector<uint8_t> pixels(kTextureSide * kTextureSide * 4, 0xff);
        gEngine->texture = engine::Texture2D::createWithPixels(kTextureSide, kTextureSide,
                                                               std::move(pixels), "fuzz-texture");
        // Keeps the texture past the pool drains in endInput, so later calls can return the same
        // object.
        gEngine->texture->retain();
    }
    return gEngine->texture;
}

void runScene(engine::Node* node, int frames) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    if (node) scene->addChild(node);
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    for (int i = 0; i < frames; ++i)
        director->mainLoop();
    // An empty scene takes over, and one more frame lets the switch happen; a call with frames = 3
    // therefore runs mainLoop four times.
    director->replaceScene(engine::Scene::create());
    director->mainLoop();
}

void endInput() {
    // The order matters: pooled objects, frames, animations and fonts can hold textures, so they
    // go before the unused textures are removed. The second drain releases whatever the cleanup
    // itself put into the pool.
    engine::AutoreleasePool::getInstance()->drain();
    engine::AudioEngine::destroyInstance();  // the silent backend keeps a record of every call
    engine::SpriteFrameCache::getInstance()->removeAllSpriteFrames();
    engine::AnimationCache::destroyInstance();
    engine::BitmapFont::purgeCache();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::AutoreleasePool::getInstance()->drain();
}

}  // namespace fuzz
