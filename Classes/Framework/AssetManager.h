#pragma once

#include <vector>

namespace engine {
class Texture2D;
}  // namespace engine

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
        /// The message boxes' panel and buttons: made ready when a box is about to show over a
        /// screen that does not show them (`PrepareBoxImages`), let go when it closes.
        kBoxSheets = 8,
        /// The four animals of the play screen, which holds only the two on screen and, while
        /// one is about to be replaced, the ones that may come (`ShowAnimals`, `ComingAnimals`).
        kPlayAnimals = 16,
    };

    static AssetManager* Instance();
    /// True when a renderer draws the game's frames (not in tests of a layer on its own): the
    /// calls below that hand pictures to the renderer are wanted only then.
    static bool IsDrawing();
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
    /// `kPlaySheets` keeps the animals the play screen shows (`ShowAnimals`) and lets go of the
    /// others.
    void ReleaseImages(unsigned uses);
    /// A message box is about to show: its sheets are made ready (at once, before its first
    /// frame; the game is paused under a box) unless the renderer has them already.
    void PrepareBoxImages();
    /// A screen that shows the message boxes' sheets will come in a moment (the result pop-up
    /// after a game): they start decoding on a worker thread; `PrepareBoxImages` finishes them.
    void ComingBoxImages();
    /// A message box was closed and no other is open, or the play screen starts a new game
    /// after the result: the renderer lets go of the box's sheets unless the screen that arrived
    /// last shows them.
    void ReleaseBoxImages();
    /// The play screen shows these animals' pictures (the two on screen) from now on: they are
    /// made ready at once; with `releaseOthers`, once the play screen has arrived, the renderer
    /// lets go of the other animals' (a screen still fading out may show them before that).
    void ShowAnimals(const std::vector<engine::Texture2D*>& shown, bool releaseOthers);
    /// One of these animals will come on screen in a moment: their pictures start decoding on
    /// a worker thread, and the next `ShowAnimals` finishes them.
    void ComingAnimals(const std::vector<engine::Texture2D*>& coming);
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

    unsigned arrived_ = 0;                     // the uses of the screen that arrived last
    std::vector<engine::Texture2D*> animals_;  // the animals the play screen shows (not held)
};
