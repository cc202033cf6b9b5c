#pragma once

#include <string>

#include "Framework/LayoutScreen.h"
#include "Framework/UI/GameLayer.h"
#include "Platform/WebService.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutAnimationDelegate.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"

namespace engine {
class HttpClient;
class HttpResponse;
class MenuItem;
}  // namespace engine

/// The title screen, shown once per start after the intro. Layout "ccb/Scenes/Title.ccbi" (loader
/// "TitleLayer"): the start button "menuItemStart" ("onMenuItemStartClicked") and the opening
/// timeline, after which the button blinks and a tap anywhere starts the game too (`StartGame`:
/// the main menu). The version text sits in the bottom-right corner; the main menu's music plays.
///
/// Meanwhile it brings the player's platform account up to date with the server, in the
/// background, never in the player's way (docs/online.md has the requests):
/// - the device's user record from the host, then the server's copy (getUserWithUuid). A copy of
///   the uuid asked for is taken in (keys it lacks keep the device's values) and push
///   registration starts when its push id and the host's differ or one is missing; any other
///   answer means the server has no such user, and the account is created, its uuid stored under
///   "user_uuid", and push registration started (the host's "RegistOnGCM"; the id arrives
///   through the push entry points and is registered, answering here, then stored under
///   "user_pushNotificationId");
/// - the player's leaderboard entry (getScore): a local best score above the server's is
///   reported;
/// - the share texts (getSetting).
/// Without a uuid from the host the account and the score are not synchronised (logged). A failed
/// answer (no connection, a status outside 2xx) changes nothing; nothing is retried.
///
/// The manager points at the live title screen (`GameManager::GetTitleLayer()`) from its
/// construction to its destruction.
class TitleLayer : public GameLayer,
                   public LayoutScreen<TitleLayer>,
                   public engine::LayoutSelectorResolver,
                   public engine::LayoutMemberAssigner,
                   public engine::LayoutAnimationDelegate {
public:
    static constexpr const char* kClassName = "TitleLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/Title.ccbi";
    static constexpr const char* kMusic = "bgm_mainmenu.mp3";
    /// The version label: font, size (points) and node name.
    static constexpr const char* kVersionFont = "Helvetica";
    static constexpr float kVersionFontSize = 24;
    static constexpr const char* kVersionLabelName = "titleVersion";
    /// The start button's blink: seconds per round and blinks per round.
    static constexpr float kBlinkSeconds = 1;
    static constexpr int kBlinks = 2;
    /// The settings-store keys it writes, and the value read back when the push id is missing.
    static constexpr const char* kUserUuidKey = "user_uuid";
    static constexpr const char* kPushIdKey = "user_pushNotificationId";
    static constexpr const char* kMissingPushId = "nnnnnnnnnnnnnnnnnnn";

    using LayoutScreen<TitleLayer>::create;
    using LayoutScreen<TitleLayer>::scene;
    ~TitleLayer() override;

    /// The layout, the version, the music and the three requests (on the first entry only).
    void onEnter() override;
    void onExit() override;
    /// The opening is over: the start button blinks and any touch starts.
    void completedAnimationSequenceNamed(const char* name) override;
    void ccTouchesBegan(const engine::TouchSet& touches, engine::Event* event) override;

    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override;
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override;

    /// Leaves for the main menu (once): the button hides, the click sounds.
    void StartGame();
    /// Asks the server for the device's account.
    void CheckGamePlatformUserInformation();
    /// Asks the server for the player's leaderboard entry.
    void CheckUserHighScore();
    /// Asks the server for the share texts.
    void CheckServerSyncData();
    /// Starts push registration with the host.
    void CreatePushNotificationId();
    /// Registers `id` (handed over by the host) for the player's account; the answer comes here.
    void RegistDeviceRegistrationId(const std::string& id);
    /// Keeps `id` as the player's push id, in the record and in the settings store.
    void WritePushNotificationIdToDataFile(std::string id);
    /// Every answer to the requests above.
    void WebServiceCallback(engine::HttpClient* client, engine::HttpResponse* response);

    engine::MenuItem* GetMenuItemStart() const { return menuItemStart_.get(); }
    /// True once the game left for the main menu.
    bool IsStarted() const { return started_; }

private:
    friend class LayoutScreen<TitleLayer>;
    TitleLayer();

    void onMenuItemStartClicked(engine::Ref* sender);
    void AddVersionLabel();
    void OnUserAnswer(const std::string& body);
    void OnUserCreated();
    void OnScoreAnswer(const std::string& body);

    WebService webService_;
    std::string baseUrl_;
    std::string askedUuid_;  // the uuid getUserWithUuid asked for
    engine::RefPtr<engine::MenuItem> menuItemStart_;
    bool started_ = false;
};

/// Makes title screens for the layout reader (registered as "TitleLayer").
using TitleLayerLoader = LayoutScreenLoader<TitleLayer>;
