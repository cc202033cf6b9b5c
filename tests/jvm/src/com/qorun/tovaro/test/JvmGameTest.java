package com.qorun.tovaro.test;

import com.qorun.tovaro.GlContext;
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
 * background saves the records beside it, and the game goes from its first frame (the logo) through
 * loading and the intro (skipped by a tap) to the title screen. With {@code -Dtovaro.gl=pbuffer}
 * the library draws with OpenGL ES 2.0 into an EGL pbuffer: the logo's white card, then the title
 * and the back key's exit confirmation over it must show on it. Exits with status 1 on any
 * failure.
 */
public final class JvmGameTest {
    private static final List<String> failures = new ArrayList<>();
    private static final int WIDTH = 352;
    private static final int HEIGHT = 528;

    private JvmGameTest() {}

    public static void main(String[] args) throws Exception {
        Path dataDir = Files.createTempDirectory("tovaro-jvm-game");
        Tovaro.setDataDirectory(dataDir.toString());
        Tovaro.setNetworkConnected(false);

        TovaroRenderer.loadLibrary();
        boolean gl = GlContext.createIfAsked(WIDTH, HEIGHT);
        TovaroRenderer.nativeInit(WIDTH, HEIGHT);
        render(2);
        Tovaro.initGame();
        render(2);
        // The first screen is the maker's logo on white.
        if (gl) check(brightShare(GlContext.readSurface()) > 0.8, "the logo's white card is drawn");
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

        reachTheTitle();
        if (gl) checkExitBoxIsDrawn();

        if (failures.isEmpty()) {
            System.out.println("jvm game test: all checks passed (" + calls.size() + " host calls)");
            System.out.println(gl ? "jvm game test: drew with OpenGL ES 2.0 in " + GlContext.describe()
                                  : "jvm game test: GL NOT TESTED: " + (GlContext.isAsked()
                                          ? "no OpenGL ES context: " + GlContext.describe()
                                          : "run with -D" + GlContext.PROPERTY + "="
                                                  + GlContext.PBUFFER));
            System.exit(0);
        }
        System.out.println("host calls:");
        for (String call : calls) System.out.println("  " + call);
        for (String failure : failures) System.out.println("FAILED: " + failure);
        System.exit(1);
    }

    /**
     * Runs frames, on the engine's clock, from the logo through loading and the intro to the title:
     * the loading screen shows the busy indicator and the intro hides it; a tap in the middle of
     * the screen skips the intro; the title asks the host for the device's user and the version.
     */
    private static void reachTheTitle() throws InterruptedException {
        check(runUntil("ShowProgressBar(true)", 10), "the loading screen showed the busy indicator");
        check(runUntil("ShowProgressBar(false)", 10), "the intro hid the busy indicator");
        runFor(1);  // the fade from the loading screen is over
        TovaroRenderer.nativeTouchesBegin(1, WIDTH / 2f, HEIGHT / 2f);
        render(1);
        TovaroRenderer.nativeTouchesEnd(1, WIDTH / 2f, HEIGHT / 2f);
        check(runUntil("GetVersionInfo()", 5), "a tap skipped the intro: the title shows its version");
        check(Tovaro.calls().contains("GetGamePlatformUser()"),
                "the title asked the host for the device's user");
        runFor(2.5);  // the title's opening
    }

    /** Runs frames until the host was called so, at most `seconds` of real time. */
    private static boolean runUntil(String call, double seconds) throws InterruptedException {
        long end = System.nanoTime() + (long) (seconds * 1e9);
        while (!Tovaro.calls().contains(call)) {
            if (System.nanoTime() > end) return false;
            render(1);
            Thread.sleep(5);
        }
        return true;
    }

    private static void runFor(double seconds) throws InterruptedException {
        long end = System.nanoTime() + (long) (seconds * 1e9);
        while (System.nanoTime() < end) {
            render(1);
            Thread.sleep(5);
        }
    }

    /**
     * The back key on the title opens the exit confirmation "你确定要退出吗？" with its dark
     * backdrop over the bright title: the surface must get much darker.
     */
    private static void checkExitBoxIsDrawn() {
        double before = brightShare(GlContext.readSurface());
        check(TovaroRenderer.nativeKeyDown(TovaroRenderer.KEYCODE_BACK), "the back key is taken");
        render(3);
        double after = brightShare(GlContext.readSurface());
        check(before > 0.5, "the title is drawn: " + before + " of the pixels bright");
        check(after < before / 2, "the exit confirmation darkens the title: " + after);
    }

    /** The share of the surface's pixels that are bright (the sum of the channels above 300). */
    private static double brightShare(byte[] rgba) {
        if (rgba == null || rgba.length != WIDTH * HEIGHT * 4) {
            failures.add("the surface could be read back");
            return 0;
        }
        int count = 0;
        for (int i = 0; i < rgba.length; i += 4) {
            if ((rgba[i] & 0xff) + (rgba[i + 1] & 0xff) + (rgba[i + 2] & 0xff) > 300) ++count;
        }
        return count / (double) (WIDTH * HEIGHT);
    }

    private static void render(int frames) {
        for (int i = 0; i < frames; ++i) TovaroRenderer.nativeRender();
    }

    private static void check(boolean condition, String what) {
        if (!condition) failures.add(what);
    }
}
