package com.qorun.tovaro;

/**
 * The native library's renderer and input entry points. The host calls nativeInit, nativeRender,
 * nativeOnPause and nativeOnResume on its render thread; touches and keys may come from any
 * thread. Touch positions are in frame pixels with y down.
 */
public final class TovaroRenderer {
    /** The key code of the back key. */
    public static final int KEYCODE_BACK = 4;

    private TovaroRenderer() {}

    /** Loads libtovaro.so from java.library.path. */
    public static void loadLibrary() { System.loadLibrary("tovaro"); }

    /**
     * First call: the frame size in pixels, then the application starts. A later call means the
     * graphics context was lost and came back: the library reloads its textures.
     */
    public static native void nativeInit(int width, int height);

    /** Runs one frame. */
    public static native void nativeRender();

    /** The host went to the background. */
    public static native void nativeOnPause();

    /** The host came back to the foreground. */
    public static native void nativeOnResume();

    public static native void nativeTouchesBegin(int id, float x, float y);

    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchesEnd(int id, float x, float y);

    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

    /** A key went down; true when the library takes it (the back key). */
    public static native boolean nativeKeyDown(int keyCode);

    /**
     * The keyboard's whole text (see {@link Keyboard}); `done` when its done key closed it. Any
     * thread: the focused edit box takes the text at the next frame. Text from a keyboard the
     * library no longer shows is dropped.
     */
    public static native void nativeCommitText(String text, boolean done);
}
