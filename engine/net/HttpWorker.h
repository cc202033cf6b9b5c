#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct CurlFunctions;

/// One request as the worker sees it: plain data, copied from the engine's `HttpRequest`, so that
/// the worker thread never touches a reference-counted engine object.
struct HttpJob {
    uint64_t id = 0;                   ///< the client's number for the request
    bool post = false;                 ///< POST with `body`, else GET
    std::string url;                   ///< absolute http or https URL
    std::vector<std::string> headers;  ///< header lines, in order
    std::vector<char> body;            ///< POST body bytes
    long connectTimeoutMs = 0;         ///< milliseconds to establish the connection
    long totalTimeoutMs = 0;           ///< milliseconds for the whole exchange
    std::string caBundlePath;          ///< PEM file of trusted certificates; empty: the system's
    std::size_t maxResponseBytes = 0;  ///< a longer body fails the request; 0: no limit
    bool offline = false;              ///< no data connection: fails without being sent
};

/// What the worker learnt about one job.
struct HttpResult {
    uint64_t id = 0;         ///< the job's `id`
    bool succeeded = false;  ///< complete answer with a status below 400
    long statusCode = 0;     ///< HTTP status, 0 when no answer arrived
    std::vector<char> body;  ///< body bytes as received
    std::string error;       ///< why it failed; empty on success
};

/// The HTTP client's worker thread: performs jobs one at a time, in the order submitted, through
/// libcurl, and keeps their results in the same order until the engine thread takes them.
/// `submit`, `takeResults` and `stop` may be called from any thread.
///
/// libcurl is not linked: the worker opens it (`libcurl.so.4`, or the file the TOVARO_LIBCURL
/// environment variable names when the worker is made) when it first sends a request, once for
/// the process. When it cannot be opened, that is logged once and every request fails as when
/// the server cannot be reached (status 0, an error text), so the game plays offline.
class HttpWorker {
public:
    HttpWorker();
    /// Stops the thread (see `stop`).
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    /// Queues `job`; the thread starts with the first job.
    void submit(HttpJob job);
    /// The results finished since the last call, in submission order.
    std::vector<HttpResult> takeResults();
    /// Waits until every job submitted so far has been performed (its result waits for
    /// `takeResults`), at most `seconds`. True when none is left to perform.
    bool waitIdle(double seconds);
    /// Aborts the transfer in progress, drops queued jobs and results, and joins the thread.
    /// Nothing is submitted or finished afterwards.
    void stop();

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;  // told when a job has been performed
    std::deque<HttpJob> jobs_;
    bool performing_ = false;  // a job taken from `jobs_` is being performed
    std::vector<HttpResult> results_;
    std::atomic<bool> stopping_{false};
    // libcurl's functions and the CURLM handle, set by the worker thread with the first request
    // it sends (under `mutex_`, so that `stop` can wake its poll); null until then, and for good
    // when libcurl cannot be opened.
    const CurlFunctions* curl_ = nullptr;
    void* multi_ = nullptr;
    bool curlTried_ = false;                       // worker thread only
    const std::vector<std::string> libraryFiles_;  // the library files to try, in order
    std::thread thread_;

    void run();
    /// Opens libcurl and makes the transfer handle on the first call (worker thread); true when
    /// requests can be sent.
    bool openCurlOnce();
    HttpResult perform(const HttpJob& job);
};

}  // namespace engine
