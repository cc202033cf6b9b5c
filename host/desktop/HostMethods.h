#pragma once

#include <string>

namespace engine {
class NativeHostTable;
}

namespace desktop {

struct HostOptions;

/// Fills `table` with the host methods the desktop host answers itself:
/// - "GetInternalPrivateGameDataDirectory" ()String: `dataDir` (the host's private data folder)
/// - "GetVersionInfo" ()String: the project's version
/// - "IsNetworkConnection" ()Z: false with --offline, else true
void addHostMethods(engine::NativeHostTable& table, const HostOptions& options,
                    const std::string& dataDir);

/// The project version the host reports ("0.1.0").
const char* hostVersion();

}  // namespace desktop
