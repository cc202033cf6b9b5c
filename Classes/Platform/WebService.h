#pragma once

#include <json/value.h>

#include <string>

#include "engine/net/HttpRequest.h"

class IJsonSerializable;

namespace engine {
class HttpClient;
class HttpResponse;
class Ref;
}  // namespace engine

/// One exchange with the game server: builds the HTTP request and hands it to the engine's
/// shared HTTP client; the answer comes back later, on the engine thread and in the order sent,
/// to a member callback of the target that asked. Every object that sends requests owns one.
///
/// The request:
/// - URL: `baseUrl` + "/" + `api`, then "/" + `method` when `method` is not empty, then "/";
/// - header lines, in order: "Accpet: application/json;" (the server's established spelling),
///   "charsets: utf-8", and for a POST "Content-Type: application/json";
/// - a non-empty `postData` makes it a POST with exactly those bytes, else a GET with no body;
/// - the tag answers are matched by;
/// - with both a target and a callback, the request retains the target until its answer has been
///   delivered (a screen closed early stays alive until then); otherwise the answer is dropped.
///
/// It logs "zhuce url = URL" for every request and "------------ GET url : URL" for a GET; a
/// POST body is never logged (it can hold the user's password).
class WebService {
public:
    /// The member callback of a response target, as the engine's HTTP client calls it.
    using Callback = engine::HttpRequest::ResponseCallback;

    /// `&Screen::WebServiceCallback` as a `Callback`.
    template <class T>
    static Callback Handler(void (T::*callback)(engine::HttpClient*, engine::HttpResponse*)) {
        return static_cast<Callback>(callback);
    }

    /// Builds and sends one request (see the class comment). Null target or callback: the
    /// request is still sent, its answer dropped.
    void InvokeMethod(std::string baseUrl, std::string api, std::string method, std::string tag,
                      std::string postData, engine::Ref* target, Callback callback);
    /// The same with no body: a GET.
    void InvokeMethod(std::string baseUrl, std::string api, std::string method, std::string tag,
                      engine::Ref* target, Callback callback);

    /// What a `WebServiceCallback` acts on, once `ReadAnswer` has passed the answer.
    struct Answer {
        std::string tag;   ///< the request's tag
        std::string body;  ///< the body bytes as received
    };

    /// The steps every `WebServiceCallback` starts with: a null response is ignored; otherwise
    /// "TAG completed" (for a non-empty tag) and "response code: N" are logged. A failed answer
    /// (no connection, a time-out, a body over the client's limit, or any status outside 2xx:
    /// a captive portal's redirect or a proxy's page is not the server's answer) logs "response
    /// failed" and "error buffer: TEXT". A body holding a NUL byte, which no
    /// answer of the server has, is logged and dropped. False in those cases: the caller stops
    /// and changes nothing. True: `answer` holds the tag and the body, for the caller to branch
    /// on the tag (an exact comparison; a tag it does not know is ignored).
    static bool ReadAnswer(engine::HttpResponse* response, Answer* answer);

    /// Reads a body where a JSON object is expected. It counts as one only when its first
    /// character is "{" and its last "}", and it parses (comments allowed) to an object; then
    /// `root` holds it and the result is true. Anything else, the empty body included, is an
    /// absent record: false, `root` untouched.
    static bool ParseJsonObject(const std::string& body, Json::Value* root);
    /// Loads `body` into `record` when it is a JSON object (see ParseJsonObject); members it
    /// lacks take their defaults. False, with the record untouched, otherwise.
    static bool LoadJsonObject(const std::string& body, IJsonSerializable* record);
};
