#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class HttpClient;
class HttpResponse;

/// One HTTP request for `HttpClient`: method, URL, tag, header lines, body, and an optional
/// response target with a member callback. The request retains its target, so a screen that
/// closes while its request is in flight stays alive until the answer has been delivered.
/// Engine thread only.
class HttpRequest : public Ref {
public:
    enum class Type {
        Get,
        Post,
    };

    /// The member callback a response target offers, as seen from `Ref`.
    using ResponseCallback = void (Ref::*)(HttpClient* client, HttpResponse* response);

    /// A GET request with no URL, tag, headers, body or callback (autoreleased).
    static HttpRequest* create();

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }

    /// The absolute URL; only the http and https schemes are performed.
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }

    /// The caller's name for the request, copied into nothing else (answers are matched by it).
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }

    /// Header lines ("Name: value"), sent in this order after the ones the transport adds.
    void setHeaders(const std::vector<std::string>& lines) { headers_ = lines; }
    const std::vector<std::string>& getHeaders() const { return headers_; }

    /// The body bytes (sent with POST; copied, any bytes allowed, no terminating zero added).
    void setRequestData(const char* data, std::size_t size);
    const std::vector<char>& getRequestData() const { return body_; }

    /// Sets the response target and its member callback; the target is retained by the request.
    /// A null target or a null callback clears both: the answer is then dropped.
    template <class T>
    void setResponseCallback(T* target, void (T::*callback)(HttpClient*, HttpResponse*)) {
        static_assert(std::is_base_of<Ref, T>::value, "a response target derives from engine::Ref");
        setResponseCallbackFor(target, static_cast<ResponseCallback>(callback));
    }
    /// The same with a callback already seen from `Ref` (what a caller that passes callbacks on,
    /// such as the game's web service, holds).
    void setResponseCallback(Ref* target, ResponseCallback callback) {
        setResponseCallbackFor(target, callback);
    }
    /// The response target (retained by this request), or null.
    Ref* getTarget() const { return target_.get(); }
    /// True when a target and a callback are set.
    bool hasResponseCallback() const { return target_ && callback_; }
    /// Calls the target's callback with `client` and `response`; does nothing without one.
    void invokeResponseCallback(HttpClient* client, HttpResponse* response) const;

protected:
    HttpRequest() = default;

private:
    Type type_ = Type::Get;
    std::string url_;
    std::string tag_;
    std::vector<std::string> headers_;
    std::vector<char> body_;
    RefPtr<Ref> target_;
    ResponseCallback callback_ = nullptr;

    void setResponseCallbackFor(Ref* target, ResponseCallback callback);
};

}  // namespace engine
