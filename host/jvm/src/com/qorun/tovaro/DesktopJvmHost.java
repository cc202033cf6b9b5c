package com.qorun.tovaro;

/**
 * A desktop JVM host without a window: loads libtovaro.so, starts it on a frame of the given size,
 * makes the game's start call and runs frames at 60 per second, delivering push ids as they come.
 * With {@code -Dtovaro.gl=pbuffer} the library draws every frame with OpenGL ES 2.0 into an EGL
 * pbuffer (see {@link GlContext}); otherwise into its null renderer.
 *
 * <pre>
 * java -Djava.library.path=build/lib -cp classes com.qorun.tovaro.DesktopJvmHost \
 *      [--frames N] [--width W] [--height H] [--data-dir DIR] [--offline]
 * </pre>
 */
public final class DesktopJvmHost {
    private static final long FRAME_NANOS = 1_000_000_000L / 60;

    private DesktopJvmHost() {}

    public static void main(String[] args) throws InterruptedException {
        int frames = 600;
        int width = 704;
        int height = 1056;
        for (int i = 0; i < args.length; ++i) {
            String a = args[i];
            boolean hasValue = i + 1 < args.length;
            if (a.equals("--frames") && hasValue) {
                frames = Integer.parseInt(args[++i]);
            } else if (a.equals("--width") && hasValue) {
                width = Integer.parseInt(args[++i]);
            } else if (a.equals("--height") && hasValue) {
                height = Integer.parseInt(args[++i]);
            } else if (a.equals("--data-dir") && hasValue) {
                Tovaro.setDataDirectory(args[++i]);
            } else if (a.equals("--offline")) {
                Tovaro.setNetworkConnected(false);
            } else {
                System.err.println("usage: DesktopJvmHost [--frames N] [--width W] [--height H]"
                        + " [--data-dir DIR] [--offline]");
                System.exit(2);
            }
        }
        TovaroRenderer.loadLibrary();
        if (GlContext.createIfAsked(width, height)) {
            System.out.println("tovaro: drawing with OpenGL ES into " + GlContext.describe());
        }
        TovaroRenderer.nativeInit(width, height);
        Tovaro.initGame();
        long next = System.nanoTime();
        for (int i = 0; i < frames; ++i) {
            Tovaro.deliverDuePush();
            TovaroRenderer.nativeRender();
            next += FRAME_NANOS;
            long wait = next - System.nanoTime();
            if (wait > 0) Thread.sleep(wait / 1_000_000, (int) (wait % 1_000_000));
        }
        System.out.println("tovaro: ran " + frames + " frames");
    }
}
