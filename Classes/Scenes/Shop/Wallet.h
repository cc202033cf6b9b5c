#pragma once

#include <functional>

/// Every payment the hub's screens make, in one place and in one order: take the payment, then
/// deliver, and write what changed before the frame ends. The gems and coins live in the save
/// file; the lives and the force-unlocked items in the settings store. When a purchase touches
/// both, the save file with the payment is written first and the delivery is made only when that
/// write succeeded, so a process killed at any moment may lose a purchase but never grants one
/// for free.
///
/// The limits are the shop's (99999999 coins, 1004 lives) and hold for every path of these
/// screens that adds to them: a coin purchase counts the coins the live equip screen would refund
/// (`CoinsHeld`), and a refund stops at the limit.
class Wallet {
public:
    /// The most coins the player can hold.
    static constexpr long long kMaxCoin = 99999999;
    /// The most lives the player can hold.
    static constexpr int kMaxLife = 1004;
    /// Gems the fourth equipment slot costs.
    static constexpr int kSlotPrice = 30;
    /// The slot that is bought (0-based); the first three are open from the start.
    static constexpr int kLockedSlot = 3;

    /// The moments of a purchase, in order (not every purchase has all of them).
    enum class Step {
        Paid,           ///< the payment is taken (in memory)
        PaymentSaved,   ///< the save file holding the payment is written
        Delivered,      ///< what was bought is given (in memory)
        DeliverySaved,  ///< the record holding it is written
    };
    /// Told of each step as it happens; tests use it to stop a purchase part way.
    using StepObserver = std::function<void(Step)>;
    static void SetStepObserver(StepObserver observer);

    /// The coin balance plus the prices the live equip screen would give back if it closed now.
    static long long CoinsHeld();
    /// True when `amount` more coins would pass `kMaxCoin` (see CoinsHeld).
    static bool WouldPassCoinLimit(long long amount);
    /// True when `amount` more lives would pass `kMaxLife`.
    static bool WouldPassLifeLimit(int amount);

    /// `coins` for `gems`: one write of the save file. False (nothing changes) when the gems are
    /// short or the coins would pass the limit.
    static bool BuyCoins(int gems, long long coins);
    /// `lives` for `gems`: the gems are taken and saved, then the life bar's step is stopped and
    /// the lives are added (which saves them). False (nothing changes) when the gems are short,
    /// the lives would pass the limit, or the save file could not be written.
    static bool BuyLives(int gems, int lives);
    /// The fourth slot for `kSlotPrice` gems: one write of the save file. False when the gems are
    /// short or the slot is open already.
    static bool UnlockSlot();
    /// The next locked item for `gems`: the gems are taken and saved, then the item is opened
    /// (which saves the player record). False (nothing changes) when the gems are short, no item
    /// is left to open, or the save file could not be written.
    static bool ForceUnlock(int gems);
    /// An item for `coins` (it is equipped in memory only): the coins are taken and saved. False
    /// when they are short.
    static bool PayCoins(int coins);
    /// `gems` for something the server grants (a nickname): the gems are taken and saved before
    /// the request goes. False (nothing changes) when they are short.
    static bool PayGems(int gems);
    /// Gives `gems` back (the server refused or never answered) and writes the save file.
    static void RefundGems(int gems);
    /// Gives `coins` back (an item taken out or not played), at most up to `kMaxCoin` (a refund
    /// that would pass it is cut, logged); `save` writes the save file at once.
    static void Refund(long long coins, bool save = true);

private:
    static void Notify(Step step);
    /// Writes the save file; false (logged) when it could not.
    static bool SaveGameData();
};
