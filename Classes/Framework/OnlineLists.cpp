/*
 * Lends each platform list to one screen at a time: taking it empties the list and records the
 * screen, and releasing it works only for the screen still recorded.
 */
#include "Framework/OnlineLists.h"

#include "Framework/GameManager.h"
#include "Platform/GamePlatform.h"
#include "Platform/Leaderboard.h"
#include "Platform/MessageBox.h"

namespace {

// Indexed by the List value; the pointers are compared, never dereferenced.
const void* gOwners[2] = {nullptr, nullptr};

void Empty(OnlineLists::List list) {
    GamePlatform* platform =
        GameManager::HasInstance() ? GameManager::Instance()->GetGamePlatform() : nullptr;
    if (platform == nullptr) return;
    if (list == OnlineLists::kLeaderboardScores)
        platform->GetLeaderboard()->GetScores().clear();
    else
        platform->GetMessageBox()->GetMessages().clear();
}

}  // namespace

void OnlineLists::Take(List list, const void* screen) {
    Empty(list);
    gOwners[list] = screen;
}

bool OnlineLists::Owns(List list, const void* screen) {
    return gOwners[list] == screen;
}

void OnlineLists::Release(List list, const void* screen) {
    // If A took the list and then B did, A's late release stops here and B keeps its entries.
    if (gOwners[list] != screen) return;
    gOwners[list] = nullptr;
    Empty(list);
}
