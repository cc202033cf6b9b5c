#pragma once

#include <json/value.h>

#include <memory>
#include <random>
#include <string>

#include "host/desktop/CommandLine.h"

namespace engine {
class Application;
class NativeHostTable;
}  // namespace engine

namespace desktop {

/// The game in the desktop host: its application delegate, its start call and the `--state`
/// change by name, and the host methods the game calls beyond the host's own: the device user
/// record, push registration (answered a moment later through the game's two push entry points),
/// the busy indicator, the terms-of-use view (drawn by `AgreementView`), the share link and the
/// no-op hints.
///
/// Like a phone, the "device" has one push id: made at its first registration and kept in
/// `<data dir>/device_push_id.txt`; every later registration answers with it, and the start call
/// hands the kept one to the game (`setUserPushNotificationId`) before any screen asks. With the
/// host methods it adds the scenario events `{"host": {"push": ID}}`, `{"host": {"keyboard":
/// ...}}` and those of `ScreenOpener` (`open`, `account`), and, once the game has started, the
/// state dump section `host`:
///   busy               the busy indicator is shown
///   agreementView      the terms-of-use view is shown
///   pushPending        a push registration waits for its answer
///   pushRegistrations  push ids delivered to the game so far
///   shares             share links sent so far
/// Engine thread only.
class GameHost {
public:
    /// Engine seconds between "RegistOnGCM" and its answer.
    static constexpr double kPushDelaySeconds = 1;
    /// The file in the data directory that keeps the device's push id.
    static constexpr const char* kPushIdFile = "device_push_id.txt";

    /// The one instance, made on first use.
    static GameHost& instance();

    /// The game's application delegate; the host owns it and calls `run()` on it.
    static std::unique_ptr<engine::Application> createApplication();
    /// Registers the game's scenario events ("push", "keyboard", "open", "account") with
    /// `HostEvents`, before a scenario is read.
    static void registerEvents();
    /// The host's start call into the game (`initGame`), made once the application has launched.
    static void startGame();
    /// Enters the game state named by its class name ("PlayState"), with the shared assets
    /// loaded first. False with `*error` set when there is no such state.
    static bool enterState(const std::string& name, std::string* error);

    /// Adds the game's host methods to `table` (after the host's own, so the game may replace
    /// them), which already answers the data directory.
    void addHostMethods(engine::NativeHostTable& table, const HostOptions& options);
    /// Answers a push registration that is due and keeps the busy indicator on the scene.
    void beforeFrame();
    /// Hands `id` to the game through both push entry points. False with `*error` set for an
    /// empty id.
    bool deliverPush(const std::string& id, std::string* error);
    /// The `host` section of the state dump.
    Json::Value dumpSection() const;

    /// The device user record as "GetGamePlatformUser" answers it (made on first use).
    const Json::Value& deviceUser();

private:
    GameHost() = default;

    void registOnGcm();
    /// The push id kept in the data directory, or "" when there is none (or it is damaged).
    std::string keptPushId() const;
    /// The device's push id: the kept one, else a new one, kept.
    std::string devicePushId();
    void showProgressBar(bool shown);
    bool showAgreementView(bool accepted);
    void share(const std::string& link, const std::string& content);

    HostOptions options_;
    std::string dataDir_;
    std::mt19937_64 random_;
    Json::Value deviceUser_;
    bool busy_ = false;
    bool agreementView_ = false;
    double pushDueAt_ = -1;  // engine seconds; -1 while none waits
    int pushRegistrations_ = 0;
    int shares_ = 0;
};

}  // namespace desktop
