#pragma once

#include <string>
#include <utility>

#include "Data/IJsonSerializable.h"
#include "Platform/WebService.h"

namespace engine {
class Ref;
}

namespace GamePlatforms {

/// The player's platform account. The host makes it ("GetGamePlatformUser": the uuid it chose
/// and the device's details); the server keeps a copy. The game itself reads only `uuid`,
/// `nickname` and `pushNotificationId`; the other members go back to the server unchanged.
///
/// `password` is the device account's secret: it goes to the server in the create request's body
/// and nowhere else (no log line, no state dump, no file of the game).
class User : public IJsonSerializable {
public:
    /// Takes the server base URL (ServerBaseUrl::Get()) for its requests.
    User();
    ~User() override = default;

    /// The fifteen string members under the keys of their names ("uuid", "account", ...).
    /// `dateCreated` is not part of the JSON form.
    void Serialize(Json::Value& root) override;
    /// Reads the fifteen keys; a missing one, or one that is not a string, gives "".
    void Deserialize(Json::Value& root) override;

    /// Takes the members `root` holds as strings (the server's copy of the account) and keeps the
    /// others as they are: an answer without the password, or a partial one, leaves the device's
    /// own values in place. A key of another type is logged and keeps its member too.
    void UpdateFrom(const Json::Value& root);

    /// The host's device record ("GetGamePlatformUser"), loaded into this record and returned as
    /// the host gave it. Without an answer: "" and the record is left alone; an answer that does
    /// not parse leaves it alone too. The text holds the password: callers never log it.
    std::string Get();
    /// Creates the account on the server: `Get()` first when the uuid is "", then POSTs the whole
    /// record (create, tag "createGamePlatformUser") answering to `target`.
    void Create(engine::Ref* target, WebService::Callback callback);
    /// Registers the push id `id` for this user (tag "registDeviceRegistrationId"). Only with a
    /// uuid: without one nothing is sent and the callback never comes.
    void RegistDeviceRegistrationId(std::string id, engine::Ref* target,
                                    WebService::Callback callback);

    const std::string& GetUuid() const { return uuid_; }
    void SetUuid(std::string value) { uuid_ = std::move(value); }
    const std::string& GetAccount() const { return account_; }
    void SetAccount(std::string value) { account_ = std::move(value); }
    const std::string& GetPassword() const { return password_; }
    void SetPassword(std::string value) { password_ = std::move(value); }
    const std::string& GetNickname() const { return nickname_; }
    void SetNickname(std::string value) { nickname_ = std::move(value); }
    const std::string& GetName() const { return name_; }
    void SetName(std::string value) { name_ = std::move(value); }
    const std::string& GetMdn() const { return mdn_; }
    void SetMdn(std::string value) { mdn_ = std::move(value); }
    const std::string& GetPushNotificationId() const { return pushNotificationId_; }
    void SetPushNotificationId(std::string value) { pushNotificationId_ = std::move(value); }
    const std::string& GetNetworkCountryIso() const { return networkCountryIso_; }
    void SetNetworkCountryIso(std::string value) { networkCountryIso_ = std::move(value); }
    const std::string& GetNetworkOperatorName() const { return networkOperatorName_; }
    void SetNetworkOperatorName(std::string value) { networkOperatorName_ = std::move(value); }
    const std::string& GetBrand() const { return brand_; }
    void SetBrand(std::string value) { brand_ = std::move(value); }
    const std::string& GetDevice() const { return device_; }
    void SetDevice(std::string value) { device_ = std::move(value); }
    const std::string& GetManufacturer() const { return manufacturer_; }
    void SetManufacturer(std::string value) { manufacturer_ = std::move(value); }
    const std::string& GetModel() const { return model_; }
    void SetModel(std::string value) { model_ = std::move(value); }
    const std::string& GetVersionSdk() const { return versionSdk_; }
    void SetVersionSdk(std::string value) { versionSdk_ = std::move(value); }
    const std::string& GetLanguage() const { return language_; }
    void SetLanguage(std::string value) { language_ = std::move(value); }
    /// Milliseconds since 1970; not sent nor read.
    long long GetDateCreated() const { return dateCreated_; }
    void SetDateCreated(long long value) { dateCreated_ = value; }

private:
    struct Field;
    static const Field kFields[];

    std::string uuid_;
    std::string account_;
    std::string password_;
    std::string nickname_;
    std::string name_;
    std::string mdn_;
    std::string pushNotificationId_;
    std::string networkCountryIso_;
    std::string networkOperatorName_;
    std::string brand_;
    std::string device_;
    std::string manufacturer_;
    std::string model_;
    std::string versionSdk_;
    std::string language_;
    long long dateCreated_ = 0;

    WebService webService_;
    std::string baseUrl_;
    std::string apiName_;
};

}  // namespace GamePlatforms
