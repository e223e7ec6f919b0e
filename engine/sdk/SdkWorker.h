#pragma once
// The background thread of one outside service's stand-in. A real SDK answers from its own
// threads after network latency; the stand-in does its work here, after a delay of wall-clock
// time, and hands each answer to the game through the world's main-thread queue, never inline
// inside the call that asked. Destroying the worker drops the jobs not yet due and joins the
// thread, so no answer reaches a world that is gone.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace engine {

class World;

namespace sdk {

class SdkWorker {
public:
    /// Answers go to `world`'s main-thread queue; the worker must not outlive it.
    explicit SdkWorker(World& world);
    ~SdkWorker();
    SdkWorker(const SdkWorker&) = delete;
    SdkWorker& operator=(const SdkWorker&) = delete;

    /// Runs `job` on the worker thread `seconds` of wall-clock time from now (jobs due at the
    /// same moment run in the order they were queued). Callable from any thread.
    void After(double seconds, std::function<void()> job);
    /// Hands `fn` to the game's main thread; callable from any thread, also from a job.
    void Post(std::function<void()> fn);
    /// Runs `fn` on the worker thread after `seconds`, then hands `answer` to the main thread:
    /// the shape of every asynchronous answer of a service.
    void Answer(double seconds, std::function<void()> answer);

    /// Blocks until no job is queued or running (tests; every answer is then in the world's
    /// queue and runs in the next frame). Not to be called from a job.
    void WaitIdle();
    /// Jobs queued or running.
    std::size_t Pending() const;

private:
    using Clock = std::chrono::steady_clock;
    void Run();

    World& world_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    // Keyed by (due time, sequence), so equal due times keep their queueing order.
    std::map<std::pair<Clock::time_point, std::uint64_t>, std::function<void()>> jobs_;
    std::uint64_t sequence_ = 0;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace sdk
}  // namespace engine
