package com.qorun.tovaro;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Locale;
import java.util.UUID;
import java.util.function.Supplier;

/**
 * The host application's static methods, which the native library calls through its host bridge
 * by name and JNI signature. This is the desktop JVM host's version of them: the answers come
 * from settings that the embedding program makes (or from system properties), and every call is
 * recorded, so that tools and tests can see what the library asked for.
 *
 * <p>The method names are the bridge's, not Java's usual style. A method the library asks for and
 * this class lacks makes the library's call report "not found"; the library then takes its own
 * default.
 */
public final class Tovaro {
    private static volatile String dataDirectory =
            System.getProperty("tovaro.dataDir", defaultDataDirectory());
    private static volatile String versionInfo = System.getProperty("tovaro.version", "desktop");
    private static volatile boolean networkConnected = !Boolean.getBoolean("tovaro.offline");
    private static volatile boolean agreementViewAvailable = true;
    private static volatile boolean agreeChecked = false;
    private static volatile Supplier<String> gamePlatformUser = Tovaro::deviceUser;
    private static volatile String gamePlatformServerUrl = System.getProperty("tovaro.server");

    private static volatile boolean progressBarShown = false;
    private static volatile boolean agreementViewShown = false;
    private static final List<String> calls = Collections.synchronizedList(new ArrayList<>());

    /** Nanoseconds between "RegistOnGCM" and the push id's arrival. */
    public static final long PUSH_DELAY_NANOS = 1_000_000_000L;
    private static final Object pushLock = new Object();
    private static long pushDueAt = -1;  // System.nanoTime() of the answer; -1 while none waits
    private static int pushesDelivered = 0;

    private Tovaro() {}

    // ---- settings of the desktop host ---------------------------------------------------------

    /** The private data directory handed to the library (created on first use). */
    public static void setDataDirectory(String directory) { dataDirectory = directory; }

    /** The version text shown on the title and option screens. */
    public static void setVersionInfo(String text) { versionInfo = text; }

    /** Whether a data connection counts as up. */
    public static void setNetworkConnected(boolean connected) { networkConnected = connected; }

    /** Whether the terms-of-use view can be shown, and whether its box is ticked. */
    public static void setAgreementView(boolean available, boolean checked) {
        agreementViewAvailable = available;
        agreeChecked = checked;
    }

    /** Where the platform user record (a JSON object) comes from; the default is this device's. */
    public static void setGamePlatformUser(Supplier<String> source) { gamePlatformUser = source; }

    /** The game server's base URL ({@code -Dtovaro.server=URL}); null leaves the library's own. */
    public static void setGamePlatformServerUrl(String url) { gamePlatformServerUrl = url; }

    /** The calls the library made so far, oldest first, as "Name(arguments)". */
    public static List<String> calls() {
        synchronized (calls) {
            return new ArrayList<>(calls);
        }
    }

    public static boolean isProgressBarShown() { return progressBarShown; }

    public static boolean isAgreementViewShown() { return agreementViewShown; }

    // ---- library to host ----------------------------------------------------------------------

    /** ()Ljava/lang/String; the private data directory, without a trailing slash. */
    public static String GetInternalPrivateGameDataDirectory() {
        record("GetInternalPrivateGameDataDirectory()");
        String directory = dataDirectory;
        new File(directory).mkdirs();
        return directory;
    }

    /** ()Ljava/lang/String; */
    public static String GetVersionInfo() {
        record("GetVersionInfo()");
        return versionInfo;
    }

    /** (Z)V shows or hides the busy indicator. */
    public static void ShowProgressBar(boolean show) {
        record("ShowProgressBar(" + show + ")");
        progressBarShown = show;
    }

    /** ()Z */
    public static boolean IsNetworkConnection() {
        record("IsNetworkConnection()");
        return networkConnected;
    }

    /** ()Ljava/lang/String; the game server's base URL, or null: the library's built-in one. */
    public static String GetGamePlatformServerUrl() {
        record("GetGamePlatformServerUrl()");
        return gamePlatformServerUrl;
    }

    /** ()Ljava/lang/String; the platform user as a JSON object, with a uuid stable per device. */
    public static String GetGamePlatformUser() {
        record("GetGamePlatformUser()");
        return gamePlatformUser.get();
    }

    /**
     * ()V starts push registration. The desktop has no push service: a moment later
     * ({@link #PUSH_DELAY_NANOS}) the host loop's {@link #deliverDuePush} hands the library a
     * made-up id through both push entry points, on the render thread as a phone's would. Offline
     * nothing arrives.
     */
    public static void RegistOnGCM() {
        record("RegistOnGCM()");
        if (!networkConnected) return;
        synchronized (pushLock) {
            pushDueAt = System.nanoTime() + PUSH_DELAY_NANOS;
        }
    }

    /** ()V a hint that now is a good moment to collect garbage. */
    public static void onSystemGc() {
        record("onSystemGc()");
        System.gc();
    }

    /** ()V removes the web view; the desktop shows none. */
    public static void HideWebView() { record("HideWebView()"); }

    /** (Z)Z shows the terms-of-use view; false when it cannot be shown. */
    public static boolean ShowWebViewAgreeHadler(boolean show) {
        record("ShowWebViewAgreeHadler(" + show + ")");
        if (!agreementViewAvailable) return false;
        agreementViewShown = show;
        return true;
    }

    /** ()Z whether the agreement box is ticked. */
    public static boolean IsAgreeChecked() {
        record("IsAgreeChecked()");
        return agreeChecked;
    }

    /** ()V removes the terms-of-use view. */
    public static void HideWebViewAgreeHadler() {
        record("HideWebViewAgreeHadler()");
        agreementViewShown = false;
    }

    /** (Ljava/lang/String;Ljava/lang/String;)V shares a link; the desktop prints it. */
    public static void KakaoLinkHadler(String linkUrl, String content) {
        record("KakaoLinkHadler(" + linkUrl + ", " + content + ")");
        System.out.println("tovaro share: " + linkUrl + " " + content);
    }

    // ---- the keyboard (see Keyboard) -----------------------------------------------------------

    /**
     * (Ljava/lang/String;I)V an edit box took the focus (or was tapped again): shows the keyboard
     * with the box's text and the most characters it may hold (0: no limit).
     */
    public static void ShowKeyboard(String text, int maxLength) {
        record("ShowKeyboard(" + text + ", " + maxLength + ")");
        Keyboard.show(text, maxLength);
    }

    /** ()V no edit box has the focus any more: hides the keyboard. */
    public static void HideKeyboard() {
        record("HideKeyboard()");
        Keyboard.hide();
    }

    // ---- host to library ----------------------------------------------------------------------

    /** The start call: the library creates its game manager and loads the save file. */
    public static native void initGame();

    /** The library saves its save file. */
    public static native void saveGameData();

    /** Hands the library the push registration id (UTF-8 on the native side). */
    public static native void setUserPushNotificationId(String id);

    /**
     * Delivers a push id whose registration is due, through both push entry points. The host
     * calls this on the render thread before each frame. Returns the id delivered, or null.
     */
    public static String deliverDuePush() {
        synchronized (pushLock) {
            if (pushDueAt < 0 || System.nanoTime() < pushDueAt) return null;
            pushDueAt = -1;
            ++pushesDelivered;
        }
        String id = "jvm-push-" + UUID.randomUUID().toString().replace("-", "");
        deliverPush(id);
        return id;
    }

    /** Hands `id` to the library through both push entry points at once. */
    public static void deliverPush(String id) {
        setUserPushNotificationId(id);
        ServerUtilities.registDeviceRegistrationIdOnServer(id);
    }

    /** True while a push registration waits for its id. */
    public static boolean isPushPending() {
        synchronized (pushLock) {
            return pushDueAt >= 0;
        }
    }

    /** Push ids delivered by {@link #deliverDuePush} so far. */
    public static int pushesDelivered() {
        synchronized (pushLock) {
            return pushesDelivered;
        }
    }

    // ---- helpers ------------------------------------------------------------------------------

    private static void record(String call) { calls.add(call); }

    private static String defaultDataDirectory() {
        return System.getProperty("user.home") + File.separator + ".local" + File.separator
                + "share" + File.separator + "tovaro";
    }

    /** This device's user record: what a phone's host knows about itself. */
    private static String deviceUser() {
        Locale locale = Locale.getDefault();
        return "{" + field("uuid", deviceUuid()) + ","
                + field("account", "") + ","
                + field("password", "") + ","
                + field("nickname", "") + ","
                + field("name", "") + ","
                + field("mdn", "") + ","
                + field("pushNotificationId", "") + ","
                + field("brand", "desktop") + ","
                + field("device", System.getProperty("os.name", "")) + ","
                + field("manufacturer", System.getProperty("java.vendor", "")) + ","
                + field("model", System.getProperty("os.arch", "")) + ","
                + field("versionSdk", System.getProperty("java.version", "")) + ","
                + field("language", locale.getLanguage()) + ","
                + field("networkCountryIso", locale.getCountry().toLowerCase(Locale.ROOT)) + ","
                + field("networkOperatorName", "") + "}";
    }

    /** A random uuid made once and kept in the data directory, so the player stays the same. */
    private static synchronized String deviceUuid() {
        Path file = new File(dataDirectory, "device_uuid.txt").toPath();
        try {
            if (Files.exists(file)) {
                String kept = Files.readString(file, StandardCharsets.UTF_8).trim();
                if (!kept.isEmpty()) return kept;
            }
            String made = UUID.randomUUID().toString();
            Files.createDirectories(file.getParent());
            Path temporary = file.resolveSibling("device_uuid.txt.tmp");
            Files.writeString(temporary, made, StandardCharsets.UTF_8);
            Files.move(temporary, file, java.nio.file.StandardCopyOption.REPLACE_EXISTING,
                    java.nio.file.StandardCopyOption.ATOMIC_MOVE);
            return made;
        } catch (IOException e) {
            System.err.println("tovaro: cannot keep the device uuid in " + file + ": " + e);
            return "";
        }
    }

    private static String field(String key, String value) { return quote(key) + ":" + quote(value); }

    private static String quote(String text) {
        StringBuilder out = new StringBuilder("\"");
        for (int i = 0; i < text.length(); ++i) {
            char c = text.charAt(i);
            switch (c) {
                case '"': out.append("\\\""); break;
                case '\\': out.append("\\\\"); break;
                case '\n': out.append("\\n"); break;
                case '\r': out.append("\\r"); break;
                case '\t': out.append("\\t"); break;
                default:
                    if (c < 0x20) {
                        out.append(String.format("\\u%04x", (int) c));
                    } else {
                        out.append(c);
                    }
            }
        }
        return out.append('"').toString();
    }
}
