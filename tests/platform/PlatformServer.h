#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform_test {

/// One request as the server received it.
struct SeenRequest {
    std::string raw;                       ///< every byte read: request line, headers, body
    std::string requestLine;               ///< "GET /GamePlatform/... HTTP/1.1"
    std::vector<std::string> headerLines;  ///< in the order received, without line ends
    std::string method;
    std::string target;  ///< the path as sent (percent-encoded)
    std::string body;
};

/// A game server on 127.0.0.1 for the online client's tests: cpp-httplib routes the requests
/// (tests add their handlers with Routes()) and the server records each request's bytes as they
/// came off the socket, so that tests see header lines in their order. One request per
/// connection. Handlers may hold their answer until Release() or the server's end.
class PlatformServer {
public:
    PlatformServer();
    /// Stops listening, wakes held handlers, and joins every connection.
    ~PlatformServer();
    PlatformServer(const PlatformServer&) = delete;
    PlatformServer& operator=(const PlatformServer&) = delete;

    bool ok() const { return port_ > 0; }
    int port() const { return port_; }
    /// "http://127.0.0.1:<port>/GamePlatform".
    std::string BaseUrl() const;

    /// The routes; add handlers before requests arrive.
    httplib::Server& Routes() { return routes_; }

    /// The requests answered so far, in the order their connections came (the client sends one
    /// at a time, so that is the order sent).
    std::vector<SeenRequest> Requests() const;
    std::size_t RequestCount() const;

    /// Blocks a handler until Release() or the server's end; true when released.
    bool Hold();
    /// Lets every held handler go on (and those that hold later).
    void Release();
    /// Handlers holding now.
    int HeldCount() const { return held_; }

private:
    class Router;
    class RecordingStream;

    std::unique_ptr<Router> router_;
    httplib::Server& routes_;
    int listener_ = -1;
    int port_ = 0;
    std::thread acceptor_;

    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool releasedAll_ = false;
    bool stopping_ = false;
    std::atomic<int> held_{0};
    struct Slot {
        bool done = false;
        SeenRequest request;
    };
    std::vector<Slot> requests_;  // one per connection, in the order accepted
    std::vector<std::thread> connections_;
    std::vector<int> sockets_;

    void Accept();
    void Serve(int socket, size_t slot);
};

/// `text` with its %XX escapes decoded.
std::string PercentDecode(const std::string& text);

}  // namespace platform_test
