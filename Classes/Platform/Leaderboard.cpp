/*
 * Requests a leaderboard page through the web service and, in a separate step, parses the answer's
 * body into owned score entries. The request stores nothing itself: whoever handles the answer
 * must pass its body to the reading method.
 */
#include "Platform/Leaderboard.h"

#include "Platform/ListAnswer.h"
#include "Platform/ServerApi.h"
#include "Platform/ServerBaseUrl.h"
#include "engine/base/Log.h"

namespace GamePlatforms {

Leaderboard::Leaderboard()
    : baseUrl_(ServerBaseUrl::Get()),
      apiName_(ServerApi::kLeaderboards),
      leaderboardName_(ServerApi::kLeaderboardName) {}

void Leaderboard::Serialize(Json::Value& /*root*/) {}

void Leaderboard::Deserialize(Json::Value& /*root*/) {}

void Leaderboard::LoadScores(engine::Ref* target, WebService::Callback callback) {
    ServerEndpoint get = ServerApi::GetScores(leaderboardName_);
    engine::log("-------- getScores methodName : %s", get.method.c_str());
    webService_.InvokeMethod(baseUrl_, apiName_, get.method, get.tag, target, callback);
}

bool Leaderboard::ReadScores(const std::string& body) {
    // Entries are appended, so reading a second answer without clearing the list keeps the old
    // ones too.
    return ReadListAnswer(body, "scores", ServerApi::kScoresPageSize, &scores_, &maxPages_);
}

}  // namespace GamePlatforms
