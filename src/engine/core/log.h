#pragma once
// The debug log: plain lines at info, warning and error level, written to stderr and to a
// log file, and kept in memory so that tests and scenario scripts can read them back.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void info(std::string_view line);
    static void warning(std::string_view line);
    static void error(std::string_view line);
    static void write(LogLevel level, std::string_view line);

    // Opens (appends to) a log file next to the save; stderr keeps receiving every line. The
    // file is kept under 2 MiB: a full one becomes FILE.1, with FILE.2 and FILE.3 before it.
    static bool openFile(const std::string& path);
    static void closeFile();
    static void setEchoToStderr(bool echo);

    // Every line logged since start or the last clear, without the level prefix.
    static std::vector<std::string> lines();
    static bool contains(std::string_view text);
    static std::size_t warningCount();
    static std::size_t errorCount();
    static void clear();
};

} // namespace engine
