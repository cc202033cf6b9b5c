#include "engine/net/HttpWorker.h"

#include <curl/curl.h>

#include <chrono>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Longest wait for socket activity before the worker looks at its stop flag again, in
// milliseconds; `stop` wakes the wait at once, so this only bounds a lost wake-up.
constexpr int kPollTimeoutMs = 1000;
// The only schemes a request may use, also after a redirect: a URL from outside must not reach
// files or other protocols.
constexpr const char* kAllowedProtocols = "http,https";

std::once_flag gCurlInit;

// The URL without its query, fragment and user information, for the log: those parts can hold
// credentials or personal data.
std::string urlForLog(const std::string& url) {
    std::string shown = url.substr(0, url.find_first_of("?#"));
    size_t scheme = shown.find("://");
    size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    size_t hostEnd = shown.find('/', hostStart);
    size_t at = shown.rfind('@', hostEnd == std::string::npos ? shown.size() : hostEnd);
    if (at != std::string::npos && at >= hostStart) shown.erase(hostStart, at + 1 - hostStart);
    return shown;
}

struct BodySink {
    std::vector<char>* body;
    std::size_t limit;  // bytes; 0: none
    bool tooLarge = false;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    size_t bytes = size * count;
    if (sink->limit && sink->body->size() + bytes > sink->limit) {
        sink->tooLarge = true;
        return 0;  // anything but `bytes` ends the transfer with CURLE_WRITE_ERROR
    }
    sink->body->insert(sink->body->end(), data, data + bytes);
    return bytes;
}

bool hasLineBreak(const std::string& line) {
    return line.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

HttpWorker::HttpWorker() {
    // libcurl's global set-up must happen before any thread uses it.
    std::call_once(gCurlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    if (!multi_) log("HttpClient: libcurl could not create its transfer handle");
}

HttpWorker::~HttpWorker() {
    stop();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpWorker::submit(HttpJob job) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    wake_.notify_one();
}

std::vector<HttpResult> HttpWorker::takeResults() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<HttpResult> taken;
    taken.swap(results_);
    return taken;
}

void HttpWorker::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
        results_.clear();
    }
    wake_.notify_all();
    idle_.notify_all();
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    if (thread_.joinable()) thread_.join();
}

void HttpWorker::run() {
    for (;;) {
        HttpJob job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            performing_ = true;
        }
        HttpResult result = perform(job);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            performing_ = false;
            if (stopping_) return;
            results_.push_back(std::move(result));
        }
        idle_.notify_all();
    }
}

bool HttpWorker::waitIdle(double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, std::chrono::duration<double>(seconds),
                          [this] { return stopping_ || (jobs_.empty() && !performing_); });
}

HttpResult HttpWorker::perform(const HttpJob& job) {
    HttpResult result;
    result.id = job.id;
    const char* method = job.post ? "POST" : "GET";
    auto fail = [&](const std::string& why) {
        result.error = why;
        // The body is never logged: a POST can carry a password.
        log("HttpClient: %s %s failed: %s", method, urlForLog(job.url).c_str(), why.c_str());
        return result;
    };
    if (job.offline) return fail("no network connection (the device is offline)");
    for (const std::string& line : job.headers) {
        if (hasLineBreak(line)) return fail("header line with a line break refused");
    }
    CURLM* multi = static_cast<CURLM*>(multi_);
    CURL* easy = multi ? curl_easy_init() : nullptr;
    if (!easy) return fail("libcurl could not create a transfer");

    char errorText[CURL_ERROR_SIZE] = {0};
    curl_slist* headerList = nullptr;
    for (const std::string& line : job.headers) {
        curl_slist* grown = curl_slist_append(headerList, line.c_str());
        if (!grown) break;
        headerList = grown;
    }
    BodySink sink{&result.body, job.maxResponseBytes};

    curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, job.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!job.caBundlePath.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, job.caBundlePath.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    if (job.post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(job.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, job.body.empty() ? "" : job.body.data());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    bool done = false;
    bool abandoned = false;
    CURLcode code = CURLE_OK;
    std::string multiError;
    CURLMcode added = curl_multi_add_handle(multi, easy);
    if (added != CURLM_OK) multiError = curl_multi_strerror(added);
    while (multiError.empty()) {
        int running = 0;
        CURLMcode mc = curl_multi_perform(multi, &running);
        if (mc == CURLM_OK && running)
            mc = curl_multi_poll(multi, nullptr, 0, kPollTimeoutMs, nullptr);
        if (mc != CURLM_OK) multiError = curl_multi_strerror(mc);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                code = message->data.result;
                done = true;
            }
        }
        if (done) break;
        if (stopping_) {
            abandoned = true;
            break;
        }
    }
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.statusCode);
    if (added == CURLM_OK) curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(headerList);

    if (abandoned) {
        result.error = "abandoned: the HTTP client was shut down";
        return result;
    }
    if (!done) return fail(multiError.empty() ? "transfer did not finish" : multiError);
    if (code != CURLE_OK) {
        if (sink.tooLarge) {
            return fail("response larger than " + std::to_string(job.maxResponseBytes) + " bytes");
        }
        return fail(errorText[0] ? errorText : curl_easy_strerror(code));
    }
    if (result.statusCode >= 400) return fail("HTTP status " + std::to_string(result.statusCode));
    result.succeeded = true;
    return result;
}

}  // namespace engine
