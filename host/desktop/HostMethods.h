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
/// - "IsNetworkConnection" ()Z: false with --offline, else true; with --offline every HTTP
///   request fails too, without leaving the machine (`engine::HttpClient::setOffline`)
/// - "ShowKeyboard" (Ljava/lang/String;I)V and "HideKeyboard" ()V: logged (headless runs type
///   into the focused edit box directly; the window uses SDL's text input)
/// - "GetGamePlatformServerUrl" ()String: the game server's base URL, with --server only
void addHostMethods(engine::NativeHostTable& table, const HostOptions& options,
                    const std::string& dataDir);

/// The project version the host reports ("0.1.0").
const char* hostVersion();

}  // namespace desktop
