#pragma once

#include "pal/core/EventQueue.h"
#include "pal/core/Thread.h"

#include <pthread.h>

#include <atomic>

/// What the platform keeps for a thread. Code outside the platform's core sees only the pointer.
class KDThread {
public:
    KDThread() = default;
    KDThread(const KDThread&) = delete;
    KDThread& operator=(const KDThread&) = delete;
    ~KDThread() { queue->close(); }

    /// Shared with the thread's subscriptions, which may outlive it.
    const std::shared_ptr<PALEventThreadList> queue = std::make_shared<PALEventThreadList>();

    pthread_t thread = pthread_self();
    KDThreadProc start = nullptr;
    void* argument = nullptr;

    /// Set by whichever comes first of the thread's end and its detachment; the second releases the record.
    std::atomic<bool> halfReleased{false};

    /// Atomic because threads without a record may borrow the main thread's.
    std::atomic<void*> tls{nullptr};
    std::atomic<int> lastError{0};

    /// The record that this one hides while a Java thread is registered.
    KDThread* savedBinding = nullptr;
    bool isRegistration = false;
};
