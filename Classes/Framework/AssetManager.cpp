/*
 * Loads a fixed table of sprite sheets, tells the renderer which of their textures to prepare or
 * let go as screens change, and preloads and unloads sound effects by file name. LoadImages comes
 * first, because the other image calls find a texture through its loaded sheet and skip sheets
 * that have none. Prepare calls pick sheets by their use bits. Release calls also depend on two
 * remembered values: the uses last given to ReleaseImages and the animals last given to
 * ShowAnimals.
 */
#include "Framework/AssetManager.h"

#include <algorithm>
#include <boost/format.hpp>
#include <string>
#include <vector>

#include "Framework/SoundManager.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureCache.h"

namespace {

AssetManager* gAssetManager = nullptr;

// Not in the shared table, so preparing and releasing by use bits passes this sheet by.
constexpr const char* kLogoSheet = "Animations/ProducerLogo/producerlogo.plist";

struct SharedSheet {
    const char* plist;
    unsigned uses;  // AssetManager::SheetUse bits: the screens that show it
};

// Short names that keep the table's rows readable. The bits of a row are combined with OR: kStart
// | kMenus | kAnimals is 1 + 2 + 16 = 19.
constexpr unsigned kStart = AssetManager::kStartSheets;
constexpr unsigned kMenus = AssetManager::kMenuSheets;
constexpr unsigned kPlay = AssetManager::kPlaySheets;
constexpr unsigned kBoxes = AssetManager::kBoxSheets;
constexpr unsigned kAnimals = AssetManager::kPlayAnimals;

// The shared sheets in the order they load; later sheets may replace frame names of earlier ones.
// The menus show the shop's and the result's pieces of the play sheet; the message boxes the
// equip sheet; the intro and the title the tower and two animals.
const SharedSheet kSharedSheets[] = {
    {"Images/ProducerLogo/Logo.plist", kStart | kMenus},
    {"Images/Equip/equip.plist", kMenus | kBoxes},
    {"Images/Block/block.plist", kStart | kMenus | kPlay},
    {"Images/Enemy/enemy.plist", kMenus | kPlay},
    {"Images/Play/play.plist", kMenus | kPlay},
    {"Images/Leaderboard/leaderboard.plist", kMenus},
    {"Images/Quest/quest.plist", kMenus},
    {"Images/MyInformation/myinformation.plist", kMenus},
    {"Images/Block/BombAni/BombAni.plist", kPlay},
    {"Images/PushNewNoti/pushNewNoti.plist", kMenus | kPlay},
    {"count_num.plist", kPlay},
    {"Images/EnemySpr/bird.plist", kStart | kMenus | kAnimals},
    {"Images/EnemySpr/fmonkey.plist", kMenus | kAnimals},
    {"Images/EnemySpr/fox.plist", kMenus | kAnimals},
    {"Images/EnemySpr/frog.plist", kStart | kMenus | kAnimals},
    {"Images/cake_cutin_new/cake_cutin_new.plist", kPlay},
    {"Images/cutin_new/cutin_new.plist", kPlay},
    {"Images/Effect/effects.plist", kPlay},
    {"Images/Effect/blockstand.plist", kPlay},
    {"Images/Effect/block_buff.plist", kPlay},
    {"Images/game_notice/game_notice.plist", kPlay},
    {"Images/Play/game_theme_bg.plist", kPlay},
};

// The combo effects are numbered 1 to this.
constexpr int kComboEffects = 4;
constexpr const char* kComboEffectFormat = "Play_combo_%d.mp3";
// The upgrade effects are numbered 1 to this.
constexpr int kUpgradeEffects = 4;
constexpr const char* kUpgradeEffectFormat = "Play_upgrade_%d.mp3";

// Preloaded after the combo effects.
const char* const kPreloadedEffects[] = {
    "Play_cakeevent_cutin.mp3",
    "Play_cakeevent_risingedcake.mp3",
    "Play_volcano.mp3",
};

// Unloaded between the combo and the upgrade effects, in this order.
const char* const kPlayEffects[] = {
    "Play_ambience.mp3",      "Play_animal_angry.mp3", "Play_animal_attack.mp3",
    "Play_animal_eat.mp3",    "Play_animal_happy.mp3", "Play_animal_idle.mp3",
    "Play_box_fall_down.mp3", "Play_center_box.mp3",   "Play_countdown.mp3",
    "Play_game_over.mp3",     "Play_go.mp3",           "Play_highscore.mp3",
    "Play_pulled_box.mp3",    "Play_pushed_box.mp3",   "Play_ready.mp3",
    "Play_time_over.mp3",
};

// Unloaded after the upgrade effects.
const char* const kLateEffects[] = {
    "Play_volcano.mp3",
    "Play_cakeevent_cutin.mp3",
    "Play_cakeevent_risingedcake.mp3",
};

// The shared button and pop-up effects, in the effect folder's "Common".
constexpr const char* kCommonFolder = "Common";
const char* const kCommonEffects[] = {
    "Icon_btn_select.mp3",
    "popup_close.mp3",
    "popup_open.mp3",
};

// Fills in the number: "Play_combo_%d.mp3" with 3 gives "Play_combo_3.mp3". Callers take c_str()
// from the temporary result, so that pointer holds only until the end of the call it is passed to.
std::string Numbered(const char* format, int number) {
    return (boost::format(format) % number).str();
}

// The textures of the loaded shared sheets with any of `uses`, in the sheets' order.
std::vector<engine::Texture2D*> SheetTextures(unsigned uses) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    std::vector<engine::Texture2D*> textures;
    // One common bit is enough. For kStartSheets the test picks four rows: Logo, block, bird and
    // frog.
    for (const SharedSheet& sheet : kSharedSheets)
        if ((sheet.uses & uses) != 0)
            if (engine::Texture2D* texture = frames->textureOfSheet(sheet.plist))
                textures.push_back(texture);
    return textures;
}

}  // namespace

// Made on first use. After ReleaseInstance the next call makes a new manager, which has no arrived
// screen and no animals on record.
AssetManager* AssetManager::Instance() {
    if (gAssetManager == nullptr) gAssetManager = new AssetManager;
    return gAssetManager;
}

bool AssetManager::IsDrawing() {
    engine::Director* director = engine::Director::existingInstance();
    return director != nullptr && director->getRenderer() != nullptr;
}

void AssetManager::ReleaseInstance() {
    delete gAssetManager;
    gAssetManager = nullptr;
}

void AssetManager::LoadLogoAssets() {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kLogoSheet);
}

void AssetManager::LoadAssets() {
    LoadImages();
    LoadAnimations();
    LoadParticles();
    LoadPhysicsShapes();
    LoadMusics();
    LoadSounds();
}

void AssetManager::LoadImages() {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // A missing sheet is logged by the cache; the others still load.
    for (const SharedSheet& sheet : kSharedSheets)
        frames->addSpriteFramesWithFile(sheet.plist);
    // Must follow the loop: a sheet that is not loaded yet has no texture to find and would be
    // left out.
    PrepareImages(kStartSheets);
}

void AssetManager::PrepareImages(unsigned uses) {
    if (engine::Renderer* renderer = engine::Director::getInstance()->getRenderer())
        renderer->prepareTextures(SheetTextures(uses));
}

void AssetManager::ReleaseImages(unsigned uses) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // Returning before arrived_ is set leaves it at 0, which also keeps ShowAnimals from releasing
    // anything under eager decoding.
    if (cache->isEagerDecoding()) return;
    // Remembered for later calls: ReleaseBoxImages spares the sheets this screen shows, and
    // ShowAnimals releases others only when the play bit is set here.
    arrived_ = uses;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    std::vector<engine::Texture2D*> unshown;
    for (const SharedSheet& sheet : kSharedSheets) {
        engine::Texture2D* texture = frames->textureOfSheet(sheet.plist);
        if (texture == nullptr) continue;
        // For kPlaySheets (4), block has 1 + 2 + 4 = 7 and stays, while equip has 2 + 8 = 10 and
        // goes. Bird has 19, which shares no bit with 4, so the animal check below decides whether
        // it stays.
        bool shown = (sheet.uses & uses) != 0;
        // The play screen shows two of its four animals.
        if (!shown && (uses & kPlay) != 0 && (sheet.uses & kAnimals) != 0)
            shown = std::find(animals_.begin(), animals_.end(), texture) != animals_.end();
        if (!shown) unshown.push_back(texture);
    }
    if (engine::Renderer* renderer = engine::Director::getInstance()->getRenderer())
        renderer->releaseTextures(unshown);
    // Runs even when there is no renderer, as the cache's own unused pictures do not depend on
    // one.
    cache->removeUnusedTextures();
}

void AssetManager::PrepareBoxImages() {
    PrepareImages(kBoxes);
}

void AssetManager::ComingBoxImages() {
    if (engine::Renderer* renderer = engine::Director::getInstance()->getRenderer())
        renderer->prepareTexturesInBackground(SheetTextures(kBoxes));
}

void AssetManager::ReleaseBoxImages() {
    // Before any screen has arrived (a box over the loading screen) nothing is let go.
    if (arrived_ == 0 || engine::TextureCache::getInstance()->isEagerDecoding()) return;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    std::vector<engine::Texture2D*> unshown;
    // Picks box sheets that the arrived screen does not show. Equip (10) is let go when arrived_
    // is kPlaySheets (4), but kept when it is kMenuSheets (2), because the menus show it too.
    for (const SharedSheet& sheet : kSharedSheets)
        if ((sheet.uses & kBoxes) != 0 && (sheet.uses & arrived_) == 0)
            if (engine::Texture2D* texture = frames->textureOfSheet(sheet.plist))
                unshown.push_back(texture);
    if (engine::Renderer* renderer = engine::Director::getInstance()->getRenderer())
        renderer->releaseTextures(unshown);
}

void AssetManager::ShowAnimals(const std::vector<engine::Texture2D*>& shown, bool releaseOthers) {
    // Recorded before the renderer check and before any early return, so that the next
    // ReleaseImages for the play screen spares these textures. The pointers are only compared by
    // address there, never followed.
    animals_ = shown;
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    if (renderer == nullptr) return;
    // The new animals are prepared before the old ones are released, and this happens whatever
    // releaseOthers says.
    renderer->prepareTextures(shown);
    // Until the play screen has arrived the arrival lets the others go (ReleaseImages).
    if (!releaseOthers || (arrived_ & kPlay) == 0) return;
    // With all four animal sheets loaded and two of their textures in shown, the other two end up
    // in the list. The textures are compared, not the sheet names.
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    std::vector<engine::Texture2D*> others;
    for (const SharedSheet& sheet : kSharedSheets)
        if ((sheet.uses & kAnimals) != 0)
            if (engine::Texture2D* texture = frames->textureOfSheet(sheet.plist))
                if (std::find(shown.begin(), shown.end(), texture) == shown.end())
                    others.push_back(texture);
    renderer->releaseTextures(others);
}

// Leaves animals_ alone: a coming animal counts as shown only once ShowAnimals names it, so a
// ReleaseImages for the play screen in between lists it for release.
void AssetManager::ComingAnimals(const std::vector<engine::Texture2D*>& coming) {
    if (engine::Renderer* renderer = engine::Director::getInstance()->getRenderer())
        renderer->prepareTexturesInBackground(coming);
}

void AssetManager::LoadSounds() {
    SoundManager* sound = SoundManager::Instance();
    for (int i = 1; i <= kComboEffects; ++i)
        sound->PreloadEffect(Numbered(kComboEffectFormat, i).c_str());
    for (const char* effect : kPreloadedEffects)
        sound->PreloadEffect(effect);
}

// Only UnloadSounds has a body; the other steps are empty hooks in the header. The sheets,
// arrived_ and animals_ stay as they were.
void AssetManager::UnloadAssets() {
    UnloadLogoAssets();
    UnloadPhysicsShapes();
    UnloadImages();
    UnloadParticles();
    UnloadAnimations();
    UnloadMusics();
    UnloadSounds();
}

// Covers more than LoadSounds preloads: 4 combo, 16 play, 4 upgrade, 3 late and 3 common effects,
// 30 in all against 7 preloaded. An effect newly added to the game needs an entry in one of these
// lists to be dropped here.
void AssetManager::UnloadSounds() {
    SoundManager* sound = SoundManager::Instance();
    for (int i = 1; i <= kComboEffects; ++i)
        sound->UnloadEffect(Numbered(kComboEffectFormat, i).c_str());
    for (const char* effect : kPlayEffects)
        sound->UnloadEffect(effect);
    for (int i = 1; i <= kUpgradeEffects; ++i)
        sound->UnloadEffect(Numbered(kUpgradeEffectFormat, i).c_str());
    for (const char* effect : kLateEffects)
        sound->UnloadEffect(effect);
    // These lie in a subfolder, so the folder has to be passed along with the name.
    for (const char* effect : kCommonEffects)
        sound->UnloadEffect(effect, kCommonFolder);
}
