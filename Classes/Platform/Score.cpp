/*
 * Moves a leaderboard entry to and from JSON and sends the player's own score to the server. The
 * JSON methods work on the stored members, while ReportScore takes the uuid and nickname from the
 * linked User at the moment of the call, so userUuid_ and userNickname_ play no part in a report.
 * SetScore has to come first, because a report sends whatever score_ holds.
 */
#include "Platform/Score.h"

#include "Data/JsonField.h"
#include "Platform/ServerApi.h"
#include "Platform/ServerBaseUrl.h"
#include "Platform/User.h"
#include "engine/base/Log.h"

namespace GamePlatforms {

Score::Score(const User* user)
    : leaderboardName_(ServerApi::kLeaderboardName),
      user_(user),
      baseUrl_(ServerBaseUrl::Get()),
      apiName_(ServerApi::kScores) {}

void Score::Serialize(Json::Value& root) {
    root["leaderboardName"] = leaderboardName_;
    root["userUuid"] = userUuid_;
    root["score"] = Json::Int64(score_);
    root["dateCreated"] = Json::Int64(dateCreated_);
    root["userNickname"] = userNickname_;
    root["rank"] = rank_;
}

void Score::Deserialize(Json::Value& root) {
    userUuid_ = JsonField::GetString(root, "userUuid", "");
    score_ = JsonField::GetInt64(root, "score", 0);
    dateCreated_ = JsonField::GetInt64(root, "dateCreated", 0);
    userNickname_ = JsonField::GetString(root, "userNickname", "");
    rank_ = LowBits(JsonField::GetInt64(root, "rank", 0));
}

int32_t Score::LowBits(long long value) {
    // Unsigned arithmetic wraps by definition; the conversion back is spelt out so that it never
    // depends on how the compiler narrows an out-of-range signed value.
    uint32_t low = static_cast<uint32_t>(static_cast<unsigned long long>(value) & 0xFFFFFFFFull);
    if (low <= 0x7FFFFFFFu) return static_cast<int32_t>(low);
    // Negating ~low stays in range where converting low directly would not: 4294967295 gives low
    // 0xFFFFFFFF, ~low 0 and the result -1.
    return -static_cast<int32_t>(~low) - 1;
}

void Score::ReportScore() {
    const std::string uuid = user_ != nullptr ? user_->GetUuid() : std::string();
    const std::string nickname = user_ != nullptr ? user_->GetNickname() : std::string();
    engine::log("-------- sendScore : %s", uuid.c_str());
    // The nickname is only a condition here; the request itself carries the leaderboard name, uuid
    // and score.
    if (uuid.empty() || nickname.empty()) return;
    ServerEndpoint send = ServerApi::SendScore(leaderboardName_, uuid, score_);
    engine::log("-------- sendScore methodName : %s", send.method.c_str());
    webService_.InvokeMethod(baseUrl_, apiName_, send.method, send.tag, nullptr, nullptr);
}

}  // namespace GamePlatforms
