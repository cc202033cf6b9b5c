#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/net/HttpRequest.h"

namespace engine {

class HttpWorker;
class Scheduler;

/// The engine's asynchronous HTTP client. Requests run one at a time, in the order sent, on one
/// worker thread through libcurl; their responses come back on the engine thread, in that same
/// order, from a post-update hook of the director's scheduler (step 2 of a frame), so nothing is
/// delivered while the director is paused. TLS peers and host names are always verified.
/// Engine thread only.
class HttpClient {
public:
    /// Default seconds allowed to establish a connection.
    static constexpr double kDefaultConnectTimeout = 10;
    /// Default seconds allowed for a whole request, connection included.
    static constexpr double kDefaultTotalTimeout = 30;
    /// Default longest accepted response body, in bytes; a longer one fails the request.
    static constexpr std::size_t kDefaultMaxResponseBytes = 16 * 1024 * 1024;

    /// The client, created on first use.
    static HttpClient* getInstance();
    /// Stops the worker and destroys the client. Requests still in flight are abandoned: their
    /// callbacks never run and their requests (with their targets) are released.
    static void destroyInstance();

    /// A device without a data connection (the desktop host's --offline): while set, every
    /// request sent fails at once, in order as always, without leaving the machine ("no network
    /// connection"). Kept for the process, across clients.
    static void setOffline(bool offline);
    static bool isOffline();

    /// Waits until the worker has performed every request sent so far, so that the next frame
    /// delivers their answers: the desktop host's headless runs, whose virtual clock would
    /// otherwise run many seconds ahead of the network, call it before each frame. Each request
    /// is bounded by its own time-outs. Returns at once without a client or without requests in
    /// flight; false when the wait gave up.
    static bool waitForAnswers();

    /// Queues `request` (retained until its response has been delivered). A null request is
    /// logged and ignored.
    void send(HttpRequest* request);

    /// Seconds to establish a connection, for requests sent from now on (positive).
    void setConnectTimeout(double seconds);
    double getConnectTimeout() const { return connectTimeout_; }
    /// Seconds for a whole request, for requests sent from now on (positive).
    void setTotalTimeout(double seconds);
    double getTotalTimeout() const { return totalTimeout_; }
    /// A PEM file of the certificates trusted for https; empty (the default) trusts the system's.
    void setCaBundlePath(const std::string& path) { caBundlePath_ = path; }
    const std::string& getCaBundlePath() const { return caBundlePath_; }
    /// Longest accepted response body in bytes; 0 accepts any length.
    void setMaxResponseBytes(std::size_t bytes) { maxResponseBytes_ = bytes; }
    std::size_t getMaxResponseBytes() const { return maxResponseBytes_; }

    /// Requests sent whose responses have not been delivered yet.
    std::size_t getPendingCount() const { return inFlight_.size(); }
    /// Requests accepted by `send` since the client was made.
    uint64_t getSentCount() const { return sentCount_; }
    /// Responses delivered that succeeded, and that failed (a request abandoned at shutdown is
    /// neither).
    uint64_t getSucceededCount() const { return succeededCount_; }
    uint64_t getFailedCount() const { return failedCount_; }

private:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    struct InFlight {
        uint64_t id;
        RefPtr<HttpRequest> request;
    };

    std::unique_ptr<HttpWorker> worker_;
    std::deque<InFlight> inFlight_;  // in the order sent
    uint64_t nextId_ = 1;
    uint64_t sentCount_ = 0;
    uint64_t succeededCount_ = 0;
    uint64_t failedCount_ = 0;
    double connectTimeout_ = kDefaultConnectTimeout;
    double totalTimeout_ = kDefaultTotalTimeout;
    std::string caBundlePath_;
    std::size_t maxResponseBytes_ = kDefaultMaxResponseBytes;

    // The delivery hook on the director's scheduler. The token lives in the hook itself, so it
    // expires when that scheduler goes away with its director.
    int hookId_ = 0;
    std::weak_ptr<void> hookToken_;
    int delivering_ = 0;
    bool destroyRequested_ = false;

    void attachToScheduler();
    void detachFromScheduler();
    void deliver();
    void abandonAll();
};

}  // namespace engine
