// The main loops and the whole host in this process: SDL events in a window (on SDL's dummy
// video driver, so no display is needed) become touches, back keys, typed text, background and
// foreground calls and texture reloads; the headless loop keeps the virtual clock and draws
// pictures on demand; and the host's demo run draws its screen into a screenshot.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/input/TextInput.h"
#include "engine/platform/headless/HeadlessMainLoop.h"
#include "engine/platform/sdl/SdlMainLoop.h"
#include "engine/render/PngCapture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "host/demo/DemoApp.h"
#include "host/desktop/CommandLine.h"
#include "host/desktop/DesktopHost.h"

namespace {

using engine::Color4B;
using engine::Vec2;

// Counts what the host tells the application.
class CountingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }
    int backgrounds = 0, foregrounds = 0;
};

// Records touches (design points) and back keys.
class InputLayer : public engine::Layer {
public:
    // autorelease() gives up the creating reference, so the caller must add the layer to a parent
    // that holds it; the pointer alone does not keep it alive.
    static InputLayer* create() {
        auto* layer = new InputLayer;
        layer->init();
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        layer->autorelease();
        return layer;
    }
    void ccTouchesBegan(const engine::TouchSet& t, engine::Event*) override {
        // Only the first touch of a set is recorded, which is enough here because the mouse stands
        // for a single finger.
        log.push_back({'b', t.front()->getLocation()});
    }
    void ccTouchesMoved(const engine::TouchSet& t, engine::Event*) override {
        log.push_back({'m', t.front()->getLocation()});
    }
    void ccTouchesEnded(const engine::TouchSet& t, engine::Event*) override {
        log.push_back({'e', t.front()->getLocation()});
    }
    void ccTouchesCancelled(const engine::TouchSet& t, engine::Event*) override {
        log.push_back({'c', t.front()->getLocation()});
    }
    void keyBackClicked() override { ++backs; }
    // Each entry is a letter for the phase (b began, m moved, e ended, c cancelled) and the place,
    // in the order of arrival.
    std::vector<std::pair<char, Vec2>> log;
    int backs = 0;
};

// Stands for an edit box that has the focus: it gathers typed text and counts the keys that would
// edit or submit it.
class TypingTarget : public engine::TextInputTarget {
public:
    void insertText(const std::string& utf8) override { text += utf8; }
    void deleteBackward() override { ++deletes; }
    void submitText() override { ++submits; }
    std::string text;
    int deletes = 0, submits = 0;
};

// SDL_PushEvent wants a non-const pointer, hence the copy, and returns 1 only when the event was
// queued. An ASSERT in a helper leaves just the helper; the test itself goes on, marked as failed.
void push(const SDL_Event& e) {
    SDL_Event copy = e;
    ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
}

void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        // The left button is reported as held in every motion event, even before a press. A motion
        // without an earlier button-down event must still not become a touch.
        e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
    }
    push(e);
}

// Sends the key-down alone; no key-up follows.
void pushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    push(e);
}

void pushWindow(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    push(e);
}

// Opens a real SdlMainLoop on SDL's dummy drivers with one scene: a red colour layer under a layer
// that records input. Tests queue SDL events and then call runFrame(), which handles them and runs
// the frame.
class WindowLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // SDL reads the driver variables when its video and audio start, so they have to be set
        // before open() below.
        engine::WindowConfig config;
        config.frameWidth = 352;  // half the design resolution in each direction
        config.frameHeight = 528;
        loop_ = std::make_unique<engine::SdlMainLoop>();
        ASSERT_TRUE(loop_->open(config));
        app_ = std::make_unique<CountingApp>();
        scene_ = engine::Scene::create();
        scene_->addChild(engine::LayerColor::create(Color4B(200, 20, 20, 255)));
        layer_ = InputLayer::create();
        scene_->addChild(layer_);
        engine::Director::getInstance()->runWithScene(scene_);
    }
    // The order matters: the director lets go of the scene and the pool of the nodes still waiting
    // in it while the loop, with its window and renderer, still exists. The loop goes last, and
    // only then are the driver variables taken back.
    void TearDown() override {
        engine::TextInput::setFocus(nullptr);
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
        app_.reset();
        loop_.reset();
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("SDL_AUDIODRIVER");
        engine::setLogToStderr(true);
    }
    std::unique_ptr<engine::SdlMainLoop> loop_;
    std::unique_ptr<CountingApp> app_;
    // Plain pointers that own nothing: the scene is held by the director and the layer by the
    // scene, so both are good only until destroyInstance().
    engine::Scene* scene_ = nullptr;
    InputLayer* layer_ = nullptr;
};

TEST_F(WindowLoopTest, MouseIsOneFingerInDesignPoints) {
    pushMouse(SDL_MOUSEMOTION, 5, 5);  // no button down yet: not a touch
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    pushMouse(SDL_MOUSEMOTION, 110, 60);
    pushMouse(SDL_MOUSEBUTTONUP, 120, 70);
    // One frame takes all queued events, in the order they were pushed.
    ASSERT_TRUE(loop_->runFrame());
    ASSERT_EQ(layer_->log.size(), 3u);
    EXPECT_EQ(layer_->log[0].first, 'b');
    // The design area is 704 x 1056, twice the window each way. Pixel (100, 50) becomes x = 100 *
    // 2 = 200 and y = 1056 - 50 * 2 = 956.
    EXPECT_EQ(layer_->log[0].second, Vec2(200, 956));  // pixels scaled by 2, y turned up
    EXPECT_EQ(layer_->log[1].first, 'm');
    EXPECT_EQ(layer_->log[1].second, Vec2(220, 936));
    EXPECT_EQ(layer_->log[2].first, 'e');
    EXPECT_EQ(layer_->log[2].second, Vec2(240, 916));

    pushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);  // the release will go elsewhere
    ASSERT_TRUE(loop_->runFrame());
    // The open touch ends as cancelled, not as ended, so a button under the finger would not take
    // it for a tap.
    EXPECT_EQ(layer_->log.back().first, 'c');
}

TEST_F(WindowLoopTest, EscapeAndBackspaceAreTheBackKeyUnlessAnEditBoxTypes) {
    pushKey(SDLK_ESCAPE);
    pushKey(SDLK_BACKSPACE);
    ASSERT_TRUE(loop_->runFrame());
    EXPECT_EQ(layer_->backs, 2);

    TypingTarget box;
    engine::TextInput::setFocus(&box);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed array, so the copy is bounded by the array's size. The
    // two characters take 6 bytes of UTF-8 and a terminator.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "玩家");
    push(text);
    pushKey(SDLK_BACKSPACE);
    pushKey(SDLK_RETURN);
    pushKey(SDLK_ESCAPE);  // still the back key
    ASSERT_TRUE(loop_->runFrame());
    EXPECT_EQ(box.text, "玩家");
    EXPECT_EQ(box.deletes, 1);
    EXPECT_EQ(box.submits, 1);
    // Two from the first part and one from Escape. Backspace went to the box this time and is not
    // counted here.
    EXPECT_EQ(layer_->backs, 3);
    EXPECT_TRUE(SDL_IsTextInputActive());
    engine::TextInput::setFocus(nullptr);
    // The loop follows a change of focus when it runs a frame, so SDL's text input is still on
    // until this call.
    ASSERT_TRUE(loop_->runFrame());
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(WindowLoopTest, MinimisingIsTheBackgroundAndNoFramesRunThere) {
    ASSERT_TRUE(loop_->runFrame());
    uint64_t frames = engine::Director::getInstance()->getTotalFrames();
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    // runFrame() returns true in the background as well: the loop is alive, it just does not
    // advance the director.
    ASSERT_TRUE(loop_->runFrame());
    ASSERT_TRUE(loop_->runFrame());
    EXPECT_TRUE(loop_->isInBackground());
    // Two turns in the background, but the application is told once, when the window is minimised.
    EXPECT_EQ(app_->backgrounds, 1);
    EXPECT_EQ(engine::Director::getInstance()->getTotalFrames(), frames);
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    ASSERT_TRUE(loop_->runFrame());
    EXPECT_EQ(app_->foregrounds, 1);
    // The turn that handles the restore also runs a frame, so the count goes up by exactly one.
    EXPECT_EQ(engine::Director::getInstance()->getTotalFrames(), frames + 1);
}

TEST_F(WindowLoopTest, DrawsIntoTheWindowAndReadsTheFrameBack) {
    ASSERT_TRUE(loop_->runFrame());
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(loop_->getRenderer()->readPixels(&rgba, &w, &h));
    ASSERT_EQ(w, 352);
    ASSERT_EQ(h, 528);
    // Four bytes to a pixel, rows one after another: (264 * 352 + 176) * 4 = 372416 is the red
    // byte of the middle pixel. Green and blue follow it.
    size_t centre = (static_cast<size_t>(h / 2) * w + w / 2) * 4;
    EXPECT_EQ(rgba[centre], 200);
    EXPECT_EQ(rgba[centre + 1], 20);
    EXPECT_EQ(rgba[centre + 2], 20);
}

TEST_F(WindowLoopTest, LostRenderDeviceReloadsTexturesAndTellsTheScreens) {
    // 4 x 4 pixels of 4 bytes, all 255: an opaque white square.
    std::vector<uint8_t> px(4 * 4 * 4, 255);
    engine::Sprite* sprite =
        engine::Sprite::createWithTexture(engine::Texture2D::createWithPixels(4, 4, px, "white"));
    sprite->setPosition(100, 100);
    scene_->addChild(sprite);
    // Drawing this frame uploads the sprite's texture, so there is something to lose when the
    // device is reset.
    ASSERT_TRUE(loop_->runFrame());
    EXPECT_GE(loop_->getRenderer()->getUploadedTextureCount(), 1u);
    int told = 0;
    engine::NotificationCenter::getInstance()->addObserver(this, "event_come_to_foreground",
                                                           [&told](engine::Ref*) { ++told; });
    SDL_Event reset{};
    // SDL sends this event when the render device was reset and its textures have to be created
    // again.
    reset.type = SDL_RENDER_DEVICE_RESET;
    push(reset);
    loop_->runFrame();
    EXPECT_EQ(told, 1);
    EXPECT_GE(loop_->getRenderer()->getUploadedTextureCount(), 1u);  // uploaded again while drawing
    // The observer refers to the local counter told, so it must be removed before the test
    // returns.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

TEST_F(WindowLoopTest, ClosingTheWindowOrEndingTheDirectorEndsTheLoop) {
    pushWindow(SDL_WINDOWEVENT_CLOSE);
    // The call that meets the close event already returns false.
    EXPECT_FALSE(loop_->runFrame());
    EXPECT_TRUE(loop_->isQuit());
}

TEST(WindowFit, AFrameThatDoesNotFitShrinksInItsShape) {
    // The frame is 528 x 792 and keeps that 2:3 shape; the tighter side decides the scale. With
    // 768 pixels of height the width is 528 * 768 / 792 = 512, and with 300 of width the height is
    // 792 * 300 / 528 = 450. A frame that fits is not enlarged.
    struct Case {
        int w, h, availableW, availableH, fitW, fitH;
    } cases[] = {
        {528, 792, 1024, 768, 512, 768},   // the game's window on a 768-pixel screen
        {528, 792, 1920, 1080, 528, 792},  // fits: left alone
        {528, 792, 300, 2000, 300, 450},   // too wide
        {528, 792, 0, 0, 528, 792},        // no usable area known: left alone
    };
    for (const Case& c : cases) {
        // Working copies, because fitFrameInside changes the size in place.
        int w = c.w, h = c.h;
        engine::fitFrameInside(&w, &h, c.availableW, c.availableH);
        EXPECT_EQ(w, c.fitW) << c.availableW << " x " << c.availableH;
        EXPECT_EQ(h, c.fitH) << c.availableW << " x " << c.availableH;
    }
}

TEST(WindowFit, TheGamesWindowFitsOnASmallScreenAndTouchesStayInDesignPoints) {
    engine::setLogToStderr(false);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);  // a 1024 x 768 screen
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        engine::WindowConfig config;  // 528 x 792 pixels
        engine::SdlMainLoop loop;
        ASSERT_TRUE(loop.open(config));
        CountingApp app;
        engine::Scene* scene = engine::Scene::create();
        InputLayer* layer = InputLayer::create();
        scene->addChild(layer);
        engine::Director::getInstance()->runWithScene(scene);
        // The frame asked for is 792 pixels high and the screen 768, so open() has shrunk it as in
        // the first case above.
        EXPECT_EQ(loop.getView()->getFrameSize(), engine::Size(512, 768));
        pushMouse(SDL_MOUSEBUTTONDOWN, 256, 384);  // the window's middle
        pushMouse(SDL_MOUSEBUTTONUP, 256, 384);
        ASSERT_TRUE(loop.runFrame());
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(loop.getRenderer()->readPixels(&rgba, &w, &h));
        EXPECT_EQ(w, 512);
        EXPECT_EQ(h, 768);
        ASSERT_EQ(layer->log.size(), 2u);
        // The scale is now 704 / 512 = 1.375: x = 256 * 1.375 = 352 and y = 1056 - 384 * 1.375 =
        // 528. Touches must use the size the window really has, not the one in the config.
        EXPECT_EQ(layer->log[0].second, Vec2(352, 528));  // the design area's middle
        // The director and the pooled nodes go before the end of this block, where the loop that
        // drew them is destroyed.
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("SDL_AUDIODRIVER");
    engine::setLogToStderr(true);
}

TEST(HeadlessLoop, VirtualClockPicturesOnDemandAndEnd) {
    engine::setLogToStderr(false);
    engine::HeadlessConfig config;
    config.frameWidth = 176;
    config.frameHeight = 264;
    // A fixed start makes the clock's reading below predictable.
    config.startTime = 1767225600;
    auto loop = std::make_unique<engine::HeadlessMainLoop>();
    ASSERT_TRUE(loop->open(config));
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(Color4B(10, 200, 30, 255)));
    director->runWithScene(scene);
    EXPECT_EQ(loop->run(90), 90u);
    // Time moves with frames, not with the wall clock: 90 frames of 1/60 second are 1.5 seconds,
    // however fast they ran.
    EXPECT_DOUBLE_EQ(engine::Clock::nowSeconds(), 1767225600 + 1.5);
    engine::Renderer* picture = loop->drawPicture();
    ASSERT_NE(picture, nullptr);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(picture->readPixels(&rgba, &w, &h));
    // Offset 0 is the corner pixel; the colour layer fills the whole picture, so any pixel would
    // show it.
    EXPECT_EQ(rgba[0], 10);
    EXPECT_EQ(rgba[1], 200);
    EXPECT_EQ(director->getTotalFrames(), 90u);  // drawing a picture runs no frame

    director->end();
    // Asked for ten frames, the loop stops after the one in which the director ends and returns
    // the number it ran.
    EXPECT_EQ(loop->run(10), 1u);  // the frame that ends it
    EXPECT_FALSE(loop->runFrame());
    engine::Director::destroyInstance();
    loop.reset();
    // The headless loop put the shared clock on virtual time. It goes back to system time so that
    // later tests do not inherit it.
    engine::Clock::useSystemTime();
    engine::setLogToStderr(true);
}

// The host itself, headless, in this process: the demo screen ends up in the screenshot.
TEST(DesktopHostRun, HeadlessDemoScreenshotShowsTheScreen) {
    engine::setLogToStderr(false);
    std::string dir =
        (std::filesystem::temp_directory_path() / ("tovaro-host-" + std::to_string(::getpid())))
            .string();
    std::string shot = dir + "/demo.png";
    desktop::HostOptions options;
    options.headless = true;
    options.demo = true;
    options.dataDir = dir + "/data";
    options.frames = 30;
    options.screenshot = shot;
    options.startTime = 1767225600;
    int code = 0;
    {
        // The host gets a function that makes the application, not a finished one, so the app is
        // created by the host. The block destroys the host before the screenshot is read.
        desktop::DesktopHost host(options, [] { return std::make_unique<desktop::DemoApp>(); });
        code = host.run();
    }
    EXPECT_EQ(code, desktop::DesktopHost::kExitOk);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(engine::loadPngRgba(shot, &rgba, &w, &h));
    // 528 x 792 is the 704 x 1056 design area scaled by 0.75, which the pixel positions below rely
    // on.
    ASSERT_EQ(w, 528);
    ASSERT_EQ(h, 792);
    // Reads one pixel, with y counted from the top. There is no range check, so x must stay below
    // w and y below h.
    auto at = [&](int x, int y) {
        size_t i = (static_cast<size_t>(y) * w + x) * 4;
        return Color4B(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
    };
    EXPECT_EQ(at(5, 5), Color4B(38, 70, 112, 255));  // the background colour layer
    // The red block of the row: design (127, 760) is pixel (95, 222).
    Color4B red = at(95, 215);
    // Sampled at y = 215, a few pixels above the point worked out (95 = 127 * 0.75, 222 = (1056 -
    // 760) * 0.75). Bounds are used rather than an exact colour, so only a clearly red pixel
    // passes.
    EXPECT_GT(red.r, 150);
    EXPECT_LT(red.g, 120);
    // The title's Chinese text draws light pixels across its line (design y 968: pixel 66).
    int light = 0;
    // Scans 330 pixels along one row, y = (1056 - 968) * 0.75 = 66, and adds 1 for each that is
    // bright in both red and blue. The background, with red 38 and blue 112, adds nothing.
    for (int x = 100; x < 430; ++x)
        light += at(x, 66).r > 200 && at(x, 66).b > 200;
    EXPECT_GT(light, 20);
    // Removed only now, because the screenshot that was read above lies in this directory.
    std::filesystem::remove_all(dir);
    engine::setLogToStderr(true);
}

}  // namespace
