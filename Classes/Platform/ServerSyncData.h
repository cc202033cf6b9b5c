#pragma once

#include <string>
#include <utility>

#include "Data/IJsonSerializable.h"

namespace GamePlatforms {

/// What the server hands out for sharing: the share link and its text, "" until the title
/// screen has received them (getSetting). It sends nothing itself.
class ServerSyncData : public IJsonSerializable {
public:
    ServerSyncData() = default;
    ~ServerSyncData() override = default;

    /// "kakaoLinkUrl" and "kakaoLinkContent".
    void Serialize(Json::Value& root) override;
    /// Reads the two keys; a missing one, or one that is not a string (logged), gives "".
    void Deserialize(Json::Value& root) override;

    const std::string& GetKaKaoUrl() const { return kakaoLinkUrl_; }
    void SetKaKaoUrl(std::string value) { kakaoLinkUrl_ = std::move(value); }
    const std::string& GetKaKaoContent() const { return kakaoLinkContent_; }
    void SetKaKaoContent(std::string value) { kakaoLinkContent_ = std::move(value); }

private:
    std::string kakaoLinkUrl_;
    std::string kakaoLinkContent_;
};

}  // namespace GamePlatforms
