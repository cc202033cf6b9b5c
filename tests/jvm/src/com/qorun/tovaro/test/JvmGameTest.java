package com.qorun.tovaro.test;

import com.qorun.tovaro.Tovaro;
import com.qorun.tovaro.TovaroRenderer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/**
 * Loads the real game library (libtovaro.so built from the game, the engine and the JNI glue) into
 * this JVM and drives it through the game's own exports as the phone's host does: the renderer's
 * first init runs the game's application delegate, initGame loads the save file, saveGameData
 * writes "gameData.dat" into the directory this host answers to
 * "GetInternalPrivateGameDataDirectory", the push entry points take an id, and going to the
 * background saves the records beside it. Exits with status 1 on any failure.
 */
public final class JvmGameTest {
    private static final List<String> failures = new ArrayList<>();

    private JvmGameTest() {}

    public static void main(String[] args) throws Exception {
        Path dataDir = Files.createTempDirectory("tovaro-jvm-game");
        Tovaro.setDataDirectory(dataDir.toString());
        Tovaro.setNetworkConnected(false);

        TovaroRenderer.loadLibrary();
        TovaroRenderer.nativeInit(352, 528);
        render(2);
        Tovaro.initGame();
        render(2);
        Path saveFile = dataDir.resolve("gameData.dat");
        check(!Files.exists(saveFile), "no save file before the first save");

        Tovaro.saveGameData();
        check(Files.exists(saveFile), "saveGameData wrote " + saveFile);
        if (Files.exists(saveFile)) {
            String text = Files.readString(saveFile, StandardCharsets.UTF_8);
            check(text.startsWith("{\n\"hash\":\""), "the save file has its digest first: " + text);
            check(text.contains("\"coin\" : 1000"), "the save file holds a first start's record");
        }
        // The settings store lives beside the save file, in the host's directory.
        check(Files.exists(dataDir.resolve("settings.json")), "settings.json in the data directory");

        // Both push entry points take a host string; with no title screen the id is dropped.
        Tovaro.deliverPush("jvm-push-推送-🎮");
        render(1);

        // Going to the background saves the records; the library keeps running afterwards.
        Files.deleteIfExists(saveFile);
        TovaroRenderer.nativeOnPause();
        render(2);
        TovaroRenderer.nativeOnResume();
        render(2);
        check(Files.exists(saveFile), "going to the background saved the save file again");
        String settings = Files.readString(dataDir.resolve("settings.json"), StandardCharsets.UTF_8);
        check(settings.contains("\"lifeData\""), "the lives were saved: " + settings);
        check(settings.contains("\"myInfoMation\""), "the statistics were saved");

        List<String> calls = Tovaro.calls();
        check(calls.contains("GetInternalPrivateGameDataDirectory()"),
                "the library asked for the data directory");

        if (failures.isEmpty()) {
            System.out.println("jvm game test: all checks passed (" + calls.size() + " host calls)");
            System.exit(0);
        }
        System.out.println("host calls:");
        for (String call : calls) System.out.println("  " + call);
        for (String failure : failures) System.out.println("FAILED: " + failure);
        System.exit(1);
    }

    private static void render(int frames) {
        for (int i = 0; i < frames; ++i) TovaroRenderer.nativeRender();
    }

    private static void check(boolean condition, String what) {
        if (!condition) failures.add(what);
    }
}
