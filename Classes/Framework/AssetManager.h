#pragma once

/// Loads what every screen shares: the sprite sheets, once, on the loading screen (so that no
/// screen loads a texture while it plays), and the effects that must sound at once in the middle
/// of a game. The sheets stay loaded for the whole run.
class AssetManager {
public:
    static AssetManager* Instance();
    static void ReleaseInstance();

    /// The logo screen's frames; the logo screen removes them itself when it ends.
    void LoadLogoAssets();
    /// Every shared sheet, then the preloaded effects.
    void LoadAssets();
    /// The shared sprite sheets, in their fixed order.
    void LoadImages();
    /// Frame animations are built from the sheets' frames when needed: nothing to load.
    void LoadAnimations() {}
    /// Particle systems are read when they start: nothing to load.
    void LoadParticles() {}
    /// The physics shapes are built in code: nothing to load.
    void LoadPhysicsShapes() {}
    /// Music streams when it plays: nothing to load.
    void LoadMusics() {}
    /// The effects that start in the middle of a game: combo levels, the cake event, the volcano.
    void LoadSounds();

    /// Drops the preloaded and played effects; everything else stays.
    void UnloadAssets();
    void UnloadLogoAssets() {}
    void UnloadPhysicsShapes() {}
    void UnloadImages() {}
    void UnloadParticles() {}
    void UnloadAnimations() {}
    void UnloadMusics() {}
    /// Drops the game's effects from the engine's effect cache.
    void UnloadSounds();

private:
    AssetManager() = default;
};
