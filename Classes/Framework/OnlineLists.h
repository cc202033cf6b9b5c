#pragma once

/// Which screen the online records' lists belong to. The leaderboard's entries and the mailbox's
/// messages live in the platform's records but only as long as the screen that asked for them:
/// a screen takes its list when it enters (the list starts empty), checks that the list is still
/// its own before it reads an answer into it or shows it (a screen closed before its answer came
/// has lost it to the next one), and gives it back when it goes (the list is emptied). Emptying
/// happens only while the platform exists: a screen kept alive by a request may go inside the
/// game manager's destructor, after the records.
class OnlineLists {
public:
    enum List {
        kLeaderboardScores,  ///< `Leaderboard::GetScores()`
        kMailboxMessages,    ///< `MessageBox::GetMessages()`
    };

    /// `screen` (not owned) shows `list` from now on; the list is emptied.
    static void Take(List list, const void* screen);
    /// True while `list` is `screen`'s.
    static bool Owns(List list, const void* screen);
    /// `screen` goes: when `list` is still its, the list is emptied and belongs to nobody.
    static void Release(List list, const void* screen);
};
