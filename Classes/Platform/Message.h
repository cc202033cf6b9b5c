#pragma once

#include <string>
#include <utility>

#include "Data/IJsonSerializable.h"

namespace GamePlatforms {

/// One gift in the mailbox: an item (or coins, gems) the server sends the player.
class Message : public IJsonSerializable {
public:
    Message() = default;
    ~Message() override = default;

    /// Every member under its key: "id", "userUuid", "type", "sku", "itemCount", "message",
    /// "messageContent", "dateCreated".
    void Serialize(Json::Value& root) override;
    /// Reads the same keys; a missing member, or one of another type (logged), gives its
    /// default: id "0", type -1, the other numbers 0, the other strings "".
    void Deserialize(Json::Value& root) override;

    const std::string& GetMessageId() const { return id_; }
    void SetMessageId(std::string value) { id_ = std::move(value); }
    const std::string& GetUserUuid() const { return userUuid_; }
    void SetUserUuid(std::string value) { userUuid_ = std::move(value); }
    int GetType() const { return type_; }
    void SetType(int value) { type_ = value; }
    const std::string& GetSku() const { return sku_; }
    void SetSku(std::string value) { sku_ = std::move(value); }
    int GetItemCount() const { return itemCount_; }
    void SetItemCount(int value) { itemCount_ = value; }
    const std::string& GetMessage() const { return message_; }
    void SetMessage(std::string value) { message_ = std::move(value); }
    const std::string& GetMessageContent() const { return messageContent_; }
    void SetMessageContent(std::string value) { messageContent_ = std::move(value); }
    /// Milliseconds since 1970.
    long long GetDateCreated() const { return dateCreated_; }
    void SetDateCreated(long long value) { dateCreated_ = value; }

    static constexpr const char* kDefaultId = "0";
    static constexpr int kDefaultType = -1;

private:
    std::string id_ = kDefaultId;
    std::string userUuid_;
    int type_ = kDefaultType;
    std::string sku_;
    int itemCount_ = 0;
    std::string message_;
    std::string messageContent_;
    long long dateCreated_ = 0;
};

}  // namespace GamePlatforms
