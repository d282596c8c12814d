/*
 * Sends each line to up to three places: a bounded list in memory, stderr and an open file. The
 * level functions all go through write(), which counts and stores the line whatever its level,
 * then applies a separate threshold to each of the two outputs. One mutex guards the shared state,
 * and each public Log function holds it while it touches that state. The mutex isn't recursive, so
 * code running under it must not call back into Log.
 */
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
    std::string path;
    std::size_t fileBytes = 0;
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
// Nor the log file: past this size it becomes flipride.log.1 (the older ones move up to .3,
// the oldest goes) and a new one starts.
constexpr std::size_t kMaxFileBytes = 2u << 20;
constexpr int kKeptOldFiles = 3;

void rotate(const std::string& path) {
    // Drops .3, then renames from the oldest down: .2 to .3, .1 to .2, and the live file to .1.
    // The other direction would overwrite files still to be moved. Results are ignored, since
    // early on some of these files don't exist yet.
    std::remove((path + "." + std::to_string(kKeptOldFiles)).c_str());
    for (int i = kKeptOldFiles - 1; i >= 1; --i)
        std::rename((path + "." + std::to_string(i)).c_str(), (path + "." + std::to_string(i + 1)).c_str());
    std::rename(path.c_str(), (path + ".1").c_str());
}

// Opens the log at `path` for appending, rotating first when it is already full.
void openLocked(LogState& s) {
    // The caller holds the mutex and has already closed the old file and set it to null, so a
    // failed open leaves file output off.
    if (std::FILE* f = std::fopen(s.path.c_str(), "a")) {
        // Append mode needn't start with the position at the end, so seek there before asking for
        // the size.
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        if (size >= 0 && std::size_t(size) >= kMaxFileBytes) {
            std::fclose(f);
            rotate(s.path);
            f = std::fopen(s.path.c_str(), "a");
        }
        s.file = f;
        // Carries on from the existing size, or from 0 after a rotation.
        s.fileBytes = f && size >= 0 && std::size_t(size) < kMaxFileBytes ? std::size_t(size) : 0;
    }
}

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
    // Kept even if neither output shows it, so lines() and contains() see debug lines too. Past
    // 20000 the oldest goes, but the warning and error counts keep it.
    s.lines.emplace_back(line);
    if (s.lines.size() > kMaxKeptLines) s.lines.pop_front();
    // The comparison relies on LogLevel being declared from least to most severe. The explicit
    // length is needed because a string_view may not end in a null.
    if (s.echo && level >= s.terminal)
        std::fprintf(stderr, "%s%.*s\n", prefix(level), int(line.size()), line.data());
    if (s.file && level >= s.fileLevel) {
        const int n = std::fprintf(s.file, "%s%.*s\n", prefix(level), int(line.size()), line.data());
        std::fflush(s.file);
        // A failed fprintf returns a negative number, which must not be added to an unsigned
        // count.
        s.fileBytes += n > 0 ? std::size_t(n) : 0;
        // The line that reaches the limit stays in the old file. Closing first lets openLocked()
        // find the file full, rotate it and start a new one.
        if (s.fileBytes >= kMaxFileBytes) {
            std::fclose(s.file);
            s.file = nullptr;
            openLocked(s);
        }
    }
}

// Compares with logLevelName(), so the two can't disagree. The match is exact: "Info" and "" give
// nothing.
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
    s.file = nullptr;
    // Remembered because write() reopens by this path when the file fills up.
    s.path = path;
    openLocked(s);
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
    // Returns a copy, which the caller can go through after the lock is released.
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

// Resets only the memory copy and the counts; the file, its size count and the levels stay.
void Log::clear() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
    s.warnings = 0;
    s.errors = 0;
}

} // namespace engine
