/*
 * Sends each log line to every live LogCapture and, while echo is on, to standard error. One
 * global mutex guards the capture list, the echo flag and the set of texts already written once,
 * while each capture has its own mutex for its entries. Write takes the global lock first and then
 * a capture's lock, so code holding a capture's lock must not log.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
// A static inside a function is built on first use, so logging also works while other files'
// globals are still being initialised.
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> c;
    return c;
}
bool g_echo = true;
std::set<std::string, std::less<>>& WrittenOnce() {
    static std::set<std::string, std::less<>> s;
    return s;
}
}  // namespace

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(LogMutex());
    // The global lock stays held through this loop. A capture's destructor needs the same lock to
    // unregister, so no capture can go away halfway through a write.
    for (LogCapture* c : Captures()) c->Add(level, message);
    if (g_echo) {
        const char* tag = level == LogLevel::Info ? "" : (level == LogLevel::Warning ? "warning: " : "error: ");
        // A string_view need not end in a null byte, so the length is passed explicitly.
        std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
    }
}

void Debug::WriteOnce(LogLevel level, std::string_view message) {
    {
        // This inner block releases the lock before Write takes it again; the mutex is not
        // recursive, so holding on would deadlock. The text alone is the key: once written as a
        // warning, the same text is also held back as an error.
        std::lock_guard lock(LogMutex());
        if (!WrittenOnce().emplace(message).second) return;
    }
    Write(level, message);
}

void Debug::ForgetOnce() {
    std::lock_guard lock(LogMutex());
    WrittenOnce().clear();
}

void Debug::SetEcho(bool echo) {
    std::lock_guard lock(LogMutex());
    g_echo = echo;
}
bool Debug::echo() {
    std::lock_guard lock(LogMutex());
    return g_echo;
}

LogCapture::LogCapture() {
    std::lock_guard lock(LogMutex());
    Captures().push_back(this);
}
LogCapture::~LogCapture() {
    std::lock_guard lock(LogMutex());
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}
void LogCapture::Add(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    entries_.push_back({level, std::string(message)});
}
// Returns a copy, so the caller can walk it while other threads keep logging.
std::vector<LogEntry> LogCapture::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}
// The match is case-sensitive, and an empty text matches any entry of that level.
bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}
bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}
int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}
void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
