#include "Platform/Network.h"

#include "engine/host/HostBridge.h"

namespace {
constexpr const char* kNetworkMethod = "IsNetworkConnection";
}

bool Network::IsNetworkConnection() {
    bool connected = true;  // what the game assumes when the host cannot tell
    engine::HostBridge::callStaticBool(kNetworkMethod, &connected);
    return connected;
}
