// tovaro-server's request handling: one request (the input's first line is the method and the
// request target as sent, the rest is the body) answered by the API on an SQLite database that
// holds one player ("fuzz-player", named, with a score and a gift) and whatever earlier inputs
// left. The answer must be one a healthy database gives (200, 400, 404, 405: never 500, an
// exception nothing expected, nor 503, a storage failure on a database that is fine) and, for
// JSON, parse.
#include <json/value.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/base/JsonText.h"
#include "fuzz/FuzzSupport.h"
#include "server/Api.h"
#include "server/DatabaseUrl.h"
#include "server/Storage.h"

namespace {

tovaro_server::Api* api() {
    static tovaro_server::Api* instance = [] {
        fuzz::setUp();
        std::string error;
        auto url =
            tovaro_server::DatabaseUrl::parse("sqlite:" + fuzz::dataDir() + "platform.db", &error);
        if (!url) std::abort();
        auto* storage = new tovaro_server::Storage(*url, 1);  // lives for the whole run
        tovaro_server::Api::Settings settings;
        settings.passwordIterations = 1;  // hashing is not what is fuzzed
        auto* made = new tovaro_server::Api(*storage, settings);
        tovaro_server::UserRecord player;
        player.uuid = "fuzz-player";
        storage->createOrUpdateUser(player, "");
        made->handle("GET", "/GamePlatform/users/api/updateUserWithNickname/fuzz-player/Kim/", "");
        made->handle("GET",
                     "/GamePlatform/scores/api/sendScore/com.qorun.tovaro.alltime/fuzz-player/7/",
                     "");
        tovaro_server::MessageRecord gift;
        gift.userUuid = "fuzz-player";
        gift.sku = "gem";
        gift.itemCount = 5;
        storage->addMessage(gift);
        return made;
    }();
    return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::text(data, size);
    const size_t lineEnd = input.find('\n');
    const std::string line = input.substr(0, lineEnd);
    const std::string body = lineEnd == std::string::npos ? "" : input.substr(lineEnd + 1);
    const size_t space = line.find(' ');
    const std::string method = space == std::string::npos ? "GET" : line.substr(0, space);
    const std::string target = space == std::string::npos ? line : line.substr(space + 1);

    const tovaro_server::Answer answer = api()->handle(method, target, body);
    switch (answer.status) {
        case 200:
        case 400:
        case 404:
        case 405:
            break;
        default:
            std::abort();
    }
    if (answer.status == 200 && answer.contentType.rfind("application/json", 0) == 0) {
        Json::Value parsed;
        std::string error;
        if (!engine::parseJsonText(answer.body, &parsed, &error)) std::abort();
    }
    return 0;
}
