#pragma once

namespace engine {

/// The game's side of the engine's start-up and lifecycle. The game derives its application
/// delegate from it; the host creates that delegate once, calls `run()`, then drives frames and
/// reports going to the background and back.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The application created last, or null.
    static Application* getInstance();

    /// The engine has started: set up the director and run the first scene. Return false to quit.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The host went to the background (the window was minimised, the phone locked).
    virtual void applicationDidEnterBackground() = 0;
    /// The host came back to the foreground.
    virtual void applicationWillEnterForeground() = 0;

    /// Launches the application: calls `applicationDidFinishLaunching` once. Returns its answer.
    bool run();
    /// True after `run()` launched successfully.
    bool isLaunched() const { return launched_; }

private:
    bool launched_ = false;
};

}  // namespace engine
