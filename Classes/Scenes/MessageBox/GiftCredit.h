#pragma once

#include <string>

/// What receiving a gift credits, by its sku, with the server's count checked first: the game
/// takes nothing a server sends on trust.
///
/// | sku          | credit                                                                 |
/// |--------------|------------------------------------------------------------------------|
/// | "item.topaz" | gems (`GameData::AddTopaz`), the save file written at once             |
/// | "item.coin"  | coins (`GameData::AddCoin`), the save file written at once             |
/// | "item.life"  | lives: the life bar's step stopped, `LifeSystem::AddLifeCnt` (written) |
/// | anything else| nothing                                                                |
///
/// A negative count credits nothing; a count that would take the balance past its limit credits
/// up to the limit: 99999999 coins (counting the coins the equip screen would give back,
/// `Wallet::CoinsHeld`), 1004 lives, the most gems a balance holds (`GameData::kMaxBalance`).
/// Both are logged.
class GiftCredit {
public:
    static constexpr const char* kTopazSku = "item.topaz";
    static constexpr const char* kCoinSku = "item.coin";
    static constexpr const char* kLifeSku = "item.life";

    /// Credits `count` of `sku`; answers what was credited (0 for an unknown sku or a count
    /// refused).
    static long long Credit(const std::string& sku, long long count);
    /// `count`, but at most what takes `balance` to `limit` and at least 0 (logged when cut).
    static long long Allowed(const char* what, long long balance, long long count, long long limit);
};
