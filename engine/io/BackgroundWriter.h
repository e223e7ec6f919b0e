#pragma once
// The one serial background writer: jobs (disk writes) run one after the other, in the order
// they were queued, on a single worker thread. A job gets only what it was given (bytes and a
// path); it never touches game objects. The program drains it before it exits.

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

class BackgroundWriter {
public:
    /// Queues `job` behind every job queued before it. `key` names what it writes (its
    /// path), so that a reader can wait for the writes of one file with WaitFor.
    static void Enqueue(std::string key, std::function<void()> job);
    /// As Enqueue, for a job that writes the whole of `key`: a job of the same key that is
    /// still waiting is dropped and this one takes its place in the queue, so a file saved
    /// many times in a row is written once, with its newest bytes.
    static void EnqueueNewest(std::string key, std::function<void()> job);
    /// Blocks until every job queued so far has finished. Not to be called from a job.
    static void Drain();
    /// Blocks until no job for `key` is queued or running.
    static void WaitFor(const std::string& key);
    /// Jobs queued or running.
    static std::size_t Pending();
};

}  // namespace engine
