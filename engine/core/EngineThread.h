#pragma once

#include <cstddef>
#include <functional>

namespace engine {

/// The thread that runs the director's frames, and a queue of work for it. Hosts call into the
/// library from threads of their own (a phone's UI thread, a JVM thread); what they hand over
/// must run where the game runs, since the game takes no locks:
///
///     EngineThread::post([text] { applyTypedText(text); });  // from any thread
///
/// Posted work runs on the engine thread at the start of the next frame, in the director's input
/// step (before the queued touches, also while the director is paused), in the order it was
/// posted. Work posted while the queue runs (by the work itself, say) waits for the frame after.
/// Nothing runs once the director has ended; destroying the director drops what still waits.
class EngineThread {
public:
    /// Queues `work` for the next frame. Any thread; an empty function is ignored.
    static void post(std::function<void()> work);
    /// Runs `work` on the engine thread and waits for it: at once when called there; from any
    /// other thread it is posted and the caller waits at most `timeoutSeconds` for a frame to
    /// run it. True when it has run. False when the wait ran out (no frame came: the host
    /// stopped them, or holds something the frame needs) or the director went away with the work
    /// still waiting; in the first case the work stays queued and runs with the next frame, so
    /// it must not refer to the caller's stack. For what a host needs done before it returns
    /// (saving when the process may be about to die).
    static bool runAndWait(std::function<void()> work, double timeoutSeconds);
    /// True on the engine thread: the thread that last ran a frame, or, before the first frame,
    /// the one that created the director. False everywhere while no director was ever made.
    static bool isEngineThread();

    /// Makes the calling thread the engine thread (the director does this when it is created and
    /// at the start of each frame).
    static void adoptCurrentThread();
    /// Runs everything posted before the call, in order, and returns how many ran. The director
    /// calls this in its input step; engine thread only.
    static size_t runPending();
    /// How many pieces of work wait. Any thread.
    static size_t pendingCount();
    /// Drops the waiting work without running it and returns how many were dropped (the
    /// director's destruction: nothing is left to run them). Any thread.
    static size_t discardPending();
};

}  // namespace engine
