/*
 * Runs queued jobs one at a time, in queue order, on a single thread that starts with the first
 * job. The public functions forward to one shared Worker, whose queue, busy flag and running key
 * are guarded by one mutex. Enqueue wakes the thread through wake_, and the thread reports each
 * finished job through idle_, on which Drain, WaitFor and the destructor wait.
 */
#include "engine/io/BackgroundWriter.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"

namespace engine {
namespace {

class Worker {
public:
    ~Worker() {
        // Whatever is still queued at exit is written before the process goes.
        {
            std::unique_lock lock(mutex_);
            // Waiting for idle before setting stop_ lets the thread finish the queue first. If
            // nothing was ever enqueued, this passes at once and there is no thread to join.
            idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void Enqueue(std::string key, std::function<void()> job, bool newest) {
        std::function<void()> dropped;  // released outside the lock
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
            Job* older = nullptr;
            // A newer job takes the place of the last queued one with its key and keeps that
            // place: with A1, B1 queued, a new A2 gives A2, B1. A job already running is no longer
            // in the queue, so it finishes and the new one follows.
            if (newest)
                for (Job& j : queue_)
                    if (j.key == key) older = &j;
            if (older) {
                dropped = std::move(older->run);
                older->run = std::move(job);
            } else {
                queue_.push_back({std::move(key), std::move(job)});
            }
        }
        wake_.notify_one();
    }

    // Must not be called from inside a job, because busy_ stays true until that job returns and
    // the wait would never end.
    void Drain() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }

    void WaitFor(const std::string& key) {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] {
            // The running job has left the queue, so it has to be checked separately through its
            // key.
            if (busy_ && runningKey_ == key) return false;
            for (const Job& j : queue_)
                if (j.key == key) return false;
            return true;
        });
    }

    std::size_t Pending() {
        std::lock_guard lock(mutex_);
        return queue_.size() + (busy_ ? 1 : 0);
    }

private:
    struct Job {
        std::string key;
        std::function<void()> run;
    };

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            // The wait ends with an empty queue only when stop_ is set, so remaining jobs run
            // before the thread leaves.
            if (queue_.empty()) return;  // stopping
            Job job = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            runningKey_ = job.key;
            // Unlocked while the job runs, so other threads can go on queueing.
            lock.unlock();
            // An exception leaving the thread function would end the process, so it is logged and
            // the next job still runs.
            try {
                job.run();
            } catch (const std::exception& e) {
                Debug::LogError("A background write failed: " + std::string(e.what()));
            } catch (...) {
                Debug::LogError("A background write failed");
            }
            // This also comes before busy_ is cleared, so once Drain returns, what the job
            // captured has been released.
            job.run = nullptr;  // release what the job held outside the lock
            lock.lock();
            busy_ = false;
            runningKey_.clear();
            // Wakes all waiters, since each may be waiting for a different key.
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    std::string runningKey_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

// Built on first use and destroyed at normal exit, which is when the destructor finishes the
// queue.
Worker& TheWorker() {
    static Worker w;
    return w;
}

}  // namespace

// An empty function is ignored, as calling it on the thread would throw.
void BackgroundWriter::Enqueue(std::string key, std::function<void()> job) {
    if (job) TheWorker().Enqueue(std::move(key), std::move(job), false);
}
void BackgroundWriter::EnqueueNewest(std::string key, std::function<void()> job) {
    if (job) TheWorker().Enqueue(std::move(key), std::move(job), true);
}
void BackgroundWriter::Drain() { TheWorker().Drain(); }
void BackgroundWriter::WaitFor(const std::string& key) { TheWorker().WaitFor(key); }
std::size_t BackgroundWriter::Pending() { return TheWorker().Pending(); }

}  // namespace engine
