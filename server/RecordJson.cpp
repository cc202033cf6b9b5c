/*
 * Converts between the server's records and the game's JSON with jsoncpp. A create request's body
 * is parsed, checked field by field and copied into a UserRecord, with the password split off into
 * its own string. In the other direction each function builds a Json::Value tree and hands it to
 * one shared writer, so the answers have the same compact form. One table of keys drives both the
 * reading and the writing of user records, which keeps the two in step.
 */
#include "server/RecordJson.h"

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include <memory>
#include <utility>
#include <vector>

#include "server/Text.h"

namespace tovaro_server {

namespace {

/// The user record's keys in the game's order, with where each lands. The password goes to its
/// own string (nullptr here) and never into a UserRecord.
std::vector<std::pair<const char*, std::string UserRecord::*>> UserFields() {
    // A key added here is both read from requests and written in answers. UserRecord::dateCreated
    // is absent, so a request cannot set it and UserJson does not show it.
    return {{"uuid", &UserRecord::uuid},
            {"account", &UserRecord::account},
            {"password", nullptr},
            {"nickname", &UserRecord::nickname},
            {"name", &UserRecord::name},
            {"mdn", &UserRecord::mdn},
            {"pushNotificationId", &UserRecord::pushNotificationId},
            {"networkCountryIso", &UserRecord::networkCountryIso},
            {"networkOperatorName", &UserRecord::networkOperatorName},
            {"brand", &UserRecord::brand},
            {"device", &UserRecord::device},
            {"manufacturer", &UserRecord::manufacturer},
            {"model", &UserRecord::model},
            {"versionSdk", &UserRecord::versionSdk},
            {"language", &UserRecord::language}};
}

std::string Write(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

Json::Value ScoreValue(const ScoreEntry& entry) {
    Json::Value value(Json::objectValue);
    value["leaderboardName"] = entry.leaderboardName;
    value["userUuid"] = entry.userUuid;
    value["score"] = Json::Int64(entry.score);
    // The cast picks jsoncpp's 64-bit integer type by name; a date in milliseconds does not fit in
    // 32 bits.
    value["dateCreated"] = Json::Int64(entry.dateCreated);
    value["userNickname"] = entry.userNickname;
    value["rank"] = Json::Int64(entry.rank);
    return value;
}

}  // namespace

std::optional<UserRecord> ParseUser(const std::string& body, std::string* password,
                                    std::string* error) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = 64;
    Json::Value root;
    std::string parseErrors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    bool parsed = false;
    try {
        parsed = reader->parse(body.data(), body.data() + body.size(), &root, &parseErrors);
    } catch (const Json::Exception&) {
        // jsoncpp throws, rather than fails, on text nested deeper than the stack limit.
        parsed = false;
    }
    // Must come before the lookups: root[key] throws on an array or a number, and that would
    // happen outside the try block.
    if (!parsed || !root.isObject()) {
        *error = "the body is not a JSON object";
        return std::nullopt;
    }
    UserRecord user;
    for (const auto& [key, member] : UserFields()) {
        // On a non-const value operator[] adds a null member for a missing key, so a missing key
        // and an explicit null both end as "".
        const Json::Value& value = root[key];
        if (!value.isNull() && !value.isString()) {
            *error = std::string("\"") + key + "\" is not a string";
            return std::nullopt;
        }
        std::string text = value.isString() ? value.asString() : std::string();
        if (!IsStorableText(text)) {
            *error = std::string("\"") + key + "\" is not UTF-8 text";
            return std::nullopt;
        }
        // Only the password's entry has a null member pointer. By here it has passed the same
        // checks as the other fields.
        if (member) {
            user.*member = std::move(text);
        } else {
            *password = std::move(text);
        }
    }
    return user;
}

std::string UserJson(const UserRecord& user) {
    Json::Value value(Json::objectValue);
    for (const auto& [key, member] : UserFields()) {
        if (member) value[key] = user.*member;
    }
    return Write(value);
}

std::string ScoreJson(const ScoreEntry& entry) {
    return Write(ScoreValue(entry));
}

std::string ScorePageJson(const ScorePage& page) {
    Json::Value value(Json::objectValue);
    value["maxPages"] = Json::Int64(page.maxPages);
    // The reference points into value, so appending fills the page in place. Creating the array
    // first makes a page without scores answer [] rather than null.
    Json::Value& scores = value["scores"] = Json::Value(Json::arrayValue);
    for (const ScoreEntry& entry : page.scores)
        scores.append(ScoreValue(entry));
    return Write(value);
}

std::string MessagePageJson(const MessagePage& page) {
    Json::Value value(Json::objectValue);
    value["maxPages"] = Json::Int64(page.maxPages);
    Json::Value& messages = value["messages"] = Json::Value(Json::arrayValue);
    for (const MessageRecord& message : page.messages) {
        Json::Value item(Json::objectValue);
        item["id"] = message.id;
        item["userUuid"] = message.userUuid;
        item["type"] = message.type;
        item["sku"] = message.sku;
        item["itemCount"] = message.itemCount;
        item["message"] = message.message;
        item["messageContent"] = message.messageContent;
        item["dateCreated"] = Json::Int64(message.dateCreated);
        messages.append(item);
    }
    return Write(value);
}

std::string ShareSettingJson(const ShareSetting& setting) {
    Json::Value value(Json::objectValue);
    value["kakaoLinkUrl"] = setting.kakaoLinkUrl;
    value["kakaoLinkContent"] = setting.kakaoLinkContent;
    return Write(value);
}

}  // namespace tovaro_server
