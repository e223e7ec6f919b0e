#pragma once
// The debug log: info, warning, error. Safe from any thread; tests can capture it.

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
    /// Writes `message` unless the same text was already written this way in this world: for a
    /// fault met every frame or at every spawn, reported once.
    static void WriteOnce(LogLevel level, std::string_view message);
    /// Forgets what WriteOnce wrote (each new world starts afresh).
    static void ForgetOnce();

    /// Echo to standard error (on by default; the test main turns it off unless asked).
    static void SetEcho(bool echo);
    static bool echo();
};

/// Records every log line written while it lives (from any thread), in order.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> entries() const;
    /// True when some line of the level contains `text`.
    bool Contains(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear();

private:
    friend class Debug;
    void Add(LogLevel level, std::string_view message);
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
};

}  // namespace engine
