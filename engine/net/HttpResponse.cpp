/*
 * Makes autoreleased responses that start out failed, with status 0.
 */
#include "engine/net/HttpResponse.h"

#include "engine/net/HttpRequest.h"

namespace engine {

HttpResponse* HttpResponse::create(HttpRequest* request) {
    auto* response = new HttpResponse(request);
    response->autorelease();
    return response;
}

HttpResponse::HttpResponse(HttpRequest* request) : request_(request) {}

// `HttpRequest` is complete here; the header only forward-declares it.
HttpResponse::~HttpResponse() = default;

}  // namespace engine
