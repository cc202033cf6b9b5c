#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {
class Node;
class Texture2D;
}  // namespace engine

/// What every fuzz target shares: a quiet engine on the virtual clock with a director, a null
/// renderer and a data directory of its own, and the shipped data files as its assets.
namespace fuzz {

/// Sets the engine up once per process (later calls do nothing): the log off stderr (unless
/// `TOVARO_FUZZ_LOG` is set), the virtual clock, a 704 x 1056 director drawing into a null
/// renderer, a fresh temporary data directory (removed at exit) and the source tree's `assets/`
/// as the asset root.
void setUp();

/// The data directory, with a trailing "/".
const std::string& dataDir();
/// Replaces `name` in the data directory with `bytes`.
void writeDataFile(const std::string& name, const uint8_t* bytes, size_t size);
/// Removes every file of the data directory.
void clearDataDir();

/// The input as a string.
inline std::string text(const uint8_t* bytes, size_t size) {
    return std::string(reinterpret_cast<const char*>(bytes), size);
}

/// A 2048 x 2048 white texture made in memory, for sheets and particles read from the input.
engine::Texture2D* texture();

/// Runs `frames` frames with `node` (may be null) as the only child of a fresh running scene,
/// then takes the scene down again.
void runScene(engine::Node* node, int frames);

/// Ends an input: drains the autorelease pool and empties the caches an input may fill (frames,
/// textures, fonts, animations), so every input starts where the first did.
void endInput();

}  // namespace fuzz
