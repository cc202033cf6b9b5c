package com.qorun.tovaro.test;

import com.qorun.tovaro.GlContext;
import com.qorun.tovaro.Keyboard;
import com.qorun.tovaro.Tovaro;
import com.qorun.tovaro.TovaroRenderer;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Loads libtovaro.so (built with the test's own application delegate) into this JVM, drives it as
 * a host would (init, frames, touches, the back key, background and foreground, a lost graphics
 * context, an edit box's keyboard) and checks that calls crossed both ways: the host's static
 * methods saw the library's calls with their arguments intact, and the library saw the host's
 * answers, its "not found" for what the host lacks, the input and the keyboard's text. With
 * {@code -Dtovaro.gl=pbuffer} the library draws with OpenGL ES 2.0 into an EGL pbuffer: the picture
 * read back from it must be the delegate's scene, before and after the context is lost and made
 * again. Exits with status 1 on any failure.
 */
public final class JvmHostTest {
    // Must match the native side's expectations (JvmTestApplication.cpp).
    private static final String VERSION = "版本 1.0 中文 🐼";
    private static final String NATIVE_TEXT = "来自引擎：你好，世界 🎮";

    private static final List<String> failures = new ArrayList<>();

    // The frame, and the delegate's picture on it (JvmTestApplication.cpp): a background colour
    // and a four-colour sprite at the centre, 100 x 100 pixels here, red and green on top.
    private static final int WIDTH = 352;
    private static final int HEIGHT = 528;
    private static final int[] BACKGROUND = {30, 60, 90};
    private static final int[][] SPRITE_PROBES = {
        {151, 239, 255, 0, 0}, {201, 239, 0, 255, 0}, {151, 289, 0, 0, 255}, {201, 289, 255, 255, 255},
    };

    private JvmHostTest() {}

    /** What the library's delegate observed, in order. */
    private static native String[] nativeObservations();

    public static void main(String[] args) throws Exception {
        Path dataDir = Files.createTempDirectory("tovaro-jvm-test");
        Tovaro.setDataDirectory(dataDir.toString());
        Tovaro.setVersionInfo(VERSION);
        Tovaro.setNetworkConnected(false);
        Tovaro.setAgreementView(true, false);
        Tovaro.setGamePlatformUser(() -> {
            throw new IllegalStateException("the user store is unavailable in this test");
        });

        TovaroRenderer.loadLibrary();
        boolean gl = GlContext.createIfAsked(WIDTH, HEIGHT);
        // A frame of half the design size: touches must come out in design points.
        TovaroRenderer.nativeInit(WIDTH, HEIGHT);
        render(3);
        if (gl) checkPicture("the first frames");
        TovaroRenderer.nativeTouchesBegin(1, 100f, 200f);
        render(1);
        TovaroRenderer.nativeTouchesMove(new int[] {1}, new float[] {110f}, new float[] {190f});
        render(1);
        TovaroRenderer.nativeTouchesEnd(1, 120f, 180f);
        render(1);
        TovaroRenderer.nativeTouchesBegin(2, 10f, 20f);
        TovaroRenderer.nativeTouchesCancel(new int[] {2}, new float[] {12f}, new float[] {22f});
        render(1);
        check(TovaroRenderer.nativeKeyDown(TovaroRenderer.KEYCODE_BACK), "the back key is taken");
        check(!TovaroRenderer.nativeKeyDown(24), "another key is left to the host");
        render(1);
        TovaroRenderer.nativeOnPause();
        render(3);  // paused: no updates run
        TovaroRenderer.nativeOnResume();
        render(2);
        if (gl) {
            // As a phone loses its context in the background: every GL object goes with it.
            GlContext.destroy();
            check(GlContext.create(WIDTH, HEIGHT), "a new context: " + GlContext.describe());
        }
        TovaroRenderer.nativeInit(WIDTH, HEIGHT);  // the graphics context came back
        render(1);
        if (gl) checkPicture("the first frame in the new context");
        keyboardRoundTrip();

        List<String> seen = Arrays.asList(nativeObservations());
        List<String> calls = Tovaro.calls();

        // Library to host: the calls arrived, with Chinese text intact both ways.
        expectCall(calls, "GetVersionInfo()");
        expectCall(calls, "KakaoLinkHadler(" + VERSION + ", " + NATIVE_TEXT + ")");
        expectCall(calls, "IsNetworkConnection()");
        expectCall(calls, "ShowProgressBar(true)");
        expectCall(calls, "ShowWebViewAgreeHadler(true)");
        expectCall(calls, "RegistOnGCM()");
        expectCall(calls, "onSystemGc()");
        expectCall(calls, "GetInternalPrivateGameDataDirectory()");
        check(Tovaro.isProgressBarShown(), "the busy indicator is shown");

        // Host to library: answers, defaults for what is missing, input and lifecycle, in order.
        expectInOrder(seen,
                "launched frame=352x528",
                "renderer=" + (gl ? "gles2" : "null"),
                "GetVersionInfo found=yes value=" + VERSION,
                "GetVersionInfo intact=yes",
                "KakaoLinkHadler found=yes",
                "IsAgreeCheckedOnSomeOtherHost found=no value=false",
                "GetVersionInfo()Z found=no value=true",
                "IsNetworkConnection found=yes value=false",
                "ShowProgressBar found=yes",
                "ShowWebViewAgreeHadler found=yes value=true",
                "RegistOnGCM found=yes",
                "GetGamePlatformUser found=no value=default",
                "thread GetInternalPrivateGameDataDirectory found=yes value=" + dataDir,
                "onSystemGc found=yes",
                "touch began 1@(200,656)",
                "touch moved 1@(220,676)",
                "touch ended 1@(240,696)",
                "touch began 2@(20,1016)",
                "touch cancelled 2@(24,1012)",
                "back key",
                "background after 8 updates",
                "foreground after 8 updates",
                "context lost handler",
                "notification event_come_to_foreground");

        // The keyboard: shown for the tapped box with its text and limit, its text committed from
        // the keyboard's own thread reaching the box on the engine thread, cut to the limit (a
        // character outside the basic plane counts once), then hidden again.
        expectInOrder(calls, "ShowKeyboard(玩家, 12)", "HideKeyboard()");
        expectInOrder(seen,
                "editBox began text=玩家 thread=engine",
                "editBox changed text=玩家🐼一二三四五六七八九 thread=engine",
                "editBox ended",
                "editBox return text=玩家🐼一二三四五六七八九");
        check(!Keyboard.isShown(), "the keyboard is hidden after its done key");
        check(Keyboard.shows() == 1 && Keyboard.hides() == 1,
                "the keyboard was shown once and hidden once (" + Keyboard.shows() + ", "
                        + Keyboard.hides() + ")");

        if (failures.isEmpty()) {
            System.out.println("jvm host test: all checks passed (" + seen.size()
                    + " observations, " + calls.size() + " host calls)");
            if (gl) {
                System.out.println("jvm host test: drew with OpenGL ES 2.0 in " + GlContext.describe());
            } else {
                System.out.println("jvm host test: GL NOT TESTED: " + (GlContext.isAsked()
                        ? "no OpenGL ES context: " + GlContext.describe()
                        : "run with -D" + GlContext.PROPERTY + "=" + GlContext.PBUFFER));
            }
            System.exit(0);
        }
        System.out.println("observations:");
        for (String line : seen) System.out.println("  " + line);
        System.out.println("host calls:");
        for (String call : calls) System.out.println("  " + call);
        for (String failure : failures) System.out.println("FAILED: " + failure);
        System.exit(1);
    }

    /** Taps the edit box, lets the keyboard come up and commits its text with the done key. */
    private static void keyboardRoundTrip() throws Exception {
        TovaroRenderer.nativeTouchesBegin(3, 176f, 428f);
        TovaroRenderer.nativeTouchesEnd(3, 176f, 428f);
        render(1);
        check(Keyboard.isShown(), "a tap on the edit box shows the keyboard");
        check(Keyboard.text().equals("玩家"), "the keyboard edits the box's text: " + Keyboard.text());
        check(Keyboard.maxLength() == 12, "the keyboard knows the limit: " + Keyboard.maxLength());
        Keyboard.commit("玩家🐼一二三四五六七八九十", true);  // 13 characters
        render(1);
    }

    /** The surface shows the delegate's picture: its background and the sprite's four colours. */
    private static void checkPicture(String when) {
        byte[] rgba = GlContext.readSurface();
        if (rgba == null || rgba.length != WIDTH * HEIGHT * 4) {
            failures.add(when + ": the surface could be read back");
            return;
        }
        checkPixel(rgba, 5, 5, BACKGROUND, when + ", the background");
        checkPixel(rgba, WIDTH - 5, HEIGHT - 5, BACKGROUND, when + ", the background");
        for (int[] p : SPRITE_PROBES) {
            checkPixel(rgba, p[0], p[1], new int[] {p[2], p[3], p[4]}, when + ", the sprite");
        }
    }

    private static void checkPixel(byte[] rgba, int x, int y, int[] want, String what) {
        int i = (y * WIDTH + x) * 4;
        int[] got = {rgba[i] & 0xff, rgba[i + 1] & 0xff, rgba[i + 2] & 0xff};
        for (int c = 0; c < 3; ++c) {
            if (Math.abs(got[c] - want[c]) > 2) {
                failures.add(what + " at (" + x + ", " + y + "): got " + Arrays.toString(got)
                        + ", want " + Arrays.toString(want));
                return;
            }
        }
    }

    private static void render(int frames) {
        for (int i = 0; i < frames; ++i) TovaroRenderer.nativeRender();
    }

    private static void check(boolean condition, String what) {
        if (!condition) failures.add(what);
    }

    private static void expectCall(List<String> calls, String call) {
        check(calls.contains(call), "the host saw " + call);
    }

    private static void expectInOrder(List<String> seen, String... expected) {
        int at = 0;
        for (String line : expected) {
            int found = seen.subList(at, seen.size()).indexOf(line);
            if (found < 0) {
                failures.add("the library observed, in order: " + line);
            } else {
                at += found + 1;
            }
        }
    }
}
