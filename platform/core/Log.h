#pragma once
// The platform log: levelled lines that name the subsystem or component that wrote them.
// Every line is also kept in memory so that the automation console can ask how many lines
// contained some text ("logged TEXT").

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    static void write(LogLevel level, std::string_view source, std::string_view text);

    static void debug(std::string_view source, std::string_view text) { write(LogLevel::Debug, source, text); }
    static void info(std::string_view source, std::string_view text) { write(LogLevel::Info, source, text); }
    static void warning(std::string_view source, std::string_view text) { write(LogLevel::Warning, source, text); }
    static void error(std::string_view source, std::string_view text) { write(LogLevel::Error, source, text); }

    // Number of lines written so far whose text contains `needle`.
    static std::size_t countContaining(std::string_view needle);

    // Lines go to standard error unless quiet (the console keeps standard output for replies).
    static void setEcho(bool echo);
    static void setMinimumEchoLevel(LogLevel level);

    // Observers see every line (tests, the developer overlay).
    using Sink = std::function<void(LogLevel, std::string_view source, std::string_view text)>;
    static int addSink(Sink sink);
    static void removeSink(int id);

    static void clearHistory();
};

} // namespace gs
