/*
 * Builds autoreleased requests and keeps target and callback as a pair, set or cleared together,
 * for one later call.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

HttpRequest* HttpRequest::create() {
    auto* request = new HttpRequest;
    request->autorelease();
    return request;
}

void HttpRequest::setRequestData(const char* data, std::size_t size) {
    // A null pointer means an empty body whatever `size` says: null with 5 assigns an empty range.
    if (!data) size = 0;
    body_.assign(data, data + size);
}

void HttpRequest::setResponseCallbackFor(Ref* target, ResponseCallback callback) {
    if (!target || !callback) {
        target_ = nullptr;
        callback_ = nullptr;
        return;
    }
    target_ = target;
    callback_ = callback;
}

void HttpRequest::invokeResponseCallback(HttpClient* client, HttpResponse* response) const {
    if (!hasResponseCallback()) return;
    // Keep the target for the call even if the callback rebinds this request's callback.
    RefPtr<Ref> target = target_;
    ResponseCallback callback = callback_;
    (target.get()->*callback)(client, response);
}

}  // namespace engine
