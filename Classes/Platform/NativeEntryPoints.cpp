#include "Platform/NativeEntryPoints.h"

#include <utility>

#include "Data/GameDataFile.h"
#include "Framework/GameManager.h"
#include "Scenes/Title/TitleLayer.h"
#include "engine/base/Log.h"
#include "engine/core/EngineThread.h"
#include "engine/host/HostBridge.h"
#include "engine/resources/FileUtils.h"

namespace {

constexpr const char* kDataDirectoryMethod = "GetInternalPrivateGameDataDirectory";

// Runs `work` where the game runs: at once on the engine thread, else at the start of the next
// frame. The host calls from threads of its own and the game takes no locks.
void OnEngineThread(std::function<void()> work) {
    if (engine::EngineThread::isEngineThread())
        work();
    else
        engine::EngineThread::post(std::move(work));
}

void SaveNow() {
    // Without a manager no save file has been loaded: writing one now would put a fresh
    // record over the player's.
    if (!GameManager::HasInstance()) {
        engine::log("NativeEntryPoints: the game has not started; nothing to save");
        return;
    }
    GameManager::Instance()->GetGameDataFile()->Save();
}

}  // namespace

void NativeEntryPoints::InitGame() {
    OnEngineThread([] {
        UseHostDataDirectory();
        GameManager::Instance()->Init();
    });
}

void NativeEntryPoints::UseHostDataDirectory() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->getWritablePath().empty()) return;
    std::string directory;
    if (engine::HostBridge::callStaticString(kDataDirectoryMethod, &directory) &&
        !directory.empty())
        files->setWritablePath(directory);
}

bool NativeEntryPoints::SaveGameData() {
    if (engine::EngineThread::runAndWait(SaveNow, kSaveWaitSeconds)) return true;
    engine::log(
        "NativeEntryPoints: the engine thread did not take the save within %.0f s; it is "
        "saved with the next frame (the file holds what the last save wrote)",
        kSaveWaitSeconds);
    return false;
}

void NativeEntryPoints::SetUserPushNotificationId(const std::string& id) {
    OnEngineThread([id] { GameManager::Instance()->SetUserPushNotificationId(id); });
}

void NativeEntryPoints::RegistDeviceRegistrationIdOnServer(const std::string& id) {
    OnEngineThread([id] {
        TitleLayer* title = GameManager::Instance()->GetTitleLayer();
        if (title == nullptr) {
            // The registration answers to the title screen; once it has gone nobody waits for
            // it.
            engine::log(
                "NativeEntryPoints: no title screen is live; the push registration (%zu "
                "bytes) is dropped",
                id.size());
            return;
        }
        title->RegistDeviceRegistrationId(id);
    });
}
