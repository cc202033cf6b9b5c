/*
 * Copies the share link and its text between the record and JSON; Deserialize replaces both, so an
 * earlier value never survives it.
 */
#include "Platform/ServerSyncData.h"

#include "Data/JsonField.h"

namespace GamePlatforms {

void ServerSyncData::Serialize(Json::Value& root) {
    root["kakaoLinkUrl"] = kakaoLinkUrl_;
    root["kakaoLinkContent"] = kakaoLinkContent_;
}

void ServerSyncData::Deserialize(Json::Value& root) {
    kakaoLinkUrl_ = JsonField::GetString(root, "kakaoLinkUrl", "");
    kakaoLinkContent_ = JsonField::GetString(root, "kakaoLinkContent", "");
}

}  // namespace GamePlatforms
