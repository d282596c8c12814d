#include "engine/core/log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::deque<std::string> lines;
    std::size_t warnings = 0;
    std::size_t errors = 0;
    std::FILE* file = nullptr;
    bool echo = true;
    LogLevel terminal = LogLevel::Warning;
    LogLevel fileLevel = LogLevel::Info;
};

LogState& state() {
    static LogState s;
    return s;
}

// A long session must not grow the in-memory copy without bound.
constexpr std::size_t kMaxKeptLines = 20000;

const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "[debug] ";
    case LogLevel::Info:
        return "[info] ";
    case LogLevel::Warning:
        return "[warning] ";
    case LogLevel::Error:
        return "[error] ";
    }
    return "";
}

} // namespace

void Log::write(LogLevel level, std::string_view line) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (level == LogLevel::Warning) ++s.warnings;
    if (level == LogLevel::Error) ++s.errors;
    s.lines.emplace_back(line);
    if (s.lines.size() > kMaxKeptLines) s.lines.pop_front();
    if (s.echo && level >= s.terminal)
        std::fprintf(stderr, "%s%.*s\n", prefix(level), int(line.size()), line.data());
    if (s.file && level >= s.fileLevel) {
        std::fprintf(s.file, "%s%.*s\n", prefix(level), int(line.size()), line.data());
        std::fflush(s.file);
    }
}

std::optional<LogLevel> parseLogLevel(std::string_view word) {
    for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
        if (word == logLevelName(l)) return l;
    return std::nullopt;
}

const char* logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "";
}

void Log::debug(std::string_view line) {
    write(LogLevel::Debug, line);
}
void Log::info(std::string_view line) {
    write(LogLevel::Info, line);
}
void Log::warning(std::string_view line) {
    write(LogLevel::Warning, line);
}
void Log::error(std::string_view line) {
    write(LogLevel::Error, line);
}

bool Log::openFile(const std::string& path) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::closeFile() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::setEchoToStderr(bool echo) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

void Log::setTerminalLevel(LogLevel level) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.terminal = level;
}

void Log::setFileLevel(LogLevel level) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.fileLevel = level;
}

LogLevel Log::terminalLevel() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.terminal;
}

std::vector<std::string> Log::lines() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return {s.lines.begin(), s.lines.end()};
}

bool Log::contains(std::string_view text) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    for (const auto& l : s.lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

std::size_t Log::warningCount() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.warnings;
}

std::size_t Log::errorCount() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.errors;
}

void Log::clear() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
    s.warnings = 0;
    s.errors = 0;
}

} // namespace engine
