#pragma once

#include "engine/core/Application.h"

namespace desktop {

/// The application delegate of the demonstration (tovaro-demo --demo): it sets up the
/// director like the game would and shows the demo screen. Going to the background pauses the
/// sound; coming back resumes it. It adds "app" to the state dump: `backgrounds` and `foregrounds`
/// count those calls.
class DemoApp : public engine::Application {
public:
    DemoApp() = default;
    ~DemoApp() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    int backgrounds_ = 0;
    int foregrounds_ = 0;
};

}  // namespace desktop
