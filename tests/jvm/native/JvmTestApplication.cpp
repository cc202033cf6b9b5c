// The JVM test's own application delegate, linked into the test's libtovaro.so. It runs a scene
// that records touches, the back key and frames, calls the host's static methods through the
// bridge, shows an edit box whose keyboard is the host's, and keeps what it saw as text lines,
// which the Java side fetches with JvmHostTest.nativeObservations() and checks. The scene also
// draws a known picture (a colour background and a four-colour sprite from a file), which the
// Java side reads back from the GL surface when it gave the library one.
#include <jni.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/NotificationCenter.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EngineThread.h"
#include "engine/core/View.h"
#include "engine/host/HostBridge.h"
#include "engine/input/Touch.h"
#include "engine/platform/jni/JniApplication.h"
#include "engine/platform/jni/JniSupport.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/PngCapture.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/EditBox.h"

using engine::HostBridge;

namespace {

// What the Java side answers to "GetVersionInfo" in this test, and what the native side sends
// back: Chinese text and a character outside the basic plane, in UTF-8.
const std::string kExpectedVersion = "版本 1.0 中文 🐼";
const std::string kNativeText = "来自引擎：你好，世界 🎮";

// The picture (JvmHostTest checks it): this background, and a 16 x 16 texture of four colours
// (red, green on top; blue, white below) shown 200 x 200 points large at the design's centre.
const engine::Color4B kBackground(30, 60, 90, 255);
constexpr int kSpriteTexels = 16;
constexpr float kSpritePoints = 200;

std::mutex gMutex;
std::vector<std::string> gObservations;
int gUpdates = 0;

void observe(const std::string& line) {
    std::lock_guard<std::mutex> lock(gMutex);
    gObservations.push_back(line);
}

std::string yesNo(bool value) {
    return value ? "yes" : "no";
}
std::string trueFalse(bool value) {
    return value ? "true" : "false";
}

std::string touchLine(const char* phase, const engine::TouchSet& touches) {
    std::string line = std::string("touch ") + phase;
    for (engine::Touch* t : touches) {
        char text[64];
        std::snprintf(text, sizeof text, " %d@(%.0f,%.0f)", t->getID(),
                      std::round(t->getLocation().x), std::round(t->getLocation().y));
        line += text;
    }
    return line;
}

class ProbeLayer : public engine::Layer {
public:
    static ProbeLayer* create() {
        auto* layer = new ProbeLayer;
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        setKeypadEnabled(true);
        scheduleUpdate();
        return true;
    }
    void update(float) override {
        if (++gUpdates == 1) {
            // A call from inside a frame, on the render thread.
            observe("onSystemGc found=" + yesNo(HostBridge::callStaticVoid("onSystemGc")));
        }
    }
    void ccTouchesBegan(const engine::TouchSet& touches, engine::Event*) override {
        observe(touchLine("began", touches));
    }
    void ccTouchesMoved(const engine::TouchSet& touches, engine::Event*) override {
        observe(touchLine("moved", touches));
    }
    void ccTouchesEnded(const engine::TouchSet& touches, engine::Event*) override {
        observe(touchLine("ended", touches));
    }
    void ccTouchesCancelled(const engine::TouchSet& touches, engine::Event*) override {
        observe(touchLine("cancelled", touches));
    }
    void keyBackClicked() override { observe("back key"); }

private:
    ProbeLayer() = default;
};

// An edit box in the lower part of the screen, clear of the probe's touches: its keyboard is the
// host's ("ShowKeyboard", "HideKeyboard", text back through nativeCommitText).
class NameBox : public engine::EditBoxDelegate {
public:
    static constexpr int kMaxLength = 12;
    engine::EditBox* create() {
        engine::EditBox* box = engine::EditBox::create(engine::Size(464, 50), nullptr);
        box->setPosition(engine::Vec2(352, 200));  // frame pixels (176, 428) at half size
        box->setMaxLength(kMaxLength);
        box->setText("玩家");
        box->setDelegate(this);
        return box;
    }
    void editBoxEditingDidBegin(engine::EditBox* box) override {
        observe("editBox began text=" + box->getText() +
                " thread=" + (engine::EngineThread::isEngineThread() ? "engine" : "other"));
    }
    void editBoxEditingDidEnd(engine::EditBox*) override { observe("editBox ended"); }
    void editBoxTextChanged(engine::EditBox*, const std::string& text) override {
        observe("editBox changed text=" + text +
                " thread=" + (engine::EngineThread::isEngineThread() ? "engine" : "other"));
    }
    void editBoxReturn(engine::EditBox* box) override {
        observe("editBox return text=" + box->getText());
    }
};

NameBox gNameBox;

// Every signature once, a method the host lacks, a known name under the wrong signature, a host
// method that throws, and a call from a thread the JVM does not know.
void probeHostMethods() {
    std::string version;
    bool found = HostBridge::callStaticString("GetVersionInfo", &version);
    observe("GetVersionInfo found=" + yesNo(found) + " value=" + version);
    observe("GetVersionInfo intact=" + yesNo(version == kExpectedVersion));
    found = HostBridge::callStaticVoidStringString("KakaoLinkHadler", version, kNativeText);
    observe("KakaoLinkHadler found=" + yesNo(found));

    bool agreed = false;  // the caller's default
    found = HostBridge::callStaticBool("IsAgreeCheckedOnSomeOtherHost", &agreed);
    observe("IsAgreeCheckedOnSomeOtherHost found=" + yesNo(found) + " value=" + trueFalse(agreed));
    bool asBool = true;
    found = HostBridge::callStaticBool("GetVersionInfo", &asBool);
    observe("GetVersionInfo()Z found=" + yesNo(found) + " value=" + trueFalse(asBool));

    bool online = true;
    found = HostBridge::callStaticBool("IsNetworkConnection", &online);
    observe("IsNetworkConnection found=" + yesNo(found) + " value=" + trueFalse(online));
    found = HostBridge::callStaticVoidBool("ShowProgressBar", true);
    observe("ShowProgressBar found=" + yesNo(found));
    bool shown = false;
    found = HostBridge::callStaticBoolBool("ShowWebViewAgreeHadler", true, &shown);
    observe("ShowWebViewAgreeHadler found=" + yesNo(found) + " value=" + trueFalse(shown));
    found = HostBridge::callStaticVoid("RegistOnGCM");
    observe("RegistOnGCM found=" + yesNo(found));

    std::string user = "default";
    found = HostBridge::callStaticString("GetGamePlatformUser", &user);
    observe("GetGamePlatformUser found=" + yesNo(found) + " value=" + user);

    std::thread worker([] {
        std::string dir;
        bool answered = HostBridge::callStaticString("GetInternalPrivateGameDataDirectory", &dir);
        observe("thread GetInternalPrivateGameDataDirectory found=" + yesNo(answered) +
                " value=" + dir);
    });
    worker.join();
}

// The four-colour texture as a PNG file, so that it comes from the texture cache (which reloads
// it after a lost context) as the game's pictures do.
std::string writeSpriteFile() {
    std::vector<uint8_t> px(kSpriteTexels * kSpriteTexels * 4);
    for (int y = 0; y < kSpriteTexels; ++y) {
        for (int x = 0; x < kSpriteTexels; ++x) {
            bool right = x >= kSpriteTexels / 2, below = y >= kSpriteTexels / 2;
            uint8_t r = !below ? (right ? 0 : 255) : (right ? 255 : 0);
            uint8_t g = !below ? (right ? 255 : 0) : (right ? 255 : 0);
            uint8_t b = !below ? 0 : 255;
            uint8_t* p = &px[(static_cast<size_t>(y) * kSpriteTexels + x) * 4];
            p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
        }
    }
    // In the host's data directory, which the test makes for this run.
    std::string dir = std::filesystem::temp_directory_path().string();
    HostBridge::callStaticString("GetInternalPrivateGameDataDirectory", &dir);
    std::string path = dir + "/probe-sprite.png";
    return engine::savePngRgba(path, kSpriteTexels, kSpriteTexels, px) ? path : std::string();
}

engine::Scene* probeScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(kBackground));
    std::string file = writeSpriteFile();
    if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file)) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        sprite->setScale(kSpritePoints / kSpriteTexels);
        sprite->setPosition(704 / 2, 1056 / 2);
        scene->addChild(sprite);
    }
    return scene;
}

class JvmTestApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        engine::Director* director = engine::Director::getInstance();
        engine::View* view = director->getOpenGLView();
        char frame[64];
        std::snprintf(frame, sizeof frame, "launched frame=%.0fx%.0f", view->getFrameSize().width,
                      view->getFrameSize().height);
        observe(frame);
        bool gles = dynamic_cast<engine::Gles2Renderer*>(director->getRenderer()) != nullptr;
        observe(std::string("renderer=") + (gles ? "gles2" : "null"));
        view->setDesignResolutionSize(704, 1056, engine::ResolutionPolicy::ExactFit);
        director->setAnimationInterval(1.0 / 60);
        engine::jni::setContextLostHandler([] { observe("context lost handler"); });
        engine::NotificationCenter::getInstance()->addObserver(
            this, "event_come_to_foreground",
            [](engine::Ref*) { observe("notification event_come_to_foreground"); });
        probeHostMethods();
        engine::Scene* scene = probeScene();
        scene->addChild(ProbeLayer::create());
        scene->addChild(gNameBox.create());
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        engine::Director::getInstance()->pause();
        observe("background after " + std::to_string(gUpdates) + " updates");
    }
    void applicationWillEnterForeground() override {
        observe("foreground after " + std::to_string(gUpdates) + " updates");
        engine::Director::getInstance()->resume();
    }
};

}  // namespace

namespace engine {
namespace jni {

Application* createApplication() {
    return new JvmTestApplication;
}

}  // namespace jni
}  // namespace engine

extern "C" JNIEXPORT jobjectArray JNICALL
Java_com_qorun_tovaro_test_JvmHostTest_nativeObservations(JNIEnv* env, jclass) {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        lines = gObservations;
    }
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass) return nullptr;
    jobjectArray result =
        env->NewObjectArray(static_cast<jsize>(lines.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    if (!result) return nullptr;
    for (size_t i = 0; i < lines.size(); ++i) {
        jstring line = engine::JniSupport::newString(env, lines[i]);
        if (!line) return nullptr;
        env->SetObjectArrayElement(result, static_cast<jsize>(i), line);
        env->DeleteLocalRef(line);
    }
    return result;
}
