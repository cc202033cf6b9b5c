#include "host/desktop/HostMethods.h"

#include "engine/base/Log.h"
#include "engine/host/HostKeyboard.h"
#include "engine/host/NativeHostTable.h"
#include "engine/net/HttpClient.h"
#include "host/desktop/CommandLine.h"

#ifndef TOVARO_VERSION
#define TOVARO_VERSION "0.0.0"
#endif

namespace desktop {

void addHostMethods(engine::NativeHostTable& table, const HostOptions& options,
                    const std::string& dataDir) {
    table.setString("GetInternalPrivateGameDataDirectory", [dataDir] { return dataDir; });
    table.setString("GetVersionInfo", [] { return std::string(hostVersion()); });
    bool online = !options.offline;
    table.setBool("IsNetworkConnection", [online] { return online; });
    // Offline is a device without a data connection: the game's requests fail as a phone's
    // would, whatever answers on the network.
    engine::HttpClient::setOffline(options.offline);
    // Headless runs type into the focused box themselves (the scenario's `text` step) and the
    // window types through SDL's text input, so the keyboard is only written down.
    table.setVoidStringInt(
        engine::HostKeyboard::kShowMethod, [](const std::string& text, int maxLength) {
            engine::log("desktop host: ShowKeyboard: \"%s\", at most %d characters", text.c_str(),
                        maxLength);
        });
    table.setVoid(engine::HostKeyboard::kHideMethod,
                  [] { engine::log("desktop host: HideKeyboard"); });
    // Without --server the host has no answer, and the game takes its built-in server.
    if (!options.serverUrl.empty()) {
        std::string server = options.serverUrl;
        table.setString("GetGamePlatformServerUrl", [server] { return server; });
    }
}

const char* hostVersion() {
    return TOVARO_VERSION;
}

}  // namespace desktop
