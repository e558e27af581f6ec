/*
 * Runs a watchdog thread that interrupts the worker's blocking network steps. It does so when a
 * step outlasts the silence limit or a cancel's grace runs out, and at once on stop or close. All
 * state is shared under one mutex. interruptLocked records the first reason, shuts down the
 * guard's duplicate socket and signals the eventfd, and the condition variable wakes the watchdog
 * to recompute its deadline. The worker brackets a connection with beginConnection, attach and
 * detach, and each blocking call with a StepScope.
 */
#include "sessionguard.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

// The eventfd is non-blocking so that beginConnection can drain it with read until no count is
// left.
SessionGuard::SessionGuard() : wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    watchdog = std::thread([this] { watch(); });
}

SessionGuard::~SessionGuard()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Set under the lock so that the watchdog, once woken, leaves its loop and join can
        // return.
        quitting = true;
    }
    wake.notify_all();
    watchdog.join();
    detach();
    if (wakeFd >= 0)
        ::close(wakeFd);
}

void SessionGuard::setSilenceLimit(std::chrono::milliseconds newLimit)
{
    std::lock_guard<std::mutex> lock(mutex);
    limit = newLimit;
}

std::chrono::milliseconds SessionGuard::silenceLimit() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return limit;
}

bool SessionGuard::beginConnection()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (closing)
        return false;
    outcome = None;
    cancelling = false;
    graceRunning = false;
    uint64_t count = 0;
    // Drains wake-up counts left by an earlier interruption, so a new poll on the descriptor does
    // not return at once.
    while (wakeFd >= 0 && read(wakeFd, &count, sizeof count) > 0) {
    }
    return true;
}

bool SessionGuard::beginOperation()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (closing)
        return false;
    cancelling = false;
    graceRunning = false;
    return true;
}

void SessionGuard::close()
{
    std::lock_guard<std::mutex> lock(mutex);
    closing = true;
    cancelling = true;
    // closing stays set until reopen, which is what makes beginConnection and beginOperation turn
    // requests away.
    interruptLocked(Stopped);
}

void SessionGuard::reopen()
{
    std::lock_guard<std::mutex> lock(mutex);
    closing = false;
}

void SessionGuard::attach(int connected)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (socket >= 0)
        ::close(socket);
    // A copy of our own: a shutdown through it reaches the connection, and its number cannot be
    // reused while the guard holds it, whenever the library closes its own descriptor.
    socket = fcntl(connected, F_DUPFD_CLOEXEC, 0);
    // A stop that came while the connection was being made ends it as soon as it exists.
    if (outcome != None && socket >= 0)
        shutdown(socket, SHUT_RDWR);
}

void SessionGuard::detach()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (socket >= 0)
        ::close(socket);
    socket = -1;
}

void SessionGuard::stop()
{
    std::lock_guard<std::mutex> lock(mutex);
    cancelling = true;
    interruptLocked(Stopped);
}

void SessionGuard::cancel(std::chrono::milliseconds grace)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        cancelling = true;
        graceLength = grace;
        graceEnd = Clock::now() + grace;
        // The watchdog enforces graceEnd only while a step is running; the notify makes it shorten
        // its wait to the new deadline.
        graceRunning = true;
    }
    wake.notify_all();
}

bool SessionGuard::cancelRequested() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return cancelling;
}

SessionGuard::Reason SessionGuard::reason() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return outcome;
}

void SessionGuard::interruptLocked(Reason why)
{
    // Only the first reason is kept, so a timeout that follows a stop still reports Stopped.
    if (outcome == None)
        outcome = why;
    if (socket >= 0)
        shutdown(socket, SHUT_RDWR);
    const uint64_t one = 1;
    if (wakeFd >= 0) [[maybe_unused]]
        const ssize_t written = write(wakeFd, &one, sizeof one);
}

SessionGuard::StepScope::StepScope(SessionGuard& guard) : guard(guard)
{
    {
        std::lock_guard<std::mutex> lock(guard.mutex);
        guard.stepRunning = true;
        guard.stepStart = Clock::now();
        // Winding up after a cancel (closing a handle) may take a grace of its own.
        if (guard.graceRunning)
            guard.graceEnd = std::max(guard.graceEnd, guard.stepStart + guard.graceLength);
    }
    guard.wake.notify_all();
}

SessionGuard::StepScope::~StepScope()
{
    std::lock_guard<std::mutex> lock(guard.mutex);
    guard.stepRunning = false;
}

void SessionGuard::watch()
{
    std::unique_lock<std::mutex> lock(mutex);
    while (!quitting) {
        const Clock::time_point now = Clock::now();
        Clock::time_point next = now + limit;
        // With no step running, or after an interruption, the watchdog just sleeps one limit. For
        // example, with a 15000 ms limit and a 2000 ms cancel one second into a step, the watchdog
        // wakes at the 3 s mark and interrupts with Stopped unless the step has ended first.
        if (stepRunning && outcome == None) {
            const Clock::time_point silenceEnd = stepStart + limit;
            if (now >= silenceEnd) {
                interruptLocked(TimedOut);
            } else if (graceRunning && now >= graceEnd) {
                interruptLocked(Stopped);
            } else {
                next = std::min(next, silenceEnd);
                if (graceRunning)
                    next = std::min(next, graceEnd);
            }
        }
        wake.wait_until(lock, next);
    }
}
