#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class EditBox;
class LabelBMFont;
class ProgressTimer;
class Scene;
}  // namespace engine

namespace desktop {

/// The engine's demonstration screen, which the test build of the desktop host, tovaro-demo, runs
/// with --demo (tests/host/demo/main.cpp):
/// sprites of a sheet in a batch node, Chinese text, a bitmap-font counter, a colour panel, a
/// gauge, a button named "demoButton" that counts taps and clicks, and a name box named "demoName"
/// (an edit box over a nine-slice). The back key pauses and resumes the director. Its numbers are
/// the "demo" section of the state dump:
///   taps        times the button fired
///   backPresses times the back key reached the screen
///   gauge       the gauge's fill, 0 to 100
///   counter     the counter label's text
///   name        the text typed into the name box
class DemoLayer : public engine::Layer {
public:
    /// The button's node name (scenarios tap it with `tapNode`).
    static constexpr const char* kButtonName = "demoButton";
    /// The name box's node name (scenarios type into it with `tapNode` and `text`).
    static constexpr const char* kNameBoxName = "demoName";
    /// Seconds the gauge takes to fill.
    static constexpr float kGaugeSeconds = 4;

    static DemoLayer* create();
    /// A scene with the demo's background and this layer on it.
    static engine::Scene* scene();
    ~DemoLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;

    int getTaps() const { return taps_; }

private:
    DemoLayer() = default;
    void addBlocks();
    void addCounter();
    void addButton();
    void addNameBox();
    void addGauge();
    void onButton();
    void tick(float dt);

    int taps_ = 0;
    int backPresses_ = 0;
    float gaugeSeconds_ = 0;
    engine::LabelBMFont* counter_ = nullptr;  // a child
    engine::ProgressTimer* gauge_ = nullptr;  // a child
    engine::EditBox* nameBox_ = nullptr;      // a child
};

}  // namespace desktop
