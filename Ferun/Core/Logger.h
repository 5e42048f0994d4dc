#pragma once

#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>

namespace ferun::core {

// The one log of a program. Every line goes to a console stream and to the log file
// under one lock, and both are flushed after every line so that the file holds
// everything written up to a crash.
//
// A thread in the crash path never takes the lock: it may have crashed while holding it.
// Its lines go straight to the console's and the file's descriptors, one write call per
// line and output, with nothing allocated, so they are safe inside a signal handler and
// still never tear a line of another thread (the file is opened for appending).
class Logger {
public:
    // "[2019-Jul-04 17:03:09 UTC] " and its terminator.
    static constexpr std::size_t timestampSize = 28;

    Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;
    ~Logger();

    void log(const std::string& text);
    void logDebug(const std::string& file, int line, const std::string& function, const std::string& text);
    void logWarning(const std::string& file, int line, const std::string& function, const std::string& text);
    void logError(const char* text);

    std::string getTimestamp() const;
    // Writes the timestamp of now, terminated, into a buffer of timestampSize bytes and
    // returns its length. Safe inside a signal handler.
    static std::size_t formatTimestamp(char* buffer);
    // The same for a time in seconds since 1970-01-01 00:00 UTC.
    static std::size_t formatTimestamp(char* buffer, std::int64_t seconds);

    void setLogDirectory(const std::filesystem::path& path);
    // Opens the file for writing, emptied. Only a regular file is accepted: a FIFO or a
    // device in its place would block the program or swallow its log.
    void setLogFile(const std::filesystem::path& path);
    const std::filesystem::path& getLogDirectory() const { return logDirectory; }
    const std::filesystem::path& getLogFile() const { return logFile; }
    // The absolute path of the open log file, empty while none is open. Kept in a fixed
    // buffer, so the crash path reads it without allocating.
    const char* getLogFilePath() const { return logFilePath; }

    // From now on the calling thread's lines skip the lock and the console streams (see
    // above). The crash handlers call it first; there is no way back.
    static void enterCrashPath();
    static bool isInCrashPath();
    // The crash path's sign of life for its watchdog: when a thread last entered the crash path
    // or wrote a line on it, in milliseconds of the monotonic clock. Safe inside a signal handler.
    static std::int64_t getLastCrashPathLineTime();
    static std::int64_t getMonotonicMilliseconds();

    // The last component of a source path, where both '\' and '/' separate components.
    static std::string getSourceFileName(const std::string& path);

private:
    enum class Console { Output, Error };

    void writeLine(Console console, std::initializer_list<std::string_view> pieces);
    // A debug or warning line: where in the source it comes from, then the kind and text.
    void writeSourceLine(Console console, const std::string& file, int line, const std::string& function,
                         std::string_view kind, const std::string& text);
    void closeFile();

    std::filesystem::path logDirectory;
    std::filesystem::path logFile;
    std::atomic<int> fileDescriptor{-1};
    char logFilePath[PATH_MAX] = {};
    std::mutex mutex;
};

// Constructed before any other static object of the engine and destroyed after them.
extern Logger logger;

} // namespace ferun::core

#define FERUN_LOG_WARNING(text) ::ferun::core::logger.logWarning(__FILE__, __LINE__, __PRETTY_FUNCTION__, (text))
#define FERUN_LOG_DEBUG(text) ::ferun::core::logger.logDebug(__FILE__, __LINE__, __PRETTY_FUNCTION__, (text))
