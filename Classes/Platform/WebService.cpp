#include "Platform/WebService.h"

#include <exception>
#include <utility>
#include <vector>

#include "Data/IJsonSerializable.h"
#include "Data/JsonSerializer.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"

namespace {

// The header lines of every request, in the order the server has always received them.
constexpr const char* kAcceptHeader = "Accpet: application/json;";
constexpr const char* kCharsetHeader = "charsets: utf-8";
constexpr const char* kJsonContentHeader = "Content-Type: application/json";

}  // namespace

void WebService::InvokeMethod(std::string baseUrl, std::string api, std::string method,
                              std::string tag, std::string postData, engine::Ref* target,
                              Callback callback) {
    std::string url = baseUrl + "/" + api;
    if (!method.empty()) url += "/" + method;
    url += "/";

    std::vector<std::string> headers{kAcceptHeader, kCharsetHeader};
    engine::HttpRequest* request = engine::HttpRequest::create();  // autoreleased
    if (!postData.empty()) {
        headers.push_back(kJsonContentHeader);
        request->setRequestType(engine::HttpRequest::Type::Post);
        request->setRequestData(postData.data(), postData.size());
    } else {
        request->setRequestType(engine::HttpRequest::Type::Get);
    }
    request->setUrl(url);
    request->setHeaders(headers);
    request->setTag(tag);
    if (target != nullptr && callback != nullptr) request->setResponseCallback(target, callback);

    engine::log("zhuce url = %s", url.c_str());
    // A POST is logged by its URL alone: its body can hold the user's password.
    if (postData.empty()) engine::log("------------ GET url : %s", url.c_str());
    engine::HttpClient::getInstance()->send(request);
}

void WebService::InvokeMethod(std::string baseUrl, std::string api, std::string method,
                              std::string tag, engine::Ref* target, Callback callback) {
    InvokeMethod(std::move(baseUrl), std::move(api), std::move(method), std::move(tag), "", target,
                 callback);
}

bool WebService::ReadAnswer(engine::HttpResponse* response, Answer* answer) {
    if (response == nullptr) return false;
    engine::HttpRequest* request = response->getHttpRequest();
    std::string tag = request != nullptr ? request->getTag() : std::string();
    if (!tag.empty()) engine::log("%s completed", tag.c_str());
    engine::log("response code: %ld", response->getResponseCode());
    if (!response->isSucceed()) {
        engine::log("response failed");
        engine::log("error buffer: %s", response->getErrorBuffer().c_str());
        return false;
    }
    // The server answers every request with 200. Anything else that came through (a redirect
    // from a captive portal, a proxy's page) is not its answer.
    const long status = response->getResponseCode();
    if (status < 200 || status > 299) {
        engine::log("response failed");
        engine::log("error buffer: HTTP status %ld is not an answer of the server", status);
        return false;
    }
    const std::vector<char>& data = response->getResponseData();
    std::string body(data.begin(), data.end());
    if (body.find('\0') != std::string::npos) {
        engine::log("response to \"%s\" holds a NUL byte: not an answer of the server; ignored",
                    tag.c_str());
        return false;
    }
    answer->tag = std::move(tag);
    answer->body = std::move(body);
    return true;
}

bool WebService::ParseJsonObject(const std::string& body, Json::Value* root) {
    if (body.empty() || body.front() != '{' || body.back() != '}') return false;
    // Read as every record of the game is read (comments allowed); text nested deeper than the
    // reader goes is an error like any other, never an exception.
    Json::Value parsed;
    std::string error;
    if (!JsonSerializer::Parse(body, &parsed, &error)) {
        if (error.find("nested deeper") != std::string::npos)
            engine::log("WebService: an answer that cannot be read (%s)", error.c_str());
        return false;
    }
    if (!parsed.isObject()) return false;
    *root = std::move(parsed);
    return true;
}

bool WebService::LoadJsonObject(const std::string& body, IJsonSerializable* record) {
    Json::Value root;
    if (record == nullptr || !ParseJsonObject(body, &root)) return false;
    try {
        record->Deserialize(root);
    } catch (const std::exception& e) {
        // The records read through JsonField and should never get here.
        engine::log("WebService: an answer could not be read into its record (%s)", e.what());
    }
    return true;
}
