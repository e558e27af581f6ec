#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Ends a network operation that has gone quiet, or that the user stops, however deep inside a
// blocking library call the worker thread waits. A watchdog thread of its own watches the step
// in progress; to interrupt it, the connection's socket is shut down, which wakes every poll on it
// at once, and a wake-up descriptor is signalled for the steps that have no socket yet (name
// lookup, connecting).
//
// The worker thread calls attach/detach/reset and StepScope; stop, cancel and the queries may be
// called from any thread.
class SessionGuard
{
public:
    enum Reason
    {
        None,
        Stopped,  // the user stopped, closed the window or quit
        TimedOut, // a step made no progress within the limit
    };

    SessionGuard();
    ~SessionGuard();
    SessionGuard(const SessionGuard&) = delete;
    SessionGuard& operator=(const SessionGuard&) = delete;

    void setSilenceLimit(std::chrono::milliseconds limit);
    std::chrono::milliseconds silenceLimit() const;

    // A new connection is about to be made: forgets the outcome and the cancel request of the
    // previous one. Returns false, and forgets nothing, while a close is on its way: a request
    // queued before the close must not start a connection after it.
    bool beginConnection();
    // An operation on the connection starts: forgets an earlier cancel request. Returns false
    // while a close is on its way.
    bool beginOperation();
    // Interrupts at once and turns away requests until reopen().
    void close();
    void reopen();
    // The connected socket to shut down on interruption (the guard keeps a duplicate of its own
    // until detach), and the end of the connection.
    void attach(int connected);
    void detach();

    // Interrupts at once.
    void stop();
    // Asks the operation to end at its next check; interrupts it if the step in progress has not
    // returned within `grace`.
    void cancel(std::chrono::milliseconds grace);

    bool cancelRequested() const;
    Reason reason() const;
    bool interrupted() const { return reason() != None; }
    // Readable once the guard interrupted; for poll() in steps without a socket.
    int wakeDescriptor() const { return wakeFd; }

    // Marks one blocking step: the silence clock runs while it lives.
    class StepScope
    {
    public:
        explicit StepScope(SessionGuard& guard);
        ~StepScope();
        StepScope(const StepScope&) = delete;
        StepScope& operator=(const StepScope&) = delete;

    private:
        SessionGuard& guard;
    };

private:
    using Clock = std::chrono::steady_clock;

    void watch();
    void interruptLocked(Reason why);

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::chrono::milliseconds limit{15000};
    int socket = -1;
    int wakeFd = -1;
    Reason outcome = None;
    bool cancelling = false;
    bool stepRunning = false;
    Clock::time_point stepStart;
    Clock::time_point graceEnd;
    std::chrono::milliseconds graceLength{0};
    bool graceRunning = false;
    bool closing = false;
    bool quitting = false;
    std::thread watchdog;
};
