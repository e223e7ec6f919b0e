/*
 * Runs delayed jobs on one thread, started by the first job, and passes answers on to the world's
 * main-thread queue. After files a job under its due time and wakes Run, which sleeps until the
 * earliest job is due and runs it with the mutex released; Answer is such a job that ends in Post.
 * The mutex guards the job map, the sequence number and both flags.
 */
#include "engine/sdk/SdkWorker.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::sdk {

SdkWorker::SdkWorker(World& world) : world_(world) {}

SdkWorker::~SdkWorker() {
    // Declared outside the lock's scope, so the dropped closures are destroyed after the join,
    // without the mutex held.
    std::map<std::pair<Clock::time_point, std::uint64_t>, std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        dropped.swap(jobs_);
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SdkWorker::After(double seconds, std::function<void()> job) {
    // The self-comparison fails for NaN, which becomes zero like a negative delay.
    if (seconds < 0.0 || !(seconds == seconds)) seconds = 0.0;
    const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        jobs_.emplace(std::make_pair(due, sequence_++), std::move(job));
    }
    wake_.notify_all();
}

void SdkWorker::Post(std::function<void()> fn) { world_.PostToMainThread(std::move(fn)); }

void SdkWorker::Answer(double seconds, std::function<void()> answer) {
    After(seconds, [this, answer = std::move(answer)]() mutable { Post(std::move(answer)); });
}

void SdkWorker::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return (jobs_.empty() && !busy_) || stop_; });
}

std::size_t SdkWorker::Pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size() + (busy_ ? 1u : 0u);
}

void SdkWorker::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (jobs_.empty()) {
            idle_.notify_all();
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            continue;
        }
        auto first = jobs_.begin();
        if (Clock::now() < first->first.first) {
            // A job due sooner may arrive during this wait, so the loop looks at the front again.
            wake_.wait_until(lock, first->first.first);
            continue;
        }
        std::function<void()> job = std::move(first->second);
        jobs_.erase(first);
        busy_ = true;
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("An outside service's job failed: ") + e.what());
        }
        // Frees the job's captures while unlocked and still counted as busy.
        job = nullptr;
        lock.lock();
        busy_ = false;
    }
    idle_.notify_all();
}

}  // namespace engine::sdk
