package com.qorun.tovaro;

import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;

/**
 * The desktop JVM host's stand-in for a phone's keyboard. The library shows it when an edit box
 * takes the focus ("ShowKeyboard" with the box's text and the most characters it may hold) and
 * hides it when the focus goes ("HideKeyboard"); like a phone's, it edits its own copy of the
 * text and hands the whole text back to the library, from a thread of its own (a phone's UI
 * thread), through {@link TovaroRenderer#nativeCommitText}. The library takes the text at its
 * next frame.
 *
 * <p>Nobody types on the desktop: an embedding program or a test calls {@link #commit}.
 */
public final class Keyboard {
    private static final Object lock = new Object();
    private static boolean shown = false;
    private static String text = "";
    private static int maxLength = 0;
    private static int shows = 0;
    private static int hides = 0;

    // The keyboard's own thread, as a phone's keyboard answers on the UI thread.
    private static final ExecutorService thread = Executors.newSingleThreadExecutor(work -> {
        Thread t = new Thread(work, "tovaro-keyboard");
        t.setDaemon(true);
        return t;
    });

    private Keyboard() {}

    /** Called by the host's "ShowKeyboard": the keyboard comes up with `current` to edit. */
    static void show(String current, int limit) {
        synchronized (lock) {
            shown = true;
            text = current == null ? "" : current;
            maxLength = limit;
            ++shows;
        }
    }

    /** Called by the host's "HideKeyboard". */
    static void hide() {
        synchronized (lock) {
            shown = false;
            ++hides;
        }
    }

    public static boolean isShown() {
        synchronized (lock) {
            return shown;
        }
    }

    /** The text the keyboard holds: what the library handed it, then what was committed. */
    public static String text() {
        synchronized (lock) {
            return text;
        }
    }

    /** The most characters the box takes (0: no limit), as the library said. */
    public static int maxLength() {
        synchronized (lock) {
            return maxLength;
        }
    }

    public static int shows() {
        synchronized (lock) {
            return shows;
        }
    }

    public static int hides() {
        synchronized (lock) {
            return hides;
        }
    }

    /**
     * The player typed `newText` (the keyboard's whole text) and, with `done`, pressed its done
     * key, which puts a phone's keyboard away. Sent from the keyboard's own thread; returns once
     * the library has the text (it reaches the edit box at the library's next frame).
     */
    public static void commit(String newText, boolean done)
            throws InterruptedException, ExecutionException {
        synchronized (lock) {
            text = newText;
            if (done) shown = false;
        }
        Future<?> sent = thread.submit(() -> TovaroRenderer.nativeCommitText(newText, done));
        sent.get();
    }
}
