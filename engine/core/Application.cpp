/*
 * Remembers the application created last and runs its launch hook until it succeeds once.
 */
#include "engine/core/Application.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
Application* gApplication = nullptr;
}

Application::Application() { gApplication = this; }

Application::~Application() {
    // An older application destroyed late must not clear a newer one's pointer.
    if (gApplication == this) gApplication = nullptr;
}

Application* Application::getInstance() { return gApplication; }

bool Application::run() {
    if (launched_) {
        log("Application::run: already launched");
        return true;
    }
    // A refusal leaves the flag false, so `run()` can try again.
    launched_ = applicationDidFinishLaunching();
    if (!launched_) log("Application: launch refused by the application");
    return launched_;
}

}  // namespace engine
