/*
 * Bounds the caller's wait, not the call itself: a flag under a mutex tells whether the worker
 * ended in time to be joined or is detached.
 */
#include "bounded_call.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

struct Progress {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
};

} // namespace

void CallUntil(std::chrono::steady_clock::time_point deadline, std::function<void()> call) {
    // Shared ownership keeps the mutex and flag alive for a worker that outlasts this function.
    const auto progress = std::make_shared<Progress>();
    std::thread worker;
    try {
        worker = std::thread([progress, call = std::move(call)] {
            call();
            const std::lock_guard lock(progress->mutex);
            progress->done = true;
            progress->ended.notify_all();
        });
    } catch (const std::system_error&) {
        return; // no thread to spare: what it would have done is left undone, and the caller goes on
    }
    std::unique_lock lock(progress->mutex);
    // The predicate catches a call that ended before the wait began.
    const bool done = progress->ended.wait_until(lock, deadline, [&] { return progress->done; });
    lock.unlock();
    done ? worker.join() : worker.detach();
}
