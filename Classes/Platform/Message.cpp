/*
 * Converts a mailbox message to and from JSON, using the same keys in both directions so that a
 * written message reads back unchanged.
 */
#include "Platform/Message.h"

#include "Data/JsonField.h"

namespace GamePlatforms {

void Message::Serialize(Json::Value& root) {
    root["id"] = id_;
    root["userUuid"] = userUuid_;
    root["type"] = type_;
    root["sku"] = sku_;
    root["itemCount"] = itemCount_;
    root["message"] = message_;
    root["messageContent"] = messageContent_;
    root["dateCreated"] = Json::Int64(dateCreated_);
}

void Message::Deserialize(Json::Value& root) {
    // Every field is assigned, so reading into a used message leaves no old values behind. An
    // empty object gives the same state as a newly constructed message.
    id_ = JsonField::GetString(root, "id", kDefaultId);
    userUuid_ = JsonField::GetString(root, "userUuid", "");
    type_ = JsonField::GetInt(root, "type", kDefaultType);
    sku_ = JsonField::GetString(root, "sku", "");
    itemCount_ = JsonField::GetInt(root, "itemCount", 0);
    message_ = JsonField::GetString(root, "message", "");
    messageContent_ = JsonField::GetString(root, "messageContent", "");
    dateCreated_ = JsonField::GetInt64(root, "dateCreated", 0);
}

}  // namespace GamePlatforms
