#pragma once

#include <functional>

// What the library a JVM loads (libtovaro.so) asks of whoever links it. No JNI header is needed
// to include this file.

namespace engine {

class Application;

namespace jni {

/// Creates the application delegate that the renderer's first `nativeInit` runs. Defined by the
/// code linked into the library (the game, or a test's own delegate), not by the engine. The
/// library owns the result for the rest of the process; null is logged and nothing runs.
Application* createApplication();

/// Called on the render thread when the graphics context was lost and came back (a later
/// `nativeInit`), before "event_come_to_foreground" is posted. The engine reloads every cached
/// texture itself first; this hook is for whatever else the embedder keeps on the device.
void setContextLostHandler(std::function<void()> handler);

}  // namespace jni
}  // namespace engine
