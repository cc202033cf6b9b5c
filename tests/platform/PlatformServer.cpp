/*
 * Runs a small HTTP server on the loopback interface and keeps the raw bytes of what each client
 * sent. The constructor binds, listens and starts an acceptor thread; Accept() gives each
 * connection a slot and a thread of its own, where Serve() passes the socket through a
 * RecordingStream to cpp-httplib's routing. The first byte of an answer triggers the recording, so
 * Requests() is up to date when a client has its reply. One mutex guards the slots, sockets,
 * threads and hold state shared by these threads and the test. Routes should be set before the
 * first request arrives.
 */
#include "platform/PlatformServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <utility>

namespace platform_test {

namespace {

// Milliseconds a connection waits for the next bytes of a request before it gives up.
constexpr int kReadTimeoutMs = 10000;

// Binds to port 0, which lets the kernel choose a free port, and reads the choice back with
// getsockname(). The caller owns the returned descriptor, which is not listening yet. On failure
// the result is -1 and `port` is left untouched.
int BindLoopback(int* port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(fd);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

// Gives the IPv4 address of the far end or of this end of a socket; if the lookup fails, for
// instance after the peer has gone, both outputs keep their values.
void Endpoint(int fd, bool peer, std::string& ip, int& port) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    int rc = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size)
                  : ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    if (rc != 0) return;
    char text[INET_ADDRSTRLEN] = {0};
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    ip = text;
    port = ntohs(address.sin_port);
}

// Splits the raw bytes of a request into its request line, header lines and body.
void Parse(SeenRequest* seen) {
    // Without a blank line the whole text counts as the head and the body stays empty, so a
    // request cut off early can still be recorded.
    size_t end = seen->raw.find("\r\n\r\n");
    std::string head = seen->raw.substr(0, end);
    seen->body = end == std::string::npos ? "" : seen->raw.substr(end + 4);
    size_t start = 0;
    bool first = true;
    while (start <= head.size()) {
        size_t eol = head.find("\r\n", start);
        std::string line = head.substr(start, eol == std::string::npos ? eol : eol - start);
        if (first)
            seen->requestLine = line;
        else
            seen->headerLines.push_back(line);
        first = false;
        if (eol == std::string::npos) break;
        start = eol + 2;
    }
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the method is "GET" and the target is
    // the 6 - 3 - 1 = 2 characters from index 4, "/a". A line without a space becomes the method
    // as a whole and leaves the target empty.
    size_t space = seen->requestLine.find(' ');
    seen->method = seen->requestLine.substr(0, space);
    size_t second = seen->requestLine.find(' ', space + 1);
    if (space != std::string::npos)
        seen->target = seen->requestLine.substr(space + 1, second - space - 1);
}

}  // namespace

// The routes, with the one entry point that serves a request from any stream.
class PlatformServer::Router : public httplib::Server {
public:
    // Streamed answers (content providers) go on only while the server counts as listening.
    void SetListening(int listener) { svr_sock_ = listener; }
    bool ServeOne(httplib::Stream& stream) {
        bool closed = false;
        // The second argument asks for the connection to be closed after this answer, so one
        // connection carries one request and one slot per connection is enough.
        return process_request(stream, true, closed, [](httplib::Request&) {});
    }
};

// A socket as cpp-httplib's stream, keeping a copy of every byte read. The request has been
// read whole when the answer starts: `answering` is called then, before its first byte goes.
class PlatformServer::RecordingStream : public httplib::Stream {
public:
    RecordingStream(int fd, std::string* record, std::function<void()> answering)
        : fd_(fd), record_(record), answering_(std::move(answering)) {}
    bool is_readable() const override {
        // A hang-up also makes poll() return a positive number; the recv() that follows then
        // reports the end of the stream as 0. Only a time-out or an error gives false.
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, kReadTimeoutMs) > 0;
    }
    bool is_writable() const override {
        pollfd p{fd_, POLLOUT, 0};
        return ::poll(&p, 1, kReadTimeoutMs) > 0;
    }
    ssize_t read(char* ptr, size_t size) override {
        if (!is_readable()) return -1;
        ssize_t n = ::recv(fd_, ptr, size, 0);
        if (n > 0) record_->append(ptr, static_cast<size_t>(n));
        return n;
    }
    ssize_t write(const char* ptr, size_t size) override {
        // Runs once, ahead of the first send(), and is then cleared, since an answer usually takes
        // several writes.
        if (answering_) {
            answering_();
            answering_ = nullptr;
        }
        // MSG_NOSIGNAL turns a write to a client that has left, such as one that timed out, into
        // an error result; a SIGPIPE would end the whole test process.
        return ::send(fd_, ptr, size, MSG_NOSIGNAL);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        Endpoint(fd_, true, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        Endpoint(fd_, false, ip, port);
    }
    socket_t socket() const override { return fd_; }

private:
    int fd_;
    std::string* record_;
    std::function<void()> answering_;
};

PlatformServer::PlatformServer() : router_(std::make_unique<Router>()), routes_(*router_) {
    int port = 0;
    listener_ = BindLoopback(&port);
    // On failure no thread starts and `port_` is not set; the destructor still closes a listener
    // that was opened. Once listen() succeeds the kernel queues connections, so clients may
    // connect before the acceptor runs.
    if (listener_ < 0 || ::listen(listener_, 64) != 0) return;
    port_ = port;
    router_->SetListening(listener_);
    acceptor_ = std::thread([this] { Accept(); });
}

// The order matters: mark the stop and shut the sockets so blocked reads and writes return, wake
// held handlers, then shut the listener to get the acceptor out of accept4(). The listener is
// closed only after the join, so its number cannot be reused while Accept() still has it.
PlatformServer::~PlatformServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        for (int fd : sockets_)
            ::shutdown(fd, SHUT_RDWR);
    }
    released_.notify_all();
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
    if (acceptor_.joinable()) acceptor_.join();
    router_->SetListening(-1);  // streamed answers stop
    if (listener_ >= 0) ::close(listener_);
    std::vector<std::thread> connections;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The threads are moved out and joined without the lock, because each Serve() needs the
        // mutex to finish; joining under it would deadlock. The acceptor has ended, so no thread
        // can be added.
        connections.swap(connections_);
    }
    for (std::thread& connection : connections)
        connection.join();
}

std::string PlatformServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/GamePlatform";
}

std::vector<SeenRequest> PlatformServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<SeenRequest> seen;
    for (const Slot& slot : requests_)
        if (slot.done && !slot.request.raw.empty()) seen.push_back(slot.request);
    return seen;
}

std::size_t PlatformServer::RequestCount() const {
    return Requests().size();
}

// Blocks the calling handler until Release() or the destructor, and returns false if only the
// destructor ended the wait. Release() is lasting: later calls return at once.
bool PlatformServer::Hold() {
    std::unique_lock<std::mutex> lock(mutex_);
    ++held_;
    released_.wait(lock, [this] { return releasedAll_ || stopping_; });
    --held_;
    return releasedAll_;
}

void PlatformServer::Release() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        releasedAll_ = true;
    }
    released_.notify_all();
}

void PlatformServer::Accept() {
    for (;;) {
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        // Taken after accept4() so that waiting for a client does not block the others. The
        // destructor sets `stopping_` under this lock, so a socket is either listed in time to be
        // shut down or closed here.
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) {
            if (fd >= 0) ::close(fd);
            return;
        }
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        sockets_.push_back(fd);
        // The thread gets an index, which stays valid while `requests_` grows; the slot exists
        // before the thread starts.
        size_t slot = requests_.size();
        requests_.emplace_back();
        connections_.emplace_back([this, fd, slot] { Serve(fd, slot); });
    }
}

void PlatformServer::Serve(int fd, size_t slot) {
    std::string raw;
    // Recorded before the answer goes, so that a client that has its answer finds its request
    // here (a held answer counts in HeldCount() until then).
    auto record = [this, &raw, slot] {
        SeenRequest seen;
        seen.raw = raw;
        Parse(&seen);
        std::lock_guard<std::mutex> lock(mutex_);
        requests_[slot].request = std::move(seen);
        requests_[slot].done = true;
    };
    RecordingStream stream(fd, &raw, record);
    router_->ServeOne(stream);
    std::lock_guard<std::mutex> lock(mutex_);
    // A client that leaves before any answer never triggers the recording, so whatever bytes it
    // sent are stored here.
    if (!requests_[slot].done) {  // nothing was answered: the client went first
        SeenRequest seen;
        seen.raw = raw;
        Parse(&seen);
        requests_[slot].request = std::move(seen);
        requests_[slot].done = true;
    }
    // The descriptor leaves the list before it is closed, under the same lock, so the destructor
    // cannot shut down a number the system has given to another socket.
    for (size_t i = 0; i < sockets_.size(); ++i) {
        if (sockets_[i] == fd) {
            sockets_.erase(sockets_.begin() + static_cast<long>(i));
            break;
        }
    }
    ::close(fd);
}

// Turns "a%20b" into "a b": the two digits after the percent sign are read as hex and skipped. A
// percent sign with fewer than two characters behind it is copied as it is, and so is a plus sign.
std::string PercentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace platform_test
