#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class HttpRequest;

/// The answer to one `HttpRequest`: the request, whether it succeeded, the HTTP status code, the
/// body bytes and the error text. It failed on a transport error, a time-out or a status of 400
/// or above. Engine thread only.
class HttpResponse : public Ref {
public:
    /// An empty, failed response to `request` (retained by the response; may be null). The client
    /// fills it in; tests build their own answers with it (autoreleased).
    static HttpResponse* create(HttpRequest* request);

    /// The request answered (retained by this response), or null.
    HttpRequest* getHttpRequest() const { return request_.get(); }

    /// True when a complete answer with a status below 400 arrived.
    bool isSucceed() const { return succeeded_; }
    void setSucceed(bool succeeded) { succeeded_ = succeeded; }

    /// The HTTP status code; 0 when no answer arrived (connection refused, time-out before it).
    long getResponseCode() const { return responseCode_; }
    void setResponseCode(long code) { responseCode_ = code; }

    /// The body bytes as received (also for failed statuses).
    const std::vector<char>& getResponseData() const { return data_; }
    void setResponseData(std::vector<char> data) { data_ = std::move(data); }

    /// Why the request failed, for the log; empty on success.
    const std::string& getErrorBuffer() const { return error_; }
    void setErrorBuffer(const std::string& error) { error_ = error; }

protected:
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

private:
    RefPtr<HttpRequest> request_;
    bool succeeded_ = false;
    long responseCode_ = 0;
    std::vector<char> data_;
    std::string error_;
};

}  // namespace engine
