#pragma once

#include <string>

/// What the host application calls in the game: the start call, the save call and the two push
/// registration answers. The JVM reaches them through the exported JNI functions of
/// libtovaro.so (JniExports.cpp); the desktop host calls them directly. Strings are UTF-8.
///
/// A host calls them from threads of its own, without synchronisation. Each hands its work to
/// the engine thread (engine::EngineThread): called there it acts at once, from elsewhere at the
/// start of the next frame, and returns without waiting, except the save call, which waits for
/// the file to be written (the host may be about to end the process).
class NativeEntryPoints {
public:
    /// Seconds the save call waits for the engine thread before it gives up.
    static constexpr double kSaveWaitSeconds = 2;

    /// The host's start call: creates the game manager if needed and loads the save file.
    static void InitGame();
    /// Makes the host's private data directory ("GetInternalPrivateGameDataDirectory") the
    /// engine's data directory, where the settings store lives beside the save file, unless the
    /// host set one itself. Runs before anything reads the settings store.
    static void UseHostDataDirectory();
    /// Saves the save file and returns once it is written: true then. False (logged) when the
    /// engine thread did not run the save within kSaveWaitSeconds (no frames run: the host
    /// stopped them); the save then happens with the next frame, and the file keeps what the last
    /// save wrote (going to the background saves too). Before the start call nothing is saved.
    static bool SaveGameData();
    /// The push registration id the host obtained; the title screen compares it with the
    /// server's.
    static void SetUserPushNotificationId(const std::string& id);
    /// The same id, to be registered on the server for the live title screen; dropped (logged)
    /// when no title screen is live.
    static void RegistDeviceRegistrationIdOnServer(const std::string& id);
};
