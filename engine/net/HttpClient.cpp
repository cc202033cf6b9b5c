/*
 * Sends HTTP requests through a worker and hands the answers back from a scheduler hook that runs
 * after updates. send() queues the request in inFlight_ and submits a matching job; deliver()
 * later pairs results with that queue from the front, by id, and invokes the callbacks. Shutdown
 * may be asked for from inside a callback, in which case deletion waits until the delivery loop
 * has unwound.
 */
#include "engine/net/HttpClient.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/HttpWorker.h"

namespace engine {

namespace {

HttpClient* gClient = nullptr;
// Kept outside the client, so the setting survives destroyInstance().
bool gOffline = false;

long toMilliseconds(double seconds) {
    // Rounds up so that a tiny positive time-out never becomes 0: 0.0004 s gives 1 ms.
    return static_cast<long>(std::ceil(seconds * 1000));
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!gClient) gClient = new HttpClient;
    return gClient;
}

void HttpClient::destroyInstance() {
    HttpClient* client = gClient;
    if (!client) return;
    // Cleared first, so a getInstance() call made during the teardown creates a new client instead
    // of returning this one.
    gClient = nullptr;
    client->worker_->stop();
    client->detachFromScheduler();
    if (client->delivering_ > 0) {
        // Called from a response callback: the delivery loop still runs on this client and
        // deletes it when it unwinds.
        client->destroyRequested_ = true;
        client->abandonAll();
        return;
    }
    delete client;
}

void HttpClient::setOffline(bool offline) {
    gOffline = offline;
}

bool HttpClient::isOffline() {
    return gOffline;
}

bool HttpClient::waitForAnswers() {
    HttpClient* client = gClient;
    if (client == nullptr || client->inFlight_.empty()) return true;
    // Each request ends by its own total time-out; a second more each covers the worker's turns.
    const double bound =
        static_cast<double>(client->inFlight_.size()) * (client->totalTimeout_ + 1);
    // Only waits for the worker; inFlight_ is emptied and callbacks run later, in deliver().
    return client->worker_->waitIdle(bound);
}

HttpClient::HttpClient() : worker_(std::make_unique<HttpWorker>()) {}

HttpClient::~HttpClient() {
    // After destroyInstance() this is a second stop(), so stop() must tolerate being repeated.
    worker_->stop();
    detachFromScheduler();
    abandonAll();
}

void HttpClient::setConnectTimeout(double seconds) {
    if (ENGINE_CHECK(seconds > 0, "HttpClient: the connect time-out must be positive")) {
        connectTimeout_ = seconds;
    }
}

void HttpClient::setTotalTimeout(double seconds) {
    if (ENGINE_CHECK(seconds > 0, "HttpClient: the total time-out must be positive")) {
        totalTimeout_ = seconds;
    }
}

void HttpClient::send(HttpRequest* request) {
    if (!request) {
        log("HttpClient::send: null request");
        return;
    }
    // Reached when a callback destroys the client and then sends through the pointer it still
    // holds.
    if (destroyRequested_) {
        log("HttpClient::send: the client is shutting down; request '%s' dropped",
            request->getTag().c_str());
        return;
    }
    attachToScheduler();
    HttpJob job;
    job.id = nextId_++;
    job.post = request->getRequestType() == HttpRequest::Type::Post;
    job.url = request->getUrl();
    job.headers = request->getHeaders();
    if (job.post) job.body = request->getRequestData();
    job.connectTimeoutMs = toMilliseconds(connectTimeout_);
    job.totalTimeoutMs = toMilliseconds(totalTimeout_);
    job.caBundlePath = caBundlePath_;
    job.maxResponseBytes = maxResponseBytes_;
    // Copied per job, so a later setOffline() affects only requests sent after it.
    job.offline = gOffline;
    // Must be queued in the same order as the jobs are submitted, because deliver() compares each
    // result with the front entry only.
    inFlight_.push_back(InFlight{job.id, RefPtr<HttpRequest>(request)});
    ++sentCount_;
    worker_->submit(std::move(job));
}

void HttpClient::attachToScheduler() {
    if (!hookToken_.expired()) return;
    auto token = std::make_shared<int>(0);
    // hookToken_ does not keep the token alive; the hook's lambda does. When the scheduler drops
    // the hook the token expires, and the next send() attaches again.
    hookToken_ = token;
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    hookId_ = scheduler->addPostUpdateHook([this, token](float) { deliver(); });
}

void HttpClient::detachFromScheduler() {
    // While the token lives, the scheduler that holds the hook (the director's) lives too.
    if (hookToken_.expired()) return;
    if (Director* director = Director::existingInstance()) {
        director->getScheduler()->removePostUpdateHook(hookId_);
    }
    hookToken_.reset();
}

void HttpClient::deliver() {
    if (destroyRequested_) return;
    std::vector<HttpResult> results = worker_->takeResults();
    if (results.empty()) return;
    ++delivering_;
    for (HttpResult& result : results) {
        // A callback may have destroyed the client; the remaining results are then dropped, their
        // requests already released by abandonAll().
        if (destroyRequested_) break;
        if (inFlight_.empty() || inFlight_.front().id != result.id) {
            ENGINE_CHECK(false, "HttpClient: a response arrived out of order; dropped");
            continue;
        }
        // Moved out and popped before the callback, which may itself call send() or empty the
        // queue. The local reference keeps the request alive meanwhile.
        RefPtr<HttpRequest> request = std::move(inFlight_.front().request);
        inFlight_.pop_front();
        RefPtr<HttpResponse> response = HttpResponse::create(request.get());
        response->setSucceed(result.succeeded);
        response->setResponseCode(result.statusCode);
        response->setResponseData(std::move(result.body));
        response->setErrorBuffer(result.error);
        ++(result.succeeded ? succeededCount_ : failedCount_);
        request->invokeResponseCallback(this, response.get());
    }
    --delivering_;
    // Only the outermost delivery deletes the client, and no member may be touched after this
    // line.
    if (destroyRequested_ && delivering_ == 0) delete this;
}

void HttpClient::abandonAll() {
    // Released here, on the engine thread, without a callback.
    std::deque<InFlight> abandoned;
    // Swapping first leaves inFlight_ empty before any request is released, so code run by a
    // request's destructor never sees a half-cleared queue.
    abandoned.swap(inFlight_);
    abandoned.clear();
}

}  // namespace engine
