#include "Data/PlayerDataManager.h"

#include <climits>

namespace {

PlayerDataManager* gPlayerDataManager = nullptr;

// Experience for a game by its final score: up to `maxTotal` points earn `exp`.
struct ExpStep {
    long long maxTotal;  // points, inclusive
    int exp;             // experience points
};
constexpr ExpStep kExpSteps[] = {{100000, 100}, {250000, 150}, {400000, 250}};
constexpr int kTopExp = 350;  // above the last step

constexpr double kItemBonusPerItem = 0.05;     // of the score
constexpr double kLevelBonusPerLevel = 0.005;  // of the score

// Converting a float at or beyond 2^63 to an integer is undefined: such a total is the largest.
constexpr float kLargestTotal = 9.2233720e18f;

int ExpForTotal(long long total) {
    for (const ExpStep& step : kExpSteps)
        if (total <= step.maxTotal) return step.exp;
    return kTopExp;
}

}  // namespace

PlayerDataManager* PlayerDataManager::Instance() {
    if (gPlayerDataManager == nullptr) gPlayerDataManager = new PlayerDataManager;
    return gPlayerDataManager;
}

void PlayerDataManager::ReleaseInstance() {
    delete gPlayerDataManager;
    gPlayerDataManager = nullptr;
}

long long PlayerDataManager::ResultScore(long long score, int itemCount) {
    itemCount_ = itemCount;
    int level = GetPlayerLevel();
    itemBonus_ = static_cast<float>(static_cast<double>(score) * (itemCount * kItemBonusPerItem));
    levelBonus_ = static_cast<float>(static_cast<double>(score) * (level * kLevelBonusPerLevel));
    levelBonusRate_ = static_cast<float>(level * kLevelBonusPerLevel * 100);
    // Summed in single precision, then truncated toward zero.
    float sum = static_cast<float>(score) + itemBonus_;
    sum = sum + levelBonus_;
    long long total = sum >= kLargestTotal ? LLONG_MAX : static_cast<long long>(sum);
    gameScoreExp_ = ExpForTotal(total);
    AddPlayerExp(gameScoreExp_);
    return total;
}
