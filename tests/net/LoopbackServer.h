#pragma once

#include <sys/types.h>

#include <string>

namespace net_test {

/// The loopback HTTP(S) test server (http_test_server.py) as a child process: started by the
/// constructor, stopped by the destructor. Ports are chosen by the system on 127.0.0.1.
class LoopbackServer {
public:
    /// Starts the server; with `tls`, also its two HTTPS listeners. `ok()` tells whether it runs.
    explicit LoopbackServer(bool tls);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool ok() const { return httpPort_ > 0; }
    /// "http://127.0.0.1:<port>" + `path`.
    std::string url(const std::string& path) const;
    /// "https://127.0.0.1:<port>" + `path` on the listener whose certificate names 127.0.0.1.
    std::string httpsUrl(const std::string& path) const;
    /// The same on the listener whose certificate names another host.
    std::string wrongHostUrl(const std::string& path) const;
    /// PEM files of the two self-signed certificates.
    const std::string& trustedCertificate() const { return caOk_; }
    const std::string& wrongHostCertificate() const { return caWrongHost_; }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;  // the child's standard input; closing it stops the server
    int httpPort_ = 0;
    int httpsPort_ = 0;
    int wrongHostPort_ = 0;
    std::string caOk_;
    std::string caWrongHost_;
};

}  // namespace net_test
