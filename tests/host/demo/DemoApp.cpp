/*
 * Starts the demonstration: it fits the view to a fixed design size, sets the frame rate and runs
 * the demo scene. Later calls for background and foreground are counted and passed on to the sound
 * as pause and resume. The counts are read through a state dump section that lives from launch
 * until the delegate is destroyed.
 */
#include "host/demo/DemoApp.h"

#include <json/value.h>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/StateDump.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "host/demo/DemoLayer.h"

namespace desktop {

namespace {
constexpr double kFrameInterval = 1.0 / 60;  // seconds
constexpr float kDesignWidth = 704;          // points
constexpr float kDesignHeight = 1056;        // points
constexpr const char* kDumpKey = "app";
}  // namespace

DemoApp::~DemoApp() {
    // The section's callback holds this object's pointer, so it must be gone before the object is.
    engine::StateDump::removeSection(kDumpKey);
}

bool DemoApp::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    // Without a view the launch goes on and only the design size is skipped.
    if (engine::View* view = director->getOpenGLView()) {
        view->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                      engine::ResolutionPolicy::ExactFit);
    }
    director->setAnimationInterval(kFrameInterval);
    engine::StateDump::setSection(kDumpKey, [this] {
        Json::Value v(Json::objectValue);
        v["backgrounds"] = backgrounds_;
        v["foregrounds"] = foregrounds_;
        return v;
    });
    director->runWithScene(DemoLayer::scene());
    engine::log("demo: launched the engine's demonstration screen");
    return true;
}

void DemoApp::applicationDidEnterBackground() {
    ++backgrounds_;
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    engine::AudioEngine::getInstance()->pauseAllEffects();
    engine::log("demo: in the background");
}

void DemoApp::applicationWillEnterForeground() {
    ++foregrounds_;
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
    engine::AudioEngine::getInstance()->resumeAllEffects();
    engine::log("demo: back in the foreground");
}

}  // namespace desktop
