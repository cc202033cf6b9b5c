package com.qorun.tovaro;

/** The host's server helper: hands the library a push id to register on the game's server. */
public final class ServerUtilities {
    private ServerUtilities() {}

    /** The library registers the id for its live title screen, or drops it when none is live. */
    public static native void registDeviceRegistrationIdOnServer(String id);
}
