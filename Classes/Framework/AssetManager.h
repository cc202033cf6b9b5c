#pragma once

/// Loads what every screen shares: the sprite sheets, once, on the loading screen (so that no
/// screen loads a texture while it plays), and the effects that must sound at once in the middle
/// of a game. The sheets' frames stay loaded for the whole run.
///
/// A sheet's frames are known from the loading screen on; its picture is decoded on every core
/// and handed to the renderer when a screen that shows it is about to come (`PrepareImages`): the
/// intro's and the title's on the loading screen, the menus' and the play screen's as their states
/// are entered. Once a screen has arrived, the renderer lets go of the pictures it does not show
/// (`ReleaseImages`): the menus' while a game is played, the play screen's while the menus are
/// shown; they are prepared again before their screen comes back. Pictures of screens the player
/// never opens are never decoded; a renderer that draws nothing (headless runs between
/// screenshots) decodes nothing ahead.
class AssetManager {
public:
    /// Which screens show a shared sheet (bits).
    enum SheetUse : unsigned {
        kStartSheets = 1,  ///< the intro and the title
        kMenuSheets = 2,   ///< the main menu and every screen and pop-up opened from it
        kPlaySheets = 4,   ///< the play screen with its pop-ups and effects
    };

    static AssetManager* Instance();
    static void ReleaseInstance();

    /// The logo screen's frames; the logo screen removes them itself when it ends.
    void LoadLogoAssets();
    /// Every shared sheet, then the preloaded effects.
    void LoadAssets();
    /// The shared sprite sheets, in their fixed order, then `PrepareImages(kStartSheets)`.
    void LoadImages();
    /// Decodes on every core the pictures of the shared sheets that screens of `uses` show and
    /// hands them to the director's renderer, unless it has them already (or draws nothing).
    /// Sheets not loaded yet are skipped.
    void PrepareImages(unsigned uses);
    /// Once a screen showing the sheets of `uses` has arrived (the screen before it is gone):
    /// the director's renderer lets go of the pictures of the shared sheets that no screen of
    /// `uses` shows, and the texture cache of the pictures nothing holds any more (those the gone
    /// screens took by path). Nothing with eager decoding, which keeps every picture for the run.
    void ReleaseImages(unsigned uses);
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
