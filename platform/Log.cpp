/*
 * Collects log lines from any thread under one mutex into two bounded lists: one that Drain
 * empties, and a longer-lived history that Snapshot and Contains read. Write also passes each line
 * to stderr and to a sink when these are set.
 */
#include "platform/Log.h"

#include <cstdio>

namespace eng {
namespace {
// Function-local statics are built on first use, so logging already works while other globals are
// being constructed.
std::vector<LogLine>& Pending() {
    static std::vector<LogLine> lines;
    return lines;
}
std::vector<LogLine>& Kept() {
    static std::vector<LogLine> lines;
    return lines;
}
std::function<void(const LogLine&)>& Sink() {
    static std::function<void(const LogLine&)> sink;
    return sink;
}
bool& Echo() {
    static bool echo = false;
    return echo;
}
constexpr std::size_t kMaxKept = 20000;
}  // namespace

std::mutex& Log::Mutex() {
    static std::mutex m;
    return m;
}

void Log::Write(LogLevel level, const std::string& text) {
    std::function<void(const LogLine&)> sink;
    LogLine line{level, text};
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Pending().push_back(line);
        if (Pending().size() > kMaxKept) Pending().erase(Pending().begin());
        Kept().push_back(line);
        // Drops the older half at once, so the costly shift is rare: at 20001 lines the first
        // 10000 go and 10001 remain. The pending list sheds just its oldest line.
        if (Kept().size() > kMaxKept) Kept().erase(Kept().begin(), Kept().begin() + kMaxKept / 2);
        sink = Sink();
    }
    if (Echo()) {
        const char* tag = level == LogLevel::Error     ? "error: "
                          : level == LogLevel::Warning ? "warning: "
                                                       : "";
        std::fprintf(stderr, "%s%s\n", tag, text.c_str());
    }
    // Called on a copy after the lock is released, because a sink that used Drain or Snapshot
    // under this non-recursive mutex would deadlock.
    if (sink) sink(line);
}

std::vector<LogLine> Log::Drain() {
    std::lock_guard<std::mutex> lock(Mutex());
    std::vector<LogLine> out;
    // Swapping hands over the lines without copying them and leaves the pending list empty; the
    // history is untouched.
    out.swap(Pending());
    return out;
}

std::vector<LogLine> Log::Snapshot() {
    std::lock_guard<std::mutex> lock(Mutex());
    return Kept();
}

bool Log::Contains(const std::string& text) {
    std::lock_guard<std::mutex> lock(Mutex());
    for (auto& l : Kept())
        if (l.text == text) return true;
    return false;
}

void Log::Clear() {
    std::lock_guard<std::mutex> lock(Mutex());
    Pending().clear();
    Kept().clear();
}

void Log::SetSink(std::function<void(const LogLine&)> sink) {
    std::lock_guard<std::mutex> lock(Mutex());
    Sink() = std::move(sink);
}

void Log::SetEcho(bool echoToStderr) {
    Echo() = echoToStderr;
}

}  // namespace eng
