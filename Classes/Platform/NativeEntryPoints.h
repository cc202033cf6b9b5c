#pragma once

#include <string>

/// What the host application calls in the game: the start call, the save call and the two push
/// registration answers. The JVM reaches them through the exported JNI functions of
/// libtovaro.so (JniExports.cpp); the desktop host calls them directly. Strings are UTF-8.
/// The host calls without synchronisation, on the game's thread.
class NativeEntryPoints {
public:
    /// The host's start call: creates the game manager if needed and loads the save file.
    static void InitGame();
    /// Makes the host's private data directory ("GetInternalPrivateGameDataDirectory") the
    /// engine's data directory, where the settings store lives beside the save file, unless the
    /// host set one itself. Runs before anything reads the settings store.
    static void UseHostDataDirectory();
    /// Saves the save file.
    static void SaveGameData();
    /// The push registration id the host obtained; the title screen compares it with the
    /// server's.
    static void SetUserPushNotificationId(const std::string& id);
    /// The same id, to be registered on the server for the live title screen; dropped (logged)
    /// when no title screen is live.
    static void RegistDeviceRegistrationIdOnServer(const std::string& id);
};
