/*
 * Each log call ends in write, which stores the text, echoes it to standard error if the settings
 * allow, and passes it to the registered sinks. All functions share one LogState and take its
 * mutex before touching it.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace gs {
namespace {

struct LogState {
    std::mutex mutex; // worker threads inside platform/ may log too
    std::vector<std::string> history;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
    bool echo = true;
    LogLevel minEcho = LogLevel::Info;
};

LogState& state() {
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

} // namespace

void Log::write(LogLevel level, std::string_view source, std::string_view text) {
    // The sinks are copied under the lock but called after its release. The mutex is not
    // recursive, so a sink that logs or removes itself would otherwise deadlock.
    std::vector<Sink> sinks;
    {
        LogState& s = state();
        std::lock_guard lock(s.mutex);
        // History takes the line even when echo is off or the level is too low, but without its
        // source.
        s.history.emplace_back(text);
        if (s.echo && level >= s.minEcho) {
            std::fprintf(stderr, "[%s] %.*s: %.*s\n", levelName(level), int(source.size()), source.data(), int(text.size()),
                         text.data());
        }
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    for (auto& sink : sinks) sink(level, source, text);
}

std::size_t Log::countContaining(std::string_view needle) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::size_t n = 0;
    for (const auto& line : s.history)
        if (line.find(needle) != std::string::npos) ++n;
    return n;
}

void Log::setEcho(bool echo) {
    std::lock_guard lock(state().mutex);
    state().echo = echo;
}

void Log::setMinimumEchoLevel(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().minEcho = level;
}

int Log::addSink(Sink sink) {
    std::lock_guard lock(state().mutex);
    // Ids count up from 1 and are not reused, so a stale id cannot remove a newer sink.
    int id = state().nextSink++;
    state().sinks[id] = std::move(sink);
    return id;
}

void Log::removeSink(int id) {
    std::lock_guard lock(state().mutex);
    state().sinks.erase(id);
}

void Log::clearHistory() {
    std::lock_guard lock(state().mutex);
    state().history.clear();
}

} // namespace gs
