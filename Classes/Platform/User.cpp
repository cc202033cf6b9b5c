/*
 * Keeps the player's account record, fills it from the host or from JSON, and sends the account
 * requests. One table, kFields, drives Serialize, Deserialize and UpdateFrom, so the three agree
 * on keys and members. Create loads the host's record first if there is no uuid, whereas
 * RegistDeviceRegistrationId relies on one being set already.
 */
#include "Platform/User.h"

#include <utility>

#include "Data/JsonField.h"
#include "Data/JsonSerializer.h"
#include "Platform/ServerApi.h"
#include "Platform/ServerBaseUrl.h"
#include "engine/base/Log.h"
#include "engine/host/HostBridge.h"

namespace GamePlatforms {

namespace {
constexpr const char* kHostUserMethod = "GetGamePlatformUser";
}

// The JSON form: the fifteen strings, in the record's order, under their own names.
struct User::Field {
    const char* key;
    std::string User::*member;
};

// A string member takes part in the JSON form only through a row here; adding a row makes it
// written, read and updated at once.
const User::Field User::kFields[] = {
    {"uuid", &User::uuid_},
    {"account", &User::account_},
    {"password", &User::password_},
    {"nickname", &User::nickname_},
    {"name", &User::name_},
    {"mdn", &User::mdn_},
    {"pushNotificationId", &User::pushNotificationId_},
    {"networkCountryIso", &User::networkCountryIso_},
    {"networkOperatorName", &User::networkOperatorName_},
    {"brand", &User::brand_},
    {"device", &User::device_},
    {"manufacturer", &User::manufacturer_},
    {"model", &User::model_},
    {"versionSdk", &User::versionSdk_},
    {"language", &User::language_},
};

User::User() : baseUrl_(ServerBaseUrl::Get()), apiName_(ServerApi::kUsers) {}

void User::Serialize(Json::Value& root) {
    for (const Field& field : kFields)
        root[field.key] = this->*field.member;
}

void User::Deserialize(Json::Value& root) {
    for (const Field& field : kFields)
        this->*field.member = JsonField::GetString(root, field.key, "");
}

// Unlike Deserialize, which blanks what is missing, this merges: absent keys are skipped, and the
// current value serves as the default for a key of the wrong type.
void User::UpdateFrom(const Json::Value& root) {
    if (!root.isObject()) return;
    for (const Field& field : kFields) {
        if (!root.isMember(field.key)) continue;
        this->*field.member = JsonField::GetString(root, field.key, this->*field.member);
    }
}

// The text is returned even when it does not parse, so a non-empty result does not prove that the
// record was loaded.
std::string User::Get() {
    std::string text;
    if (!engine::HostBridge::callStaticString(kHostUserMethod, &text)) return "";
    // The text holds the password: it is not logged, whatever it holds.
    if (!JsonSerializer::Deserialize(this, text))
        engine::log("User::Get: the host's user record does not parse; the record is unchanged");
    return text;
}

void User::Create(engine::Ref* target, WebService::Callback callback) {
    if (uuid_.empty()) Get();
    std::string body;
    JsonSerializer::Serialize(this, body);
    ServerEndpoint create = ServerApi::CreateUser();
    // WebService picks POST because body is not empty; an empty one would go out as a GET.
    webService_.InvokeMethod(baseUrl_, apiName_, create.method, create.tag, body, target, callback);
}

// The id only travels in the request; pushNotificationId_ keeps its value, so storing it is left
// to the caller.
void User::RegistDeviceRegistrationId(std::string id, engine::Ref* target,
                                      WebService::Callback callback) {
    if (uuid_.empty()) return;
    ServerEndpoint regist = ServerApi::RegistDeviceRegistrationId(uuid_, id);
    engine::log("--------- regist device id url : %s", regist.method.c_str());
    webService_.InvokeMethod(baseUrl_, apiName_, regist.method, regist.tag, target, callback);
}

}  // namespace GamePlatforms
