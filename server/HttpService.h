#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "server/Api.h"

namespace httplib {
class Server;
}

namespace tovaro_server {

/// The HTTP side of `serve`: a cpp-httplib server with a fixed number of worker threads that
/// hands every request below kBasePath to the Api. One connection occupies one worker while it
/// is open, so idle keep-alive connections are closed after a short time.
class HttpService {
public:
    struct Settings {
        std::string host = "127.0.0.1";
        int port = 8470;             ///< 0 picks a free port
        std::size_t threads = 32;    ///< worker threads, each serving one connection at a time
        std::string tlsCertificate;  ///< PEM files; both set serves https
        std::string tlsKey;
        int readTimeoutSeconds = 5;
        int writeTimeoutSeconds = 5;
        int keepAliveSeconds = 2;
        std::size_t maxBodyBytes = 64 * 1024;
    };

    HttpService(const Api& api, Settings settings);
    ~HttpService();

    /// Binds the listening socket. False, with `error` set, when the address is unusable (or the
    /// TLS files are).
    bool bind(std::string* error);
    /// "http://HOST:PORT/GamePlatform" with the bound port (after bind).
    std::string url() const;
    /// Serves until stop(): requests in flight finish before it returns.
    void run();
    /// Stops run() from any thread.
    void stop();

private:
    const Api& api_;
    Settings settings_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
};

}  // namespace tovaro_server
