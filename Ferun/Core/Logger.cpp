#include "Ferun/Core/Logger.h"

#include <ctime>
#include <iostream>

namespace ferun::core {

// Highest priority a program may use: the logger is built before, and destroyed after,
// every other static object that might log.
Logger logger __attribute__((init_priority(101)));

Logger::Logger() = default;

Logger::~Logger() = default;

std::string Logger::getSourceFileName(const std::string& path)
{
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string Logger::getTimestamp() const
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The month names of the "C" locale are the English abbreviations whatever the
    // user's locale, so the line format never changes with the machine.
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "[%04d-%s-%02d %02d:%02d:%02d UTC] ", utc.tm_year + 1900,
                  months[utc.tm_mon % 12], utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return buffer;
}

void Logger::writeLine(std::ostream& console, const std::string& line)
{
    console << line << '\n';
    console.flush();
    fileStream << line << '\n';
    fileStream.flush();
}

void Logger::log(const std::string& text)
{
    std::lock_guard lock(mutex);
    writeLine(std::cout, getTimestamp() + text);
}

void Logger::logDebug(const std::string& file, int line, const std::string& function, const std::string& text)
{
    std::lock_guard lock(mutex);
    writeLine(std::cout, getTimestamp() + getSourceFileName(file) + ":" + std::to_string(line) + ": " + function +
                             ": Debug: " + text);
}

void Logger::logWarning(const std::string& file, int line, const std::string& function, const std::string& text)
{
    std::lock_guard lock(mutex);
    writeLine(std::cerr, getTimestamp() + getSourceFileName(file) + ":" + std::to_string(line) + ": " + function +
                             ": Warning: " + text);
}

void Logger::logError(const char* text)
{
    std::lock_guard lock(mutex);
    writeLine(std::cerr, text != nullptr ? std::string(text) : std::string());
}

void Logger::setLogDirectory(const std::filesystem::path& path)
{
    logDirectory = path;
    try {
        std::filesystem::create_directories(logDirectory);
    } catch (const std::filesystem::filesystem_error& error) {
        FERUN_LOG_WARNING(error.what());
    }
}

void Logger::setLogFile(const std::filesystem::path& path)
{
    if (fileStream.is_open()) {
        fileStream.close();
    }
    fileStream.clear();
    logFile = path;
    if (path.empty()) {
        return;
    }
    fileStream.open(logDirectory / path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (fileStream.fail()) {
        fileStream.close();
        fileStream.clear(std::ios::badbit);
        FERUN_LOG_WARNING("Could not create log file \"" + path.string() + "\".");
    } else {
        fileStream.clear();
    }
}

} // namespace ferun::core
