#include "Platform/NativeEntryPoints.h"

#include "Data/GameDataFile.h"
#include "Framework/GameManager.h"
#include "engine/base/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/resources/FileUtils.h"

namespace {
constexpr const char* kDataDirectoryMethod = "GetInternalPrivateGameDataDirectory";
}

void NativeEntryPoints::InitGame() {
    UseHostDataDirectory();
    GameManager::Instance()->Init();
}

void NativeEntryPoints::UseHostDataDirectory() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->getWritablePath().empty()) return;
    std::string directory;
    if (engine::HostBridge::callStaticString(kDataDirectoryMethod, &directory) &&
        !directory.empty())
        files->setWritablePath(directory);
}

void NativeEntryPoints::SaveGameData() {
    GameManager::Instance()->GetGameDataFile()->Save();
}

void NativeEntryPoints::SetUserPushNotificationId(const std::string& id) {
    GameManager::Instance()->SetUserPushNotificationId(id);
}

void NativeEntryPoints::RegistDeviceRegistrationIdOnServer(const std::string& id) {
    GameManager* manager = GameManager::Instance();
    if (manager->GetTitleLayer() == nullptr) {
        // The registration answers to the title screen; once it has gone nobody waits for it.
        engine::log(
            "NativeEntryPoints: no title screen is live; the push registration (%zu "
            "bytes) is dropped",
            id.size());
        return;
    }
    // The title screen registers the id on the server with the platform user record
    // (User::RegistDeviceRegistrationId) once the online records are in the game.
    engine::log(
        "NativeEntryPoints: the online records are not built yet; the push registration "
        "is dropped");
}
