#pragma once

#include <string>
#include <vector>

namespace demo {

/// Runs the engine's headless demonstration: a small scene with actions, timers, a touch and a
/// scene replacement through a fade, `frames` frames on the virtual clock. Returns the lines it
/// printed.
std::vector<std::string> runHeadlessDemo(int frames);

}  // namespace demo
