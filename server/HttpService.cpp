/*
 * Runs the HTTP server on a fixed set of workers. bind builds the httplib server, sets its limits,
 * routes GET and POST to Api::handle and takes the port; run then blocks until stop is called from
 * another thread. Accepted connections pass through BoundedTaskQueue, where a full queue holds
 * back the accept loop instead of growing. bind must succeed before url, run or stop is used,
 * since it creates server_ and sets port_.
 */
#include "server/HttpService.h"

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace tovaro_server {

namespace {

/// Accepted connections that may wait for a worker; beyond that the accept loop waits too, and
/// further clients wait in the kernel's listen queue.
constexpr std::size_t kQueuedConnectionsPerThread = 4;

/// A fixed set of worker threads with a bounded queue: cpp-httplib's own pool queues without
/// limit.
class BoundedTaskQueue : public httplib::TaskQueue {
public:
    // The threads start in the body, after the members are initialised, because work() reads them
    // at once.
    BoundedTaskQueue(std::size_t threads, std::size_t capacity) : capacity_(capacity) {
        for (std::size_t i = 0; i < threads; ++i)
            workers_.emplace_back([this] { work(); });
    }

    void enqueue(std::function<void()> task) override {
        std::unique_lock<std::mutex> lock(mutex_);
        // Blocks the accept loop while the queue is full; 32 threads give room for 32 * 4 = 128
        // waiting connections.
        changed_.wait(lock, [this] { return jobs_.size() < capacity_; });
        jobs_.push_back(std::move(task));
        // Idle workers and a blocked enqueue wait on the same condition variable, so notify_one
        // could wake the wrong kind of waiter and be lost.
        changed_.notify_all();
    }

    void shutdown() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Set under the mutex, so that a worker between its test and its wait cannot miss the
            // wake-up.
            stopping_ = true;
        }
        changed_.notify_all();
        for (std::thread& worker : workers_)
            worker.join();
    }

private:
    void work() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (jobs_.empty()) return;  // stopping, and nothing left to finish
                task = std::move(jobs_.front());
                jobs_.pop_front();
            }
            changed_.notify_all();
            // Runs without the lock, so that other workers can take jobs meanwhile.
            task();
        }
    }

    std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

std::string ReasonOf(int status) {
    switch (status) {
        case 400:
            return "bad request";
        case 404:
            return "not found";
        case 405:
            return "method not allowed";
        case 413:
            return "the body is too long";
        case 414:
            return "the request target is too long";
        default:
            return "error";
    }
}

}  // namespace

HttpService::HttpService(const Api& api, Settings settings)
    : api_(api), settings_(std::move(settings)) {}

// Defined here, where httplib::Server is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
HttpService::~HttpService() = default;

bool HttpService::bind(std::string* error) {
    if (!settings_.tlsCertificate.empty()) {
        server_ = std::make_unique<httplib::SSLServer>(settings_.tlsCertificate.c_str(),
                                                       settings_.tlsKey.c_str());
        if (!server_->is_valid()) {
            *error = "cannot use the TLS certificate " + settings_.tlsCertificate + " and key " +
                     settings_.tlsKey;
            return false;
        }
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    const std::size_t threads = settings_.threads;
    // httplib calls this when listening starts and owns the queue it gets. The count is captured
    // by value, since bind has returned by then.
    server_->new_task_queue = [threads] {
        return new BoundedTaskQueue(threads, threads * kQueuedConnectionsPerThread);
    };
    server_->set_read_timeout(settings_.readTimeoutSeconds, 0);
    server_->set_write_timeout(settings_.writeTimeoutSeconds, 0);
    server_->set_keep_alive_timeout(settings_.keepAliveSeconds);
    server_->set_keep_alive_max_count(1000);
    server_->set_payload_max_length(settings_.maxBodyBytes);
    server_->set_tcp_nodelay(true);
    // SO_REUSEADDR only: cpp-httplib's default also sets SO_REUSEPORT, which lets a second server
    // bind a port in use and silently take half of its connections.
    server_->set_socket_options([](int socket) {
        const int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });

    // Runs on the worker threads, several at once, all sharing the one Api.
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        const Answer answer = api_.handle(request.method, request.target, request.body);
        response.status = answer.status;
        if (!answer.allow.empty()) response.set_header("Allow", answer.allow);
        response.set_content(answer.body, answer.contentType.c_str());
    };
    // Every path is ours to route (Api::handle); "." alone would miss a decoded newline.
    const std::string anyPath = "[\\s\\S]*";
    server_->Get(anyPath, handler);
    server_->Post(anyPath, handler);
    // Called for responses with an error status; an answer from the Api that already has a body is
    // kept.
    server_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // the refusals cpp-httplib makes itself (a body over the limit, a broken request line)
        if (response.body.empty()) {
            response.set_content(ReasonOf(response.status) + "\n", "text/plain; charset=utf-8");
        }
    });

    // With port 0 the system's choice is stored, otherwise the requested port. A failed bind
    // leaves a value below 1, so one test covers both ways.
    if (settings_.port == 0) {
        port_ = server_->bind_to_any_port(settings_.host);
    } else {
        port_ = server_->bind_to_port(settings_.host, settings_.port) ? settings_.port : -1;
    }
    if (port_ <= 0) {
        *error = "cannot listen on " + settings_.host + ":" + std::to_string(settings_.port);
        return false;
    }
    return true;
}

// An IPv6 host such as "::1" is written "[::1]", because its colons would otherwise run into the
// port. The port is the bound one, as the requested one may be 0.
std::string HttpService::url() const {
    const std::string host =
        settings_.host.find(':') != std::string::npos ? "[" + settings_.host + "]" : settings_.host;
    const char* scheme = settings_.tlsCertificate.empty() ? "http" : "https";
    return std::string(scheme) + "://" + host + ":" + std::to_string(port_) + kBasePath;
}

void HttpService::run() {
    server_->listen_after_bind();
}

void HttpService::stop() {
    server_->stop();
}

}  // namespace tovaro_server
