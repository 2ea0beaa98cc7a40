/*
 * Passes log lines to one current sink, which prints to standard error unless replaced. Info,
 * Warning and Error all go through Write, which calls the sink under the same lock SetSink takes
 * to swap it. A capturing sink installs itself when built and restores its predecessor when
 * destroyed, so nested captures must end in reverse order.
 */
#include "engine/Log.h"

#include <atomic>
#include <cstdio>

namespace engine {

namespace {

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "log";
}

// Atomic because SetVerbose stores it without taking the sink lock.
std::atomic<bool> verboseFlag{false};

void WriteToStandardError(const LogLine& line) {
    // Filtered here and not in Write, so a replacement sink receives info lines too.
    if (line.Level == LogLevel::Info && !verboseFlag.load()) return;
    std::fprintf(stderr, "[%s] %s\n", LevelName(line.Level), line.Text.c_str());
    std::fflush(stderr);
}

// The sink is called under this lock: a sink being replaced (a capturing sink
// going out of scope) is never in use on another thread. Recursive, so a sink
// may itself log.
std::recursive_mutex& SinkMutex() {
    static std::recursive_mutex m;
    return m;
}

// Callers hold SinkMutex while they use the returned reference.
Log::Sink& CurrentSink() {
    static Log::Sink sink = WriteToStandardError;
    return sink;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    std::lock_guard lock(SinkMutex());
    auto& sink = CurrentSink();
    if (sink) sink(line);
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    // Swapping in the default here means the stored sink is not left empty.
    if (!sink) sink = WriteToStandardError;
    auto previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetVerbose(bool verbose) { verboseFlag.store(verbose); }

CapturingLogSink::CapturingLogSink() {
    // The sink holds this object's address, hence the deleted copy operations. Its own mutex
    // guards the lines because the readers below do not take the log's lock.
    previous = Log::SetSink([this](const LogLine& line) {
        std::lock_guard lock(mutex);
        lines.push_back(line);
    });
}

// SetSink waits for a sink call running on another thread, so the members outlive it.
CapturingLogSink::~CapturingLogSink() { Log::SetSink(std::move(previous)); }

std::vector<LogLine> CapturingLogSink::Lines() const {
    std::lock_guard lock(mutex);
    return lines;
}

std::vector<std::string> CapturingLogSink::Texts(LogLevel level) const {
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    for (auto& l : lines)
        if (l.Level == level) out.push_back(l.Text);
    return out;
}

// Takes no lock itself: Count locks the same non-recursive mutex.
bool CapturingLogSink::Contains(std::string_view text) const { return Count(text) > 0; }

bool CapturingLogSink::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex);
    for (auto& l : lines)
        if (l.Level == level && l.Text.find(text) != std::string::npos) return true;
    return false;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
size_t CapturingLogSink::Count(std::string_view text) const {
    std::lock_guard lock(mutex);
    size_t n = 0;
    for (auto& l : lines)
        if (l.Text.find(text) != std::string::npos) ++n;
    return n;
}

void CapturingLogSink::Clear() {
    std::lock_guard lock(mutex);
    lines.clear();
}

}  // namespace engine
