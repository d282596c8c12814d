#pragma once
// The debug log: plain lines at debug, info, warning and error level. The terminal shows
// warnings and up, the log file info and up (both can be changed: --log-level, -v); every
// line of every level is kept in memory so that tests and scenario scripts can read it back.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// "debug", "info", "warning", "error"; nothing for any other word.
std::optional<LogLevel> parseLogLevel(std::string_view word);
const char* logLevelName(LogLevel level);

class Log {
public:
    static void debug(std::string_view line);
    static void info(std::string_view line);
    static void warning(std::string_view line);
    static void error(std::string_view line);
    static void write(LogLevel level, std::string_view line);

    // Opens (appends to) a log file next to the save. The file is kept under 2 MiB: a full
    // one becomes FILE.1, with FILE.2 and FILE.3 before it.
    static bool openFile(const std::string& path);
    static void closeFile();
    static void setEchoToStderr(bool echo);
    // The lowest level each output shows (defaults: terminal Warning, file Info).
    static void setTerminalLevel(LogLevel level);
    static void setFileLevel(LogLevel level);
    static LogLevel terminalLevel();

    // Every line logged since start or the last clear, without the level prefix.
    static std::vector<std::string> lines();
    static bool contains(std::string_view text);
    static std::size_t warningCount();
    static std::size_t errorCount();
    static void clear();
};

} // namespace engine
