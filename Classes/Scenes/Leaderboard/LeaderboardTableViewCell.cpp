#include "Scenes/Leaderboard/LeaderboardTableViewCell.h"

#include <cstdio>

#include "Framework/UI/DisplayText.h"
#include "Framework/Utility.h"
#include "Platform/Score.h"
#include "engine/base/Log.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"

namespace {

// Positions in the 518 x 125 row (points), from its bottom-left corner.
constexpr float kRankX = 55, kRankY = 60, kRankWidth = 80;
constexpr float kMedalX = 30, kMedalY = 35;
constexpr float kNicknameX = 135, kNicknameY = 55;
constexpr float kNicknameWidth = 400, kNicknameHeight = 50;
constexpr float kScoreX = 138, kScoreY = 25, kScoreScale = 0.8f;
constexpr float kNicknameFontSize = 30;
constexpr const char* kNicknameFont = "Helvetica";
constexpr const char* kRankFont = "Fonts/rank.fnt";
constexpr const char* kScoreFont = "Fonts/score2.fnt";
// What the score label is made with, before its first entry.
constexpr const char* kScorePlaceholder = "000,000,000,000";
// The nickname's colour on the light rows.
const engine::Color3B kNicknameColor{84, 58, 38};

// The cast gives null both when no child has the tag and when the child is of another type, so
// callers test the result before using it.
template <class T>
T* Child(engine::Node* parent, int tag) {
    return dynamic_cast<T*>(parent->getChildByTag(tag));
}

}  // namespace

LeaderboardTableViewCell* LeaderboardTableViewCell::create() {
    auto* cell = new LeaderboardTableViewCell;
    cell->init();
    cell->Build();
    cell->autorelease();
    return cell;
}

// Row 0 gives "cell_01.png"; every later row gives "cell_02.png".
std::string LeaderboardTableViewCell::BackgroundFrame(unsigned row) {
    char frame[32];
    std::snprintf(frame, sizeof frame, "cell_%02d.png", row == 0 ? 1 : 2);
    return frame;
}

// Rows past the third also get the bronze frame. Refresh() sets the frame before it hides the
// medal there, so the name must be a real frame for them too.
const char* LeaderboardTableViewCell::MedalFrame(unsigned row) {
    if (row == 0) return "icon_gold.png";
    if (row == 1) return "icon_silver.png";
    return "icon_bronze.png";
}

// The background goes in at z-order 0 and the rest at 1, so they are drawn over it. The frames for
// row 0 only hold the place until Refresh() sets the row's own.
void LeaderboardTableViewCell::Build() {
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName(BackgroundFrame(0));
    background->setAnchorPoint(engine::Vec2(0, 0));
    background->setName("background");
    addChild(background, 0, kBackgroundTag);

    engine::LabelBMFont* rank =
        engine::LabelBMFont::create("", kRankFont, kRankWidth, engine::TextHAlignment::Center);
    // Anchored at its middle, unlike the other children, so numbers of one or several digits stay
    // centred on the same point.
    rank->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    rank->setPosition(kRankX, kRankY);
    rank->setName("rank");
    addChild(rank, 1, kRankTag);

    engine::Sprite* medal = engine::Sprite::createWithSpriteFrameName(MedalFrame(0));
    medal->setAnchorPoint(engine::Vec2(0, 0));
    medal->setPosition(kMedalX, kMedalY);
    medal->setName("medal");
    addChild(medal, 1, kMedalTag);

    engine::LabelTTF* nickname = engine::LabelTTF::create(
        "", kNicknameFont, kNicknameFontSize, engine::Size(kNicknameWidth, kNicknameHeight),
        engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    nickname->setAnchorPoint(engine::Vec2(0, 0));
    nickname->setPosition(kNicknameX, kNicknameY);
    nickname->setColor(kNicknameColor);
    nickname->setName("nickname");
    addChild(nickname, 1, kNicknameTag);

    engine::LabelBMFont* score = engine::LabelBMFont::create(kScorePlaceholder, kScoreFont);
    score->setScale(kScoreScale);
    score->setAnchorPoint(engine::Vec2(0, 0));
    score->setPosition(kScoreX, kScoreY);
    score->setName("score");
    addChild(score, 1, kScoreTag);
}

// Medal and rank are each set visible or hidden on every call, because the cell may still carry
// the state of an earlier row. Row 2 shows the bronze medal and hides the rank "3"; row 3 hides
// the medal and shows "4".
std::string LeaderboardTableViewCell::Refresh(unsigned row, const GamePlatforms::Score& entry) {
    const bool medalRow = row < kMedalRows;
    if (auto* background = Child<engine::Sprite>(this, kBackgroundTag))
        background->setDisplayFrameWithName(BackgroundFrame(row));
    if (auto* medal = Child<engine::Sprite>(this, kMedalTag)) {
        medal->setDisplayFrameWithName(MedalFrame(row));
        medal->setVisible(medalRow);
    }
    if (auto* rank = Child<engine::LabelBMFont>(this, kRankTag)) {
        rank->setString(std::to_string(row + 1));
        rank->setVisible(!medalRow);
    }
    engine::log("user name = %s", entry.GetUserNickname().c_str());
    if (auto* nickname = Child<engine::LabelTTF>(this, kNicknameTag))
        nickname->setString(DisplayText::OneLine(entry.GetUserNickname(), kNicknameFont,
                                                 kNicknameFontSize, kNicknameWidth));
    // Made outside the label check, so the caller gets the text even when no score label is found.
    const std::string scoreText = Utility::AddComma(entry.GetScore());
    if (auto* score = Child<engine::LabelBMFont>(this, kScoreTag)) score->setString(scoreText);
    return scoreText;
}
