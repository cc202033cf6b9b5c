#pragma once

/// The device's data connection, as the host sees it. Screens ask before they send.
class Network {
public:
    /// The host's "IsNetworkConnection" answer; true when the host does not offer the method.
    static bool IsNetworkConnection();
};
