#pragma once

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

namespace ferun::core {

// The one log of a program. Every line goes to a console stream and to the log file
// under one lock, and both are flushed after every line so that the file holds
// everything written up to a crash.
class Logger {
public:
    Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;
    ~Logger();

    void log(const std::string& text);
    void logDebug(const std::string& file, int line, const std::string& function, const std::string& text);
    void logWarning(const std::string& file, int line, const std::string& function, const std::string& text);
    void logError(const char* text);

    std::string getTimestamp() const;

    void setLogDirectory(const std::filesystem::path& path);
    void setLogFile(const std::filesystem::path& path);
    const std::filesystem::path& getLogDirectory() const { return logDirectory; }
    const std::filesystem::path& getLogFile() const { return logFile; }

    // The log file stream, so that the start-up can imbue its locale into it.
    std::ofstream& getFileStream() { return fileStream; }

    // The last component of a source path, where both '\' and '/' separate components.
    static std::string getSourceFileName(const std::string& path);

private:
    void writeLine(std::ostream& console, const std::string& line);

    std::filesystem::path logDirectory;
    std::filesystem::path logFile;
    std::ofstream fileStream;
    std::mutex mutex;
};

// Constructed before any other static object of the engine and destroyed after them.
extern Logger logger;

} // namespace ferun::core

#define FERUN_LOG_WARNING(text) ::ferun::core::logger.logWarning(__FILE__, __LINE__, __PRETTY_FUNCTION__, (text))
#define FERUN_LOG_DEBUG(text) ::ferun::core::logger.logDebug(__FILE__, __LINE__, __PRETTY_FUNCTION__, (text))
