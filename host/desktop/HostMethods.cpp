#include "host/desktop/HostMethods.h"

#include "engine/host/NativeHostTable.h"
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
}

const char* hostVersion() {
    return TOVARO_VERSION;
}

}  // namespace desktop
