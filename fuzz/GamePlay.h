#pragma once

/// What the game does with its records over a session, for the targets that feed it stored data:
/// games scored and finished, quests reported, claimed and skipped, lives taken and given,
/// statistics counted, items force-unlocked, balances moved by the largest amounts a server
/// answer or a stored value can bring, and the state dump read. Needs the game manager.
namespace fuzz {
void playWithRecords();
}  // namespace fuzz
