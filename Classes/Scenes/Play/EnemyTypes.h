#pragma once

/// The side of the play screen an animal sits on. Int-sized: also a sprite tag.
enum enemyDirection : int {
    ENEMY_LEFT = 0,
    ENEMY_RIGHT = 1,
};

/// What an animal does. The value indexes `kEnemyActions` and, within a kind, the animations.
enum enemyActionType : int {
    ENEMY_ANGRY = 0,
    ENEMY_ATTACK = 1,
    ENEMY_EAT = 2,
    ENEMY_HAPPY = 3,
    ENEMY_DAMAGE = 4,
    ENEMY_IDLE = 5,
};

/// Number of animal kinds; a kind index is the `BlockColor` the animal eats.
inline constexpr int kEnemyKindCount = 4;
/// Number of actions (`enemyActionType`).
inline constexpr int kEnemyActionCount = 6;
/// Satiety of a new animal (gauge percent).
inline constexpr int kEnemyStartSatiety = 40;
/// At this satiety or above an animal leaves full; at 0 or below it leaves hungry.
inline constexpr int kEnemyFullSatiety = 100;
/// Seconds per animation frame of every animal action.
inline constexpr float kEnemyFrameDelay = 0.08f;

/// One action: its word (animation suffix and gallery timeline), its sound, how many times its
/// animation repeats, and whether it pushes the tower.
struct EnemyActionInfo {
    const char* word;
    const char* sound;
    int repeats;
    bool pushes;
};

/// The actions in `enemyActionType` order.
inline constexpr EnemyActionInfo kEnemyActions[kEnemyActionCount] = {
    {"angry", "Play_animal_angry.mp3", 1, true},    {"attack", "Play_animal_attack.mp3", 1, true},
    {"eat", "Play_animal_eat.mp3", 1, false},       {"happy", "Play_animal_happy.mp3", 1, false},
    {"damage", "Play_animal_damage.mp3", 1, false}, {"idle", "Play_animal_idle.mp3", 4, false},
};

/// One animal kind: the animation prefix, the name the play screen reports (`GetEnemyFrameName`,
/// also the gallery's kind name), the satiety gauge's front frame, the two cut-in pictures, the
/// sprite sheet texture and the first frame.
struct EnemyKindInfo {
    const char* prefix;
    const char* name;
    const char* gaugeFrontFrame;
    const char* cutinAngryFrame;
    const char* cutinHappyFrame;
    const char* texture;
    const char* firstFrame;
};

/// The kinds in kind (= colour) order.
inline constexpr EnemyKindInfo kEnemyKinds[kEnemyKindCount] = {
    {"bird", "bird", "satiety-guage_blue.png", "cutin_angry_blue.png", "cutin_happy_blue.png",
     "Images/EnemySpr/bird.png", "bird_idle0001.png"},
    {"frog", "frog", "satiety-guage_green.png", "cutin_angry_green.png", "cutin_happy_green.png",
     "Images/EnemySpr/frog.png", "frog_idle0001.png"},
    {"fmonkey", "foxmonkey", "satiety-guage_red.png", "cutin_angry_red.png", "cutin_happy_red.png",
     "Images/EnemySpr/fmonkey.png", "fmonkey_idle0001.png"},
    {"fox", "fox", "satiety-guage_yellow.png", "cutin_angry_yellow.png", "cutin_happy_yellow.png",
     "Images/EnemySpr/fox.png", "fox_idle0001.png"},
};

/// One frame animation: its frames are "%s%04d.png" with the name and the numbers first frame
/// to frame count.
struct EnemyAnimationInfo {
    int frameCount;
    int firstFrame;
    const char* name;
};

/// Every animation, in kind order and, within a kind, in action order:
/// `kEnemyAnimations[kind * kEnemyActionCount + action]`.
inline constexpr EnemyAnimationInfo kEnemyAnimations[kEnemyKindCount * kEnemyActionCount] = {
    {14, 1, "bird_angry"},    {13, 1, "bird_attack"},   {9, 1, "bird_eat"},
    {15, 1, "bird_happy"},    {7, 1, "bird_damage"},    {15, 1, "bird_idle"},
    {26, 1, "frog_angry"},    {9, 1, "frog_attack"},    {12, 1, "frog_eat"},
    {16, 1, "frog_happy"},    {7, 1, "frog_damage"},    {25, 1, "frog_idle"},
    {25, 1, "fmonkey_angry"}, {8, 1, "fmonkey_attack"}, {13, 1, "fmonkey_eat"},
    {17, 1, "fmonkey_happy"}, {7, 1, "fmonkey_damage"}, {11, 1, "fmonkey_idle"},
    {21, 1, "fox_angry"},     {18, 1, "fox_attack"},    {9, 1, "fox_eat"},
    {20, 1, "fox_happy"},     {7, 1, "fox_damage"},     {18, 1, "fox_idle"},
};

/// The animation of `kind` (0 to 3) and `action`.
inline constexpr const EnemyAnimationInfo& EnemyAnimation(int kind, enemyActionType action) {
    return kEnemyAnimations[kind * kEnemyActionCount + action];
}
