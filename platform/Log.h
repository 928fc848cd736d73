#pragma once
// The game's log. Lines go to an optional sink (stderr in the windowed front) and into a
// buffer that the headless `log` command drains.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(const std::string& text) { Write(LogLevel::Info, text); }
    static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
    static void Error(const std::string& text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, const std::string& text);

    // Everything written since the last Drain (oldest first).
    static std::vector<LogLine> Drain();
    // All lines kept so far without draining (tests look for lines).
    static std::vector<LogLine> Snapshot();
    static bool Contains(const std::string& text);
    static void Clear();
    static void SetSink(std::function<void(const LogLine&)> sink);
    static void SetEcho(bool echoToStderr);

private:
    static std::mutex& Mutex();
};

}  // namespace eng
