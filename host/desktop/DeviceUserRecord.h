#pragma once

#include <json/value.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace desktop {

/// What the desktop knows about its "device" and its player, as the game's platform user record
/// wants it from the host ("GetGamePlatformUser"): a JSON object of strings under the user keys.
/// The uuid is made once and kept, with the rest, in `<data dir>/device_user.json`, so the player
/// stays the same from run to run. The record is never written to the log (it holds a password
/// key, empty on the desktop).
class DeviceUserRecord {
public:
    /// The file in the data directory.
    static constexpr const char* kFileName = "device_user.json";

    /// The user keys, in the platform record's order.
    static const std::vector<std::string>& keys();

    /// The record kept in `dataDir`, made (and kept) when there is none. Keys missing from a
    /// kept record are filled in; a kept file that is not a JSON object is moved aside as
    /// `device_user.json.corrupt` (logged) and a new record is made. `random` makes the uuid.
    static Json::Value loadOrCreate(const std::string& dataDir, std::mt19937_64& random);
    /// A version-4 uuid in its usual text form ("8-4-4-4-12" lowercase hex digits).
    static std::string makeUuid(std::mt19937_64& random);
    /// The record as compact JSON text.
    static std::string toText(const Json::Value& record);
    /// The desktop's own values for the device keys (brand, device, model, language, ...).
    static Json::Value deviceValues();
};

}  // namespace desktop
