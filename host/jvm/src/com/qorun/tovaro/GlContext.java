package com.qorun.tovaro;

/**
 * An OpenGL ES 2.0 context for the library to draw into on a desktop JVM, where no GLSurfaceView
 * makes one: an EGL pbuffer of the frame's size, which the library makes current on the calling
 * thread. Call it on the render thread before {@link TovaroRenderer#nativeInit}; the library then
 * draws every frame with GLES2 into it, as into a phone's surface, and {@link #readSurface} reads
 * the picture back. Without a context the library draws into its null renderer.
 *
 * <p>The system property {@code tovaro.gl} asks for it: {@code -Dtovaro.gl=pbuffer}.
 */
public final class GlContext {
    /** The system property that asks for a context, and the value that does. */
    public static final String PROPERTY = "tovaro.gl";
    public static final String PBUFFER = "pbuffer";

    private GlContext() {}

    /** True when {@code -Dtovaro.gl=pbuffer} asks for a context. */
    public static boolean isAsked() { return PBUFFER.equals(System.getProperty(PROPERTY)); }

    /**
     * Makes the context when the system property asks for one. Returns whether a context is now
     * current; a failure is printed with its reason, and the library then draws nothing.
     */
    public static boolean createIfAsked(int width, int height) {
        return isAsked() && create(width, height);
    }

    /** Makes a width x height pbuffer context current on this thread (any earlier one goes). */
    public static boolean create(int width, int height) {
        boolean made = nativeCreatePbuffer(width, height);
        if (!made) System.err.println("tovaro: no OpenGL ES context: " + nativeDescribe());
        return made;
    }

    /** Destroys the context and every GL object in it (as a phone loses its context). */
    public static void destroy() { nativeDestroy(); }

    /** Where the context came from ("EGL 1.5 Mesa Project (surfaceless platform)"), or why not. */
    public static String describe() { return nativeDescribe(); }

    /** What the surface shows: straight RGBA, rows top to bottom; null without a context. */
    public static byte[] readSurface() { return nativeReadSurface(); }

    private static native boolean nativeCreatePbuffer(int width, int height);

    private static native void nativeDestroy();

    private static native String nativeDescribe();

    private static native byte[] nativeReadSurface();
}
