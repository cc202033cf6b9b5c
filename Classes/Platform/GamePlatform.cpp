/*
 * Builds the online records, ties those that need the account to one shared user, and forwards
 * account creation and score reports to them. Construction also registers a state dump callback
 * that reads the records afresh whenever it runs. A file-wide pointer selects the platform that
 * callback shows, so construction and destruction must keep the pointer and the registered section
 * in step.
 */
#include "Platform/GamePlatform.h"

#include <utility>

#include "Platform/Leaderboard.h"
#include "Platform/MessageBox.h"
#include "Platform/Score.h"
#include "Platform/ServerBaseUrl.h"
#include "Platform/ServerSyncData.h"
#include "Platform/User.h"
#include "engine/base/StateDump.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/Utf8.h"

namespace {

constexpr const char* kDumpSection = "platform";

// The platform whose records the dump shows: the last one made, while it lives.
const GamePlatform* gShown = nullptr;

// `text` as valid UTF-8 for the dump file: a server may send any bytes.
std::string ShownText(const std::string& text) {
    // Decoding and encoding again replaces malformed bytes, so the text can go into the JSON dump.
    return engine::encodeUtf8(engine::decodeUtf8(text));
}

Json::Value PageSection(int maxPages, std::size_t count) {
    Json::Value section(Json::objectValue);
    section["maxPages"] = maxPages;
    section["count"] = Json::UInt64(count);
    return section;
}

}  // namespace

// The mailbox and the score receive the raw user pointer, so the user must be built first. Members
// are initialised in declaration order and destroyed in reverse, which also keeps the user alive
// until both are gone; keep `user_` declared ahead of them.
GamePlatform::GamePlatform()
    : user_(std::make_unique<GamePlatforms::User>()),
      messageBox_(std::make_unique<GamePlatforms::MessageBox>(user_.get())),
      leaderboard_(std::make_unique<GamePlatforms::Leaderboard>()),
      score_(std::make_unique<GamePlatforms::Score>(user_.get())),
      serverSyncData_(std::make_unique<GamePlatforms::ServerSyncData>()),
      baseUrl_(ServerBaseUrl::Get()) {
    gShown = this;
    // The callback goes through `gShown` and not a captured `this`, so the pointer must be set
    // before the section is registered.
    engine::StateDump::setSection(kDumpSection, [] { return gShown->DumpSection(); });
}

GamePlatform::~GamePlatform() {
    // An older platform destroyed after a newer one was made must leave the newer one's section
    // alone.
    if (gShown != this) return;
    gShown = nullptr;
    engine::StateDump::removeSection(kDumpSection);
}

void GamePlatform::CreateUser(engine::Ref* target, WebService::Callback callback) {
    user_->Create(target, callback);
}

void GamePlatform::ReportScore(long long score, std::string leaderboardName) {
    score_->SetScore(score);
    // An empty name keeps the leaderboard set earlier. Both values must be in place before the
    // report below.
    if (!leaderboardName.empty()) score_->SetLeaderboardName(std::move(leaderboardName));
    score_->ReportScore();
}

Json::Value GamePlatform::DumpSection() const {
    Json::Value section(Json::objectValue);
    Json::Value& user = section["user"];
    user["uuid"] = ShownText(user_->GetUuid());
    user["nickname"] = ShownText(user_->GetNickname());
    user["pushNotificationId"] = ShownText(user_->GetPushNotificationId());
    section["score"]["score"] = Json::Int64(score_->GetScore());
    section["score"]["rank"] = score_->GetRank();
    section["leaderboard"] =
        PageSection(leaderboard_->GetMaxPages(), leaderboard_->GetScores().size());
    section["messages"] =
        PageSection(messageBox_->GetMaxPages(), messageBox_->GetMessages().size());
    section["sync"]["kakaoLinkUrl"] = ShownText(serverSyncData_->GetKaKaoUrl());
    section["sync"]["kakaoLinkContent"] = ShownText(serverSyncData_->GetKaKaoContent());
    // These counters belong to the shared client, so they cover its other requests as well as
    // those of these records.
    engine::HttpClient* client = engine::HttpClient::getInstance();
    Json::Value& http = section["http"];
    http["sent"] = Json::UInt64(client->getSentCount());
    http["answered"] = Json::UInt64(client->getSucceededCount());
    http["failed"] = Json::UInt64(client->getFailedCount());
    http["inFlight"] = Json::UInt64(client->getPendingCount());
    section["server"] = baseUrl_;
    return section;
}
