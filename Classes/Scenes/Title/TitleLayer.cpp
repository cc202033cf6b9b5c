/*
 * Runs the title screen: it plays the opening, waits for a touch or the start button, and
 * meanwhile brings the account, best score and settings in line with the server. The first onEnter
 * sends the requests, and their answers all arrive in WebServiceCallback, which picks the handler
 * by the answer's tag. An account answer can lead on to creating the account and then to a push
 * registration. Starting the game waits for none of this. The uuid ties the account steps
 * together: askedUuid_ keeps the one that was sent, so that the answer can be checked against it.
 */
#include "Scenes/Title/TitleLayer.h"

#include <json/value.h>
#include <json/writer.h>

#include "Data/MyInformation.h"
#include "Framework/GameManager.h"
#include "Framework/GameStates.h"
#include "Framework/SoundManager.h"
#include "Framework/Utility.h"
#include "Platform/GamePlatform.h"
#include "Platform/Score.h"
#include "Platform/ServerApi.h"
#include "Platform/ServerBaseUrl.h"
#include "Platform/ServerSyncData.h"
#include "Platform/User.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/host/HostBridge.h"
#include "engine/layout/LayoutAnimationManager.h"
#include "engine/layout/LayoutMemberBinding.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/LabelTTF.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/MenuItem.h"

namespace {

// The name of the host's static method that CreatePushNotificationId calls; it has to match the
// host side letter for letter.
constexpr const char* kRegistOnGcm = "RegistOnGCM";

GamePlatform* Platform() {
    return GameManager::Instance()->GetGamePlatform();
}

// The server's copy of the account, for the log: it is not meant to hold the password, but a
// server that sent one back must not have it written out.
std::string ForLog(const std::string& body) {
    // A body that is not a JSON object is logged by its size alone, since a password could not be
    // picked out of it.
    Json::Value user;
    if (!WebService::ParseJsonObject(body, &user))
        return "(no user record, " + std::to_string(body.size()) + " bytes)";
    user.removeMember("password");
    Json::StreamWriterBuilder writer;
    // An empty indentation makes the writer put the whole record on one line of the log.
    writer["indentation"] = "";
    return Json::writeString(writer, user);
}

}  // namespace

TitleLayer::TitleLayer() : baseUrl_(ServerBaseUrl::Get()) {
    GameManager::Instance()->SetTitleLayer(this);
}

TitleLayer::~TitleLayer() {
    // Asks first whether the manager still exists, so that a layer destroyed late does not call on
    // it, and clears the registration only if it is still this layer's.
    if (GameManager::HasInstance() && GameManager::Instance()->GetTitleLayer() == this)
        GameManager::Instance()->SetTitleLayer(nullptr);
}

void TitleLayer::onEnter() {
    GameLayer::onEnter();
    if (!LoadLayout(this)) return;  // entered again: it has done its work
    // With an opening, touches stay off until completedAnimationSequenceNamed turns them on;
    // without one that call would never come, so they are turned on at once.
    if (engine::LayoutAnimationManager* timelines = GetLayoutAnimationManager())
        timelines->setDelegate(this);
    else
        setTouchEnabled(true);  // no opening to wait for
    AddVersionLabel();
    GameManager::Instance()->SetCurrentBGM(kMusic);
    SoundManager::Instance()->PlayBackgroundMusic(kMusic, true);
    // This check comes before the score check because it calls Get on the user, while
    // CheckUserHighScore only reads the uuid.
    CheckGamePlatformUserInformation();
    CheckUserHighScore();
    CheckServerSyncData();
}

void TitleLayer::onExit() {
    // The timelines must not report to a layer that has left the screen. The delegate may already
    // be cleared by then, and clearing it twice does no harm.
    if (GetLayoutAnimationManager()) GetLayoutAnimationManager()->setDelegate(nullptr);
    GameLayer::onExit();
}

void TitleLayer::AddVersionLabel() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::LabelTTF* version =
        engine::LabelTTF::create(Utility::GetVersionInfo(), kVersionFont, kVersionFontSize);
    version->setName(kVersionLabelName);
    version->setColor(engine::Color3B(255, 255, 255));
    // Anchored at its bottom-right corner and placed at the window's full width, so the text ends
    // at the right edge whatever its length.
    version->setAnchorPoint(engine::Vec2(1, 0));
    version->setPosition(engine::Vec2(window.width, 0));
    addChild(version);
}

void TitleLayer::completedAnimationSequenceNamed(const char* /*name*/) {
    // Unhooks the layer after the first finished sequence, so a later one cannot start a second
    // blink on the button.
    if (GetLayoutAnimationManager()) GetLayoutAnimationManager()->setDelegate(nullptr);
    // The button may be missing from the layout, or already pressed during the opening; a blink
    // started after that press could make the hidden button visible again.
    if (menuItemStart_ && !started_)
        menuItemStart_->runAction(
            engine::RepeatForever::create(engine::Blink::create(kBlinkSeconds, kBlinks)));
    setTouchEnabled(true);
}

// Any touch on the layer starts the game, not only one on the button; StartGame sorts out the case
// where both arrive.
void TitleLayer::ccTouchesBegan(const engine::TouchSet& /*touches*/, engine::Event* /*event*/) {
    StartGame();
}

engine::MenuCallback TitleLayer::onResolveMenuItemSelector(engine::Ref* target,
                                                           const char* selectorName) {
    return ResolveSelector(this, target, selectorName,
                           {{"onMenuItemStartClicked", &TitleLayer::onMenuItemStartClicked}});
}

bool TitleLayer::onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                        engine::Node* node) {
    // The name must match the one given in the layout. Without that match menuItemStart_ stays
    // unset, which is why its users test it first.
    ENGINE_BIND_MEMBER(this, "menuItemStart", engine::MenuItem*, menuItemStart_);
    return false;
}

void TitleLayer::onMenuItemStartClicked(engine::Ref* /*sender*/) {
    StartGame();
}

void TitleLayer::StartGame() {
    if (started_) return;  // the button and a touch in the same frame
    started_ = true;
    stopAllActions();
    if (menuItemStart_) {
        // The blink is stopped before hiding, because a running blink switches visibility itself
        // and would undo the setVisible below.
        menuItemStart_->stopAllActions();
        menuItemStart_->setVisible(false);
    }
    SoundManager::PlayEffectClick();
    GameManager::Instance()->ChangeState(MainMenuState::Instance());
}

void TitleLayer::CheckGamePlatformUserInformation() {
    GamePlatforms::User* user = Platform()->GetUser();
    user->Get();
    // Kept as a member because the answer comes later; OnUserAnswer compares the server's copy
    // with this value.
    askedUuid_ = user->GetUuid();
    if (askedUuid_.empty()) {
        // The account would be created, and stored, under the uuid "".
        engine::log("TitleLayer: the host gave no user uuid; the account is not synchronised");
        return;
    }
    ServerEndpoint get = ServerApi::GetUserWithUuid(askedUuid_);
    webService_.InvokeMethod(baseUrl_, get.api, get.method, get.tag, this,
                             WebService::Handler(&TitleLayer::WebServiceCallback));
}

void TitleLayer::CheckUserHighScore() {
    GamePlatform* platform = Platform();
    // Tests the uuid on its own, since the account check returning early does not stop this one
    // from being called.
    const std::string& uuid = platform->GetUser()->GetUuid();
    if (uuid.empty()) {
        engine::log("TitleLayer: no user uuid; the best score is not compared with the server's");
        return;
    }
    ServerEndpoint get = ServerApi::GetScore(platform->GetScore()->GetLeaderboardName(), uuid);
    webService_.InvokeMethod(baseUrl_, get.api, get.method, get.tag, this,
                             WebService::Handler(&TitleLayer::WebServiceCallback));
}

void TitleLayer::CheckServerSyncData() {
    // The settings belong to no account, so this request goes out even when the uuid is empty.
    ServerEndpoint get = ServerApi::GetSetting();
    webService_.InvokeMethod(baseUrl_, get.api, get.method, get.tag, this,
                             WebService::Handler(&TitleLayer::WebServiceCallback));
}

void TitleLayer::CreatePushNotificationId() {
    engine::log("---------------- CreatePushNotificationId");
    // A false return is only logged; the title screen works on without push messages.
    if (!engine::HostBridge::callStaticVoid(kRegistOnGcm))
        engine::log("TitleLayer: the host has no push registration");
}

void TitleLayer::RegistDeviceRegistrationId(const std::string& id) {
    Platform()->GetUser()->RegistDeviceRegistrationId(
        id, this, WebService::Handler(&TitleLayer::WebServiceCallback));
}

void TitleLayer::WritePushNotificationIdToDataFile(std::string id) {
    // The id goes to the user object first and then to the store, flushed at once so that it
    // survives a sudden end of the process. It is read back only for the log, where kMissingPushId
    // would show that the store did not keep it.
    Platform()->GetUser()->SetPushNotificationId(id);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setStringForKey(kPushIdKey, id);
    store->flush();
    const std::string written = store->getStringForKey(kPushIdKey, kMissingPushId);
    engine::log("------------- write id : %s", written.c_str());
}

void TitleLayer::WebServiceCallback(engine::HttpClient* /*client*/,
                                    engine::HttpResponse* response) {
    engine::log("---------------- TitleLayer::WebServiceCallback");
    WebService::Answer answer;
    // An answer that cannot be read ends here, so a failed request changes nothing and is not sent
    // again from this callback.
    if (!WebService::ReadAnswer(response, &answer)) return;
    const std::string& tag = answer.tag;
    // One callback serves every request of this layer, so the tag alone tells them apart; an
    // answer with an unlisted tag is ignored. A new request needs its own branch here.
    if (tag == ServerApi::kUserTag) {
        OnUserAnswer(answer.body);
    } else if (tag == ServerApi::kCreateTag) {
        OnUserCreated();
    } else if (tag == ServerApi::kRegistTag) {
        WritePushNotificationIdToDataFile(answer.body);
    } else if (tag == ServerApi::kGetScoreTag) {
        OnScoreAnswer(answer.body);
    } else if (tag == ServerApi::kSettingTag) {
        WebService::LoadJsonObject(answer.body, Platform()->GetServerSyncData());
    }
}

void TitleLayer::OnUserAnswer(const std::string& body) {
    engine::log("------------- responseData : %s", ForLog(body).c_str());
    GamePlatform* platform = Platform();
    Json::Value copy;
    // Only a copy of the account asked for is the account: an error object, or another
    // account's copy, means the server has none.
    if (!WebService::ParseJsonObject(body, &copy) || !copy["uuid"].isString() ||
        copy["uuid"].asString() != askedUuid_) {
        // The test above runs in a needed order: the body must be an object before "uuid" is
        // looked up, and that member a string before it is compared. The answer to this request
        // returns to the same callback, where kCreateTag leads to OnUserCreated.
        platform->CreateUser(this, WebService::Handler(&TitleLayer::WebServiceCallback));
        return;
    }
    GamePlatforms::User* user = platform->GetUser();
    // The user takes over the server's record before the push id is read below, so serverId is the
    // server's value and not an older local one.
    user->UpdateFrom(copy);
    const std::string serverId = user->GetPushNotificationId();
    const std::string deviceId = GameManager::Instance()->GetUserPushNotificationId();
    engine::log("---------- server registration Id : %s, gcm registration Id %s", serverId.c_str(),
                deviceId.c_str());
    // Two empty ids are equal, so the comparison alone would miss a device that was never
    // registered; the tests for empty catch that case.
    if (serverId.empty() || deviceId.empty() || serverId != deviceId) CreatePushNotificationId();
}

void TitleLayer::OnUserCreated() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // The uuid is stored only once the create request has been answered, and a new account then
    // goes straight on to push registration, having no earlier id to compare.
    store->setStringForKey(kUserUuidKey, Platform()->GetUser()->GetUuid());
    store->flush();
    CreatePushNotificationId();
}

void TitleLayer::OnScoreAnswer(const std::string& body) {
    engine::log("------------- getScore - responseData : %s", body.c_str());
    GamePlatform* platform = Platform();
    // The answer is loaded into the platform's score object first, because serverHighScore is read
    // from there.
    WebService::LoadJsonObject(body, platform->GetScore());
    const long long localHighScore = MyInformation::Instance()->GetBestScore();
    const long long serverHighScore = platform->GetScore()->GetScore();
    engine::log("-------------- localHighScore : %lld, serverHighScore : %lld", localHighScore,
                serverHighScore);
    // Only a strictly better local score is sent: 1200 here against 900 there reports 1200, while
    // equal scores send nothing. A higher server score leaves the local best unchanged.
    if (localHighScore > serverHighScore) {
        engine::log("-------------- ReportScore : %lld", localHighScore);
        platform->ReportScore(localHighScore, "");
    }
}
