#include "Ferun/Core/Logger.h"

#include "Ferun/Core/HeldWarnings.h"
#include "Ferun/Core/WarningThrottle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <iostream>

namespace ferun::core {

// Highest priority a program may use: the logger is built before, and destroyed after,
// every other static object that might log.
Logger logger __attribute__((init_priority(101)));

namespace {

thread_local bool crashPath = false;
std::atomic<std::int64_t> lastCrashPathLine{0};

// Writes every piece and a line feed, retrying after interruptions and short writes. Only
// system calls: usable inside a signal handler.
void writeAll(int descriptor, std::initializer_list<std::string_view> pieces)
{
    if (descriptor < 0) {
        return;
    }
    constexpr std::size_t maxPieces = 16;
    iovec vectors[maxPieces + 1];
    std::size_t count = 0;
    for (const std::string_view piece : pieces) {
        if (count < maxPieces && !piece.empty()) {
            vectors[count++] = {const_cast<char*>(piece.data()), piece.size()};
        }
    }
    static const char lineFeed = '\n';
    vectors[count++] = {const_cast<char*>(&lineFeed), 1};
    iovec* next = vectors;
    while (count > 0) {
        const ssize_t written = ::writev(descriptor, next, static_cast<int>(count));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        auto left = static_cast<std::size_t>(written);
        while (count > 0 && left >= next->iov_len) {
            left -= next->iov_len;
            ++next;
            --count;
        }
        if (count > 0) {
            next->iov_base = static_cast<char*>(next->iov_base) + left;
            next->iov_len -= left;
        }
    }
}

// Decimal digits of a non-negative number, right-aligned with zeros to width.
std::size_t formatNumber(char* buffer, long long value, std::size_t width)
{
    char digits[24];
    std::size_t count = 0;
    auto magnitude = static_cast<unsigned long long>(value < 0 ? 0 : value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count < width) {
        digits[count++] = '0';
    }
    for (std::size_t index = 0; index < count; ++index) {
        buffer[index] = digits[count - 1 - index];
    }
    return count;
}

} // namespace

Logger::Logger() = default;

Logger::~Logger() { closeFile(); }

void Logger::enterCrashPath()
{
    crashPath = true;
    lastCrashPathLine = getMonotonicMilliseconds();
}

bool Logger::isInCrashPath() { return crashPath; }

std::int64_t Logger::getLastCrashPathLineTime() { return lastCrashPathLine.load(); }

std::int64_t Logger::getMonotonicMilliseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

std::string Logger::getSourceFileName(const std::string& path)
{
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::size_t Logger::formatTimestamp(char* buffer)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return formatTimestamp(buffer, now.tv_sec);
}

std::size_t Logger::formatTimestamp(char* buffer, std::int64_t seconds)
{
    // The calendar is computed here rather than with gmtime_r, which takes the C library's
    // time-zone lock; the month names are the English abbreviations whatever the locale.
    long long days = seconds / 86400;
    long long secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    // Days since 1970-01-01 to a proleptic Gregorian date, in eras of 400 years.
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const long long month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";

    std::size_t used = 0;
    buffer[used++] = '[';
    used += formatNumber(buffer + used, year, 4);
    buffer[used++] = '-';
    std::memcpy(buffer + used, months + 3 * (month - 1), 3);
    used += 3;
    buffer[used++] = '-';
    used += formatNumber(buffer + used, day, 2);
    buffer[used++] = ' ';
    used += formatNumber(buffer + used, secondOfDay / 3600, 2);
    buffer[used++] = ':';
    used += formatNumber(buffer + used, secondOfDay / 60 % 60, 2);
    buffer[used++] = ':';
    used += formatNumber(buffer + used, secondOfDay % 60, 2);
    std::memcpy(buffer + used, " UTC] ", 6);
    used += 6;
    buffer[used] = '\0';
    return used;
}

std::string Logger::getTimestamp() const
{
    char buffer[timestampSize];
    return std::string(buffer, formatTimestamp(buffer));
}

void Logger::writeLine(Console console, std::initializer_list<std::string_view> pieces)
{
    if (crashPath) {
        writeAll(console == Console::Output ? STDOUT_FILENO : STDERR_FILENO, pieces);
        writeAll(fileDescriptor.load(), pieces);
        lastCrashPathLine = getMonotonicMilliseconds();
        return;
    }
    std::string line;
    for (const std::string_view piece : pieces) {
        line += piece;
    }
    std::lock_guard lock(mutex);
    std::ostream& stream = console == Console::Output ? std::cout : std::cerr;
    stream << line << '\n';
    stream.flush();
    writeAll(fileDescriptor.load(), {line});
}

void Logger::log(const std::string& text)
{
    char timestamp[timestampSize];
    const std::size_t length = formatTimestamp(timestamp);
    writeLine(Console::Output, {std::string_view(timestamp, length), text});
}

namespace {

std::string_view lastComponent(const std::string& path)
{
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string_view(path) : std::string_view(path).substr(separator + 1);
}

} // namespace

void Logger::writeSourceLine(Console console, const std::string& file, int line, const std::string& function,
                             std::string_view kind, const std::string& text)
{
    char timestamp[timestampSize];
    const std::size_t length = formatTimestamp(timestamp);
    char number[24];
    const std::size_t digits = formatNumber(number, line, 1);
    writeLine(console, {std::string_view(timestamp, length), lastComponent(file), ":", std::string_view(number, digits),
                        ": ", function, kind, text});
}

void Logger::logDebug(const std::string& file, int line, const std::string& function, const std::string& text)
{
    writeSourceLine(Console::Output, file, line, function, ": Debug: ", text);
}

void Logger::logWarning(const std::string& file, int line, const std::string& function, const std::string& text)
{
    if (HeldWarnings::hold(file, line, function, text)) {
        return;
    }
    if (WarningThrottle::isThrottling()) {
        std::string throttled = text;
        if (WarningThrottle::admit(file, line, throttled)) {
            writeSourceLine(Console::Error, file, line, function, ": Warning: ", throttled);
        }
        return;
    }
    writeSourceLine(Console::Error, file, line, function, ": Warning: ", text);
}

void Logger::logError(const char* text)
{
    writeLine(Console::Error, {text != nullptr ? std::string_view(text) : std::string_view()});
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

void Logger::closeFile()
{
    logFilePath[0] = '\0';
    // Under the writers' lock: a line being written on another thread must not reach the
    // descriptor once it is closed, when the number may already name another open file.
    std::lock_guard lock(mutex);
    const int descriptor = fileDescriptor.exchange(-1);
    if (descriptor >= 0) {
        ::close(descriptor);
    }
}

void Logger::setLogFile(const std::filesystem::path& path)
{
    closeFile();
    logFile = path;
    if (path.empty()) {
        return;
    }
    const std::filesystem::path full = logDirectory / path;
    // Opened without blocking: a FIFO without a reader would otherwise stop the program here.
    int descriptor =
        ::open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    struct stat status {};
    if (descriptor >= 0 && (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(descriptor);
        descriptor = -1;
    }
    if (descriptor < 0) {
        FERUN_LOG_WARNING("Could not create log file \"" + path.string() + "\".");
        return;
    }
    ::fcntl(descriptor, F_SETFL, O_APPEND);
    std::error_code error;
    const std::string absolute = std::filesystem::absolute(full, error).lexically_normal().string();
    if (!error && absolute.size() < sizeof(logFilePath)) {
        std::memcpy(logFilePath, absolute.c_str(), absolute.size() + 1);
    }
    std::lock_guard lock(mutex);
    fileDescriptor = descriptor;
}

} // namespace ferun::core
