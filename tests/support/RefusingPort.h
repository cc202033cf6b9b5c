#pragma once

namespace testing_support {

/// A port on 127.0.0.1 that refuses connections while this object lives: a socket bound to it
/// that never listens.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    /// The port; 0 when no socket could be bound.
    int port() const { return port_; }

private:
    int socket_ = -1;
    int port_ = 0;
};

}  // namespace testing_support
