#include "engine/net/HttpWorker.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

// The libcurl functions the worker calls, from the library opened at run time.
struct CurlFunctions {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_strerror) multi_strerror = nullptr;
};

namespace {

// Longest wait for socket activity before the worker looks at its stop flag again, in
// milliseconds; `stop` wakes the wait at once, so this only bounds a lost wake-up.
constexpr int kPollTimeoutMs = 1000;
// The only schemes a request may use, also after a redirect: a URL from outside must not reach
// files or other protocols.
constexpr const char* kAllowedProtocols = "http,https";
// The error of a request cut short by `stop` (never delivered).
constexpr const char* kAbandoned = "abandoned: the HTTP client was shut down";

// libcurl is opened when the first request is performed, not when the process starts: with its
// TLS, HTTP/2, SSH, LDAP and Kerberos libraries it is about two dozen of the executable's shared
// libraries, which every start would load and relocate before the first frame. Its file names:
// the versioned one every Linux distribution installs, then the plain one (a phone's package).
// TOVARO_LIBCURL names one file to open instead.
const char* const kCurlLibraries[] = {"libcurl.so.4", "libcurl.so"};
constexpr const char* kCurlLibraryVariable = "TOVARO_LIBCURL";

// What the dynamic loader said of the last call that failed.
std::string loaderError() {
    const char* error = dlerror();
    return error ? error : "unknown error";
}

// Opens the first of `files` that loads and finds its functions; null, with `why` set, when none
// does. The library stays open for the process. The dynamic loader is called directly, not
// through SDL: on a thread SDL did not make, the error text SDL keeps per thread is never freed.
std::unique_ptr<CurlFunctions> openCurl(const std::vector<std::string>& files, std::string* why) {
    void* library = nullptr;
    for (const std::string& file : files) {
        if ((library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
        *why += (why->empty() ? "" : "; ") + loaderError();
    }
    if (library == nullptr) return nullptr;
    auto table = std::make_unique<CurlFunctions>();
    auto load = [library, why](auto* slot, const char* name) {
        using Function = std::remove_pointer_t<decltype(slot)>;
        *slot = reinterpret_cast<Function>(dlsym(library, name));
        if (*slot == nullptr) *why = loaderError();  // names the library and the function
        return *slot != nullptr;
    };
    CurlFunctions& f = *table;
    if (!(load(&f.global_init, "curl_global_init") && load(&f.easy_init, "curl_easy_init") &&
          load(&f.easy_setopt, "curl_easy_setopt") && load(&f.easy_getinfo, "curl_easy_getinfo") &&
          load(&f.easy_cleanup, "curl_easy_cleanup") &&
          load(&f.easy_strerror, "curl_easy_strerror") &&
          load(&f.slist_append, "curl_slist_append") &&
          load(&f.slist_free_all, "curl_slist_free_all") &&
          load(&f.multi_init, "curl_multi_init") && load(&f.multi_cleanup, "curl_multi_cleanup") &&
          load(&f.multi_add_handle, "curl_multi_add_handle") &&
          load(&f.multi_remove_handle, "curl_multi_remove_handle") &&
          load(&f.multi_perform, "curl_multi_perform") && load(&f.multi_poll, "curl_multi_poll") &&
          load(&f.multi_wakeup, "curl_multi_wakeup") &&
          load(&f.multi_info_read, "curl_multi_info_read") &&
          load(&f.multi_strerror, "curl_multi_strerror"))) {
        dlclose(library);
        return nullptr;
    }
    // libcurl's global set-up, once for the library, before any transfer.
    CURLcode init = f.global_init(CURL_GLOBAL_DEFAULT);
    if (init != CURLE_OK) {
        *why = std::string("its set-up failed: ") + f.easy_strerror(init);
        return nullptr;  // the library stays loaded: its set-up may have started
    }
    return table;
}

// The functions of the library named by `files`, opened once for the process whatever the
// thread; null when it cannot be opened, which is logged once.
const CurlFunctions* curlFunctions(const std::vector<std::string>& files) {
    static std::mutex mutex;
    // Never destroyed: a worker thread may still send while the process exits.
    static auto* opened = new std::map<std::vector<std::string>, std::unique_ptr<CurlFunctions>>;
    std::lock_guard<std::mutex> lock(mutex);
    auto found = opened->find(files);
    if (found != opened->end()) return found->second.get();
    std::string why;
    std::unique_ptr<CurlFunctions>& slot = (*opened)[files];
    slot = openCurl(files, &why);
    if (!slot) {
        log("HttpClient: libcurl cannot be opened (%s); every request fails as without a network",
            why.c_str());
    }
    return slot.get();
}

// The library files to try: TOVARO_LIBCURL's one, else the usual names.
std::vector<std::string> curlLibraryFiles() {
    const char* named = std::getenv(kCurlLibraryVariable);
    if (named != nullptr && *named != '\0') return {named};
    return {std::begin(kCurlLibraries), std::end(kCurlLibraries)};
}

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

HttpWorker::HttpWorker() : libraryFiles_(curlLibraryFiles()) {}

HttpWorker::~HttpWorker() {
    stop();
    if (multi_) curl_->multi_cleanup(static_cast<CURLM*>(multi_));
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
    void* multi = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
        results_.clear();
        multi = multi_;  // one made after this is never polled: the worker checks `stopping_`
    }
    wake_.notify_all();
    idle_.notify_all();
    if (multi) curl_->multi_wakeup(static_cast<CURLM*>(multi));
    if (thread_.joinable()) thread_.join();
}

bool HttpWorker::openCurlOnce() {
    if (!curlTried_) {
        curlTried_ = true;
        const CurlFunctions* curl = curlFunctions(libraryFiles_);
        void* multi = curl ? curl->multi_init() : nullptr;
        if (curl && !multi) log("HttpClient: libcurl could not create its transfer handle");
        std::lock_guard<std::mutex> lock(mutex_);
        curl_ = curl;
        multi_ = multi;
    }
    return multi_ != nullptr;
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
    // Without libcurl the request fails as when the server cannot be reached, and the game goes
    // on offline.
    if (!openCurlOnce()) {
        return fail(curl_ ? "libcurl could not create its transfer handle"
                          : "no network library (libcurl cannot be opened)");
    }
    if (stopping_) {
        // Stopped while libcurl was being opened, before `stop` had a handle to wake.
        result.error = kAbandoned;
        return result;
    }
    const CurlFunctions& curl = *curl_;
    CURLM* multi = static_cast<CURLM*>(multi_);
    CURL* easy = curl.easy_init();
    if (!easy) return fail("libcurl could not create a transfer");

    char errorText[CURL_ERROR_SIZE] = {0};
    curl_slist* headerList = nullptr;
    for (const std::string& line : job.headers) {
        curl_slist* grown = curl.slist_append(headerList, line.c_str());
        if (!grown) break;
        headerList = grown;
    }
    BodySink sink{&result.body, job.maxResponseBytes};

    curl.easy_setopt(easy, CURLOPT_URL, job.url.c_str());
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, job.connectTimeoutMs);
    curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, job.totalTimeoutMs);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!job.caBundlePath.empty()) curl.easy_setopt(easy, CURLOPT_CAINFO, job.caBundlePath.c_str());
    curl.easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    if (job.post) {
        curl.easy_setopt(easy, CURLOPT_POST, 1L);
        curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(job.body.size()));
        curl.easy_setopt(easy, CURLOPT_POSTFIELDS, job.body.empty() ? "" : job.body.data());
    } else {
        curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    bool done = false;
    bool abandoned = false;
    CURLcode code = CURLE_OK;
    std::string multiError;
    CURLMcode added = curl.multi_add_handle(multi, easy);
    if (added != CURLM_OK) multiError = curl.multi_strerror(added);
    while (multiError.empty()) {
        int running = 0;
        CURLMcode mc = curl.multi_perform(multi, &running);
        if (mc == CURLM_OK && running)
            mc = curl.multi_poll(multi, nullptr, 0, kPollTimeoutMs, nullptr);
        if (mc != CURLM_OK) multiError = curl.multi_strerror(mc);
        int left = 0;
        while (CURLMsg* message = curl.multi_info_read(multi, &left)) {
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
    curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.statusCode);
    if (added == CURLM_OK) curl.multi_remove_handle(multi, easy);
    curl.easy_cleanup(easy);
    curl.slist_free_all(headerList);

    if (abandoned) {
        result.error = kAbandoned;
        return result;
    }
    if (!done) return fail(multiError.empty() ? "transfer did not finish" : multiError);
    if (code != CURLE_OK) {
        if (sink.tooLarge) {
            return fail("response larger than " + std::to_string(job.maxResponseBytes) + " bytes");
        }
        return fail(errorText[0] ? errorText : curl.easy_strerror(code));
    }
    if (result.statusCode >= 400) return fail("HTTP status " + std::to_string(result.statusCode));
    result.succeeded = true;
    return result;
}

}  // namespace engine
