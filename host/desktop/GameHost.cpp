/*
 * Connects the game to the desktop host: callbacks in the native table, scenario events and the
 * game's push entry points all meet in one shared object. `addHostMethods` starts a session and
 * has to run before the push id or the user record is needed, as both are kept under the directory
 * it fetches. A push registration only sets a due time; `beforeFrame` later sees that it has
 * passed and delivers the id, and a scenario's push event joins the same delivery. The busy and
 * agreement flags hold what should be shown, and the sync calls pass them to the views.
 */
#include "host/desktop/GameHost.h"

#include <cinttypes>
#include <cstdio>
#include <memory>

#include "AppDelegate.h"
#include "Framework/GameManager.h"
#include "Framework/GameStates.h"
#include "Platform/NativeEntryPoints.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/StateDump.h"
#include "engine/host/NativeHostTable.h"
#include "engine/input/TextInput.h"
#include "engine/resources/FileUtils.h"
#include "host/desktop/AgreementView.h"
#include "host/desktop/BusyIndicator.h"
#include "host/desktop/DeviceUserRecord.h"
#include "host/desktop/HostEvents.h"
#include "host/desktop/ScreenOpener.h"

namespace desktop {

namespace {

constexpr const char* kDumpSection = "host";
constexpr const char* kPushEvent = "push";
// The longest push id kept (a phone's registration ids are a few hundred bytes).
constexpr size_t kMaxPushIdBytes = 1024;
constexpr const char* kKeyboardEvent = "keyboard";

// Seeds the host's own random numbers (the uuid, the push ids): repeatable when the run is
// (a seed or a start time was given), otherwise from the system.
uint64_t seedFor(const HostOptions& options) {
    // Tests whether a seed was given, not its value, so seed 0 counts and becomes 0x5DEECE66D. A
    // seed wins over a start time.
    if (options.seed) return *options.seed ^ 0x5DEECE66Dull;
    if (options.startTime) return static_cast<uint64_t>(*options.startTime) ^ 0x5DEECE66Dull;
    std::random_device device;
    // `random_device` gives 32 bits a call, so two draws fill the upper and lower halves.
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

bool pushEvent(const Json::Value& event, std::string* error) {
    // The long form has the id under "id", the short form under the event's own name. Looking up
    // an absent key in a const value gives null, so a missing id fails the string check below.
    const Json::Value& id = event.isMember("id") ? event["id"] : event[kPushEvent];
    if (!id.isString()) {
        *error = "push wants an id string: {\"push\": ID}";
        return false;
    }
    return GameHost::instance().deliverPush(id.asString(), error);
}

// The phone keyboard hands its whole text back: {"event": "keyboard", "text": T, "done": B}.
bool keyboardEvent(const Json::Value& event, std::string* error) {
    const Json::Value& text = event.isMember("text") ? event["text"] : event[kKeyboardEvent];
    // A missing flag means the text is not final. Because one branch is a temporary, the result is
    // a copy, which the reference keeps alive until the function returns.
    const Json::Value& done = event.isMember("done") ? event["done"] : Json::Value(false);
    if (!text.isString() || !done.isBool()) {
        *error =
            "keyboard wants a text and a done flag: {\"event\": \"keyboard\", \"text\": "
            "TEXT, \"done\": false}";
        return false;
    }
    if (engine::TextInput::getFocus() == nullptr) {
        *error = "keyboard: no focused edit box";
        return false;
    }
    engine::TextInput::commitText(text.asString(), done.asBool());
    return true;
}

}  // namespace

GameHost& GameHost::instance() {
    static GameHost* host = new GameHost;  // lives for the process: no static destruction order
    return *host;
}

std::unique_ptr<engine::Application> GameHost::createApplication() {
    return std::make_unique<AppDelegate>();
}

void GameHost::registerEvents() {
    HostEvents::registerHandler(kPushEvent, pushEvent);
    HostEvents::registerHandler(ScreenOpener::kEvent, ScreenOpener::openEvent);
    HostEvents::registerHandler(ScreenOpener::kAccountEvent, ScreenOpener::accountEvent);
    HostEvents::registerHandler(kKeyboardEvent, keyboardEvent);
}

void GameHost::startGame() {
    NativeEntryPoints::InitGame();
    // A phone's host hands the game the push id it registered before, at once.
    std::string pushId = instance().keptPushId();
    if (!pushId.empty()) NativeEntryPoints::SetUserPushNotificationId(pushId);
    // The section is built when a dump asks for it, so it shows the values of that moment and not
    // those at the start.
    engine::StateDump::setSection(kDumpSection, [] { return GameHost::instance().dumpSection(); });
}

bool GameHost::enterState(const std::string& name, std::string* error) {
    GameState* state = GameStates::Find(name);
    if (state == nullptr) {
        *error = "no game state is called '" + name + "' (give a class name such as PlayState)";
        return false;
    }
    // The loading screen loads the shared sprite sheets and sounds; a screen entered directly
    // needs them too.
    GameManager::Instance()->Load();
    GameManager::Instance()->ChangeState(state);
    return true;
}

void GameHost::addHostMethods(engine::NativeHostTable& table, const HostOptions& options) {
    // A new host session: nothing shown, nothing pending.
    options_ = options;
    // Emptied first, so that the last session's path cannot linger if the call leaves the string
    // alone.
    dataDir_.clear();
    table.callStaticString("GetInternalPrivateGameDataDirectory", &dataDir_);
    // The uuid and a new push id draw from this one generator, so under a fixed seed their values
    // depend on which is made first.
    random_.seed(seedFor(options));
    // Null means "not loaded yet": `deviceUser` then reads the record from the new session's
    // directory at the first request.
    deviceUser_ = Json::Value();
    busy_ = agreementView_ = false;
    pushDueAt_ = -1;
    pushRegistrations_ = shares_ = 0;

    // The callbacks hold `this`, which stays valid because the one instance is never destroyed.
    table.setString("GetGamePlatformUser",
                    [this] { return DeviceUserRecord::toText(deviceUser()); });
    table.setVoid("RegistOnGCM", [this] { registOnGcm(); });
    table.setVoidBool("ShowProgressBar", [this](bool shown) { showProgressBar(shown); });
    table.setBoolBool("ShowWebViewAgreeHadler",
                      [this](bool accepted) { return showAgreementView(accepted); });
    // Copied, since the callback outlives this call and must not refer to the caller's `options`.
    bool agreed = options.agree;
    table.setBool("IsAgreeChecked", [agreed] { return agreed; });
    table.setVoid("HideWebViewAgreeHadler", [this] {
        agreementView_ = false;
        AgreementView::sync(agreementView_, options_.agree);
        engine::log("desktop host: HideWebViewAgreeHadler: the terms-of-use view is closed");
    });
    table.setVoidStringString(
        "KakaoLinkHadler",
        [this](const std::string& link, const std::string& content) { share(link, content); });
    table.setVoid("onSystemGc", [] { engine::log("desktop host: onSystemGc: nothing to do"); });
    table.setVoid("HideWebView",
                  [] { engine::log("desktop host: HideWebView: no web view is shown"); });
}

const Json::Value& GameHost::deviceUser() {
    if (deviceUser_.isNull()) deviceUser_ = DeviceUserRecord::loadOrCreate(dataDir_, random_);
    return deviceUser_;
}

void GameHost::registOnGcm() {
    if (options_.offline) {
        engine::log("desktop host: RegistOnGCM: offline, so no push registration");
        return;
    }
    // A second request before the answer moves the due time instead of queueing: requests at 10.0
    // s and 10.4 s get one answer, in the first frame at or after 11.4 s.
    pushDueAt_ = engine::Clock::nowSeconds() + kPushDelaySeconds;
    engine::log("desktop host: RegistOnGCM: the push id arrives in %.0f s", kPushDelaySeconds);
}

void GameHost::beforeFrame() {
    if (pushDueAt_ >= 0 && engine::Clock::nowSeconds() >= pushDueAt_) {
        // Cleared before the delivery, which calls into the game: a registration made from there
        // sets a new due time that must not be wiped.
        pushDueAt_ = -1;
        std::string error;
        // The error can be ignored here: an empty id is the only failure, and `devicePushId` does
        // not return one.
        deliverPush(devicePushId(), &error);
    }
    BusyIndicator::sync(busy_);
    AgreementView::sync(agreementView_, options_.agree);
}

std::string GameHost::keptPushId() const {
    std::string text;
    const std::string path = dataDir_ + "/" + kPushIdFile;
    // The empty directory is ruled out first; otherwise the path would point at the root of the
    // file system.
    if (dataDir_.empty() || !engine::FileUtils::getInstance()->isFileExist(path) ||
        !engine::FileUtils::getInstance()->getContents(path, &text))
        return "";
    // Removes the newline that `devicePushId` writes, and a carriage return as well: "abc\r\n"
    // gives "abc".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    // An id is a short run of printable characters; anything else is not one of ours.
    bool plain = !text.empty() && text.size() <= kMaxPushIdBytes;
    // One space, control character or byte outside ASCII rejects the whole text; nothing is cut
    // out or repaired.
    for (unsigned char c : text)
        plain = plain && c > 0x20 && c < 0x7F;
    if (!plain) {
        engine::log("desktop host: %s holds no push id; a new one is made at the next registration",
                    kPushIdFile);
        return "";
    }
    return text;
}

std::string GameHost::devicePushId() {
    std::string id = keptPushId();
    if (!id.empty()) return id;
    char made[40];
    // The prefix has 13 characters and the number 16 zero-padded hex digits, so with the
    // terminator 30 of the 40 bytes are used.
    std::snprintf(made, sizeof made, "desktop-push-%016" PRIx64, static_cast<uint64_t>(random_()));
    id = made;
    // A failed write does not stop the registration. The id is still used, but the next call finds
    // no file and makes a different one.
    if (dataDir_.empty() ||
        !engine::FileUtils::writeFileAtomically(dataDir_ + "/" + kPushIdFile, id + "\n"))
        engine::log("desktop host: the push id cannot be kept in the data directory");
    return id;
}

// Neither stores the id nor cancels a waiting registration: an id from a scenario's push event
// reaches the game, yet later registrations still answer with the device's own.
bool GameHost::deliverPush(const std::string& id, std::string* error) {
    if (id.empty()) {
        *error = "an empty push id";
        return false;
    }
    ++pushRegistrations_;
    engine::log("desktop host: push registration answered");
    NativeEntryPoints::SetUserPushNotificationId(id);
    NativeEntryPoints::RegistDeviceRegistrationIdOnServer(id);
    return true;
}

void GameHost::showProgressBar(bool shown) {
    busy_ = shown;
    BusyIndicator::sync(busy_);
}

// `accepted` only changes the log line; the tick in the box comes from `options_.agree`, the same
// option that answers "IsAgreeChecked". False tells the game that no view was opened.
bool GameHost::showAgreementView(bool accepted) {
    if (options_.offline) {
        engine::log("desktop host: ShowWebViewAgreeHadler: offline, the terms cannot be shown");
        return false;
    }
    agreementView_ = true;
    AgreementView::sync(agreementView_, options_.agree);  // at once, as a phone's view shows
    engine::log(
        "desktop host: ShowWebViewAgreeHadler(%s): the terms-of-use view is shown; its "
        "box is %s",
        accepted ? "accepted" : "not yet accepted",
        options_.agree ? "ticked (--agree)" : "not ticked");
    return true;
}

// Nothing leaves the host: the link is logged and counted for the state dump.
void GameHost::share(const std::string& link, const std::string& content) {
    ++shares_;
    engine::log("desktop host: share link %s: %s", link.c_str(), content.c_str());
}

Json::Value GameHost::dumpSection() const {
    Json::Value section(Json::objectValue);
    section["busy"] = busy_;
    section["agreementView"] = agreementView_;
    section["pushPending"] = pushDueAt_ >= 0;
    section["pushRegistrations"] = pushRegistrations_;
    section["shares"] = shares_;
    return section;
}

}  // namespace desktop
