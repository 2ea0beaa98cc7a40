#pragma once
// The engine's log: info, warning and error lines. Many behaviours name exact
// texts, so tests capture the lines through a sink.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel Level;
    std::string Text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    using Sink = std::function<void(const LogLine&)>;
    // Replaces the default sink (standard error as "[warning] text", warnings and
    // errors only unless verbose); returns the previous one. An empty sink puts
    // the default back. Sinks are called one line at a time, under the log's
    // lock (a sink may log itself). Thread-safe.
    static Sink SetSink(Sink sink);
    static void SetVerbose(bool verbose);
};

// Collects every line while it lives, then puts the previous sink back.
class CapturingLogSink {
public:
    CapturingLogSink();
    ~CapturingLogSink();
    CapturingLogSink(const CapturingLogSink&) = delete;
    CapturingLogSink& operator=(const CapturingLogSink&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts(LogLevel level) const;
    // Whether some line of that level contains the text.
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
    Log::Sink previous;
};

}  // namespace engine
