/*
 * Builds a snapshot of the running game as one JSON object and turns it into text or a file. The
 * collecting step starts from the sections registered with `engine::StateDump`, then adds the
 * host's keys, read at that moment from the director, audio engine, renderer and log. Because the
 * host's keys are assigned last, most of them replace a registered section of the same name, while
 * "state" is only filled in when absent. Writing a file chains the collection, the text form and
 * an atomic write. The object's only state is the start time from which elapsed seconds are
 * measured.
 */
#include "host/desktop/HostStateDump.h"

#include <json/writer.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/StateDump.h"
#include "engine/base/TypeName.h"
#include "engine/core/Director.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

namespace desktop {

namespace {

// Decimal places numbers are written with: microseconds for times, and no float noise.
constexpr unsigned kDumpDecimals = 6;

const char* musicStateName(engine::MusicState state) {
    switch (state) {
        case engine::MusicState::Playing:
            return "playing";
        case engine::MusicState::Paused:
            return "paused";
        // Leaves the switch for the shared return, so a value outside the enum also reads
        // "stopped".
        case engine::MusicState::Stopped:
            break;
    }
    return "stopped";
}

// Looks only at the scene's direct children and keeps those that are layers, in child order.
// Layers nested deeper are not listed.
Json::Value screens() {
    Json::Value out(Json::arrayValue);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // A `dynamic_cast` of a null pointer gives null, so the scene needs no check before this. The
    // check below then covers both no scene and a transition without an incoming one.
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene))
        scene = transition->getInScene();
    if (!scene) return out;
    for (engine::Node* child : scene->getChildren()) {
        if (dynamic_cast<engine::Layer*>(child)) out.append(HostStateDump::className(*child));
    }
    return out;
}

Json::Value audio() {
    engine::AudioEngine* engineAudio = engine::AudioEngine::getInstance();
    Json::Value out(Json::objectValue);
    out["backend"] = engineAudio->getBackend()->getName();
    out["music"] = engineAudio->getBackgroundMusicName();
    out["musicState"] = musicStateName(engineAudio->getBackgroundMusicState());
    // Only the silent backend records its calls, so these two keys are absent with any other
    // backend.
    if (engine::SilentAudioBackend* silent = engineAudio->getSilentBackend()) {
        out["effectsPlayed"] = static_cast<Json::UInt64>(silent->countCalls("playEffect"));
        const engine::AudioCall* last = silent->lastCall("playEffect");
        // Until an effect has been played there is no last call. The empty string keeps the key
        // present.
        out["lastEffect"] = last ? last->name : std::string();
    }
    return out;
}

// What drew the last frame, and how many draw calls and textures it took.
Json::Value render() {
    Json::Value out(Json::objectValue);
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    // Without a renderer the section is an empty object, not null.
    if (!renderer) return out;
    auto* gles = dynamic_cast<engine::Gles2Renderer*>(renderer);
    out["backend"] = gles                                            ? "gles2"
                     : dynamic_cast<engine::SdlRenderer*>(renderer)  ? "sdl"
                     : dynamic_cast<engine::NullRenderer*>(renderer) ? "null"
                                                                     : "other";
    out["drawCalls"] = static_cast<Json::UInt64>(renderer->getDrawCallsLastFrame());
    out["triangles"] = static_cast<Json::UInt64>(renderer->getTrianglesLastFrame());
    out["textures"] = static_cast<Json::UInt64>(renderer->getTexturesLastFrame());
    // These two counters belong to the GLES2 renderer alone, so the keys appear only with it.
    if (gles) {
        out["glDrawCalls"] = static_cast<Json::UInt64>(gles->getGlDrawCallsLastFrame());
        out["uploadedTextures"] = static_cast<Json::UInt64>(gles->getUploadedTextureCount());
    }
    return out;
}

}  // namespace

std::string HostStateDump::demangle(const char* mangled) {
    return engine::demangle(mangled);
}

Json::Value HostStateDump::collect() const {
    engine::Director* director = engine::Director::getInstance();
    Json::Value dump = engine::StateDump::collect();
    engine::TimeOfDay now = engine::Clock::now();
    // The microsecond difference may be negative and the sum still comes out right: from 10 s
    // 900000 to 12 s 100000 it is 2 * 1000000 - 800000 = 1200000, which is written as 1.2.
    int64_t micros =
        (now.seconds - start_.seconds) * 1000000 + (now.microseconds - start_.microseconds);
    dump["frame"] = static_cast<Json::UInt64>(director->getTotalFrames());
    dump["time"] = static_cast<double>(micros) / 1e6;
    // Keeps the key present as null when no section supplied it, and leaves a registered one
    // alone.
    if (!dump.isMember("state")) dump["state"] = Json::Value();
    dump["screens"] = screens();
    dump["paused"] = director->isPaused();
    dump["audio"] = audio();
    dump["render"] = render();
    // Engine objects alive now: flat from game to game when a game leaves nothing behind.
    dump["engine"]["liveObjects"] = static_cast<Json::UInt64>(engine::Ref::liveCount());
    Json::Value log(Json::arrayValue);
    for (const std::string& line : engine::recentLogLines())
        log.append(line);
    dump["log"] = log;
    return dump;
}

std::string HostStateDump::toText(const Json::Value& dump) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    builder["precision"] = kDumpDecimals;
    // Makes the precision count digits after the decimal point instead of significant digits, so a
    // large time keeps its microseconds.
    builder["precisionType"] = "decimal";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, dump) + "\n";
}

bool HostStateDump::writeFile(const std::string& path, std::string* error) const {
    size_t slash = path.find_last_of('/');
    // A bare file name has no directory to create, and for "/dump.json" the slash is at 0, which
    // would leave an empty directory name.
    if (slash != std::string::npos && slash > 0)
        engine::FileUtils::createDirectories(path.substr(0, slash));
    if (!engine::FileUtils::writeFileAtomically(path, toText(collect()))) {
        *error = "cannot write " + path + " (see the log)";
        return false;
    }
    return true;
}

}  // namespace desktop
