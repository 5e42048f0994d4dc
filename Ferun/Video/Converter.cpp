#include "Ferun/Video/Converter.h"

#include "Ferun/Core/AtomicFileWriter.h"
#include "Ferun/Core/CRC32.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Process.h"
#include "Ferun/Core/Tokenizer.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <utility>

namespace ferun::video {

namespace {

std::string inQuotes(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

bool isExecutableFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// The whole text a decimal number of at most 4294967295; an empty text is 0.
bool readChecksum(const std::string& text, std::uint32_t& checksum)
{
    if (text.empty()) {
        checksum = 0;
        return true;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    checksum = value;
    return true;
}

} // namespace

Converter::Converter(std::vector<std::string> sources, std::vector<std::string> destinations)
    : sourceExtensions(std::move(sources)), destinationExtensions(std::move(destinations))
{
}

Converter::~Converter() = default;

void Converter::convert(const std::filesystem::path& source, const std::filesystem::path& destination)
{
    if (!std::filesystem::is_directory(std::filesystem::status(source))) {
        return;
    }
    if (!isToolAvailable()) {
        return;
    }
    ferun::core::logger.log("Converting " + inQuotes(source) + " to " + inQuotes(destination) + " ...");
    cleanConversionDestination(source, destination);
    const std::filesystem::path cacheFile = source / "Checksums.txt";
    readConversionCache(cacheFile);
    for (auto entry = std::filesystem::recursive_directory_iterator(source);
         entry != std::filesystem::recursive_directory_iterator(); ++entry) {
        if (!std::filesystem::is_regular_file(entry->status()) || !isSourceExtension(entry->path().extension())) {
            continue;
        }
        std::filesystem::path target = destination / std::filesystem::relative(entry->path(), source);
        target.replace_extension(destinationExtensions.front());
        convertFile(entry->path(), target);
    }
    writeConversionCache(cacheFile);
}

void Converter::cleanConversionDestination(const std::filesystem::path& source,
                                           const std::filesystem::path& destination)
{
    if (std::filesystem::exists(destination)) {
        const auto isOwnExtension = [this](const std::string& extension) {
            return std::find(sourceExtensions.begin(), sourceExtensions.end(), extension) != sourceExtensions.end()
                || std::find(destinationExtensions.begin(), destinationExtensions.end(), extension)
                != destinationExtensions.end();
        };
        auto entry = std::filesystem::recursive_directory_iterator(destination);
        while (entry != std::filesystem::recursive_directory_iterator()) {
            const std::filesystem::path file = entry->path();
            bool stale = false;
            if (std::filesystem::is_regular_file(entry->status()) && isOwnExtension(file.extension().string())) {
                const std::filesystem::path relative = std::filesystem::relative(file, destination);
                stale = std::none_of(sourceExtensions.begin(), sourceExtensions.end(), [&](const std::string& extension) {
                    std::filesystem::path candidate = source / relative;
                    candidate.replace_extension(extension);
                    return std::filesystem::exists(candidate);
                });
            }
            if (!stale) {
                ++entry;
                continue;
            }
            ferun::core::logger.log("Removing " + inQuotes(file) + ".");
            // Past the file before it goes, so the walk never stands on a removed entry.
            std::error_code error;
            entry.increment(error);
            if (error) {
                FERUN_LOG_WARNING(error.message());
                entry = std::filesystem::recursive_directory_iterator();
            }
            std::error_code removeError;
            std::filesystem::remove(file, removeError);
            if (removeError) {
                FERUN_LOG_WARNING(inQuotes(file) + ": " + removeError.message());
            }
        }
    }
    removeEmptyDirectories(destination);
}

void Converter::removeEmptyDirectories(const std::filesystem::path& directory)
{
    const std::filesystem::file_status status = std::filesystem::symlink_status(directory);
    if (!std::filesystem::is_directory(status)) {
        return;
    }
    // Listed first: the walk below removes entries of this directory.
    std::vector<std::filesystem::path> entries;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(directory)) {
        entries.push_back(entry.path());
    }
    for (const std::filesystem::path& entry : entries) {
        removeEmptyDirectories(entry);
    }
    if (std::filesystem::is_empty(directory)) {
        ferun::core::logger.log("Removing \"" + directory.string() + "/\".");
        std::error_code error;
        std::filesystem::remove(directory, error);
        if (error) {
            FERUN_LOG_WARNING(inQuotes(directory) + ": " + error.message());
        }
    }
}

void Converter::readConversionCache(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        FERUN_LOG_WARNING("Could not open " + inQuotes(file) + ".");
        return;
    }
    std::string line;
    while (std::getline(stream, line)) {
        if (line.empty()) {
            continue;
        }
        ferun::core::Tokenizer tokenizer(line, ": ");
        const std::string path = tokenizer.getNext();
        const std::string text = tokenizer.hasNext() ? tokenizer.getNext() : std::string();
        if (!std::filesystem::exists(path)) {
            continue;
        }
        std::uint32_t checksum = 0;
        if (!readChecksum(text, checksum)) {
            FERUN_LOG_WARNING(inQuotes(file) + ": Dropping the line of " + inQuotes(path) + ", whose checksum \"" + text
                              + "\" is not a number.");
            continue;
        }
        conversionCache.insert_or_assign(path, checksum);
    }
}

void Converter::writeConversionCache(const std::filesystem::path& file) const
{
    std::string text;
    for (const auto& [path, checksum] : conversionCache) {
        text += path.string() + ": " + std::to_string(checksum) + "\n";
    }
    // A cache cut short by a crash would hold a wrong checksum: it replaces the old one in one
    // step.
    if (!ferun::core::AtomicFileWriter::write(file, text)) {
        FERUN_LOG_WARNING("Could not open " + inQuotes(file) + " for writing.");
    }
}

bool Converter::isToolAvailable() const
{
    if (toolPath.empty()) {
        return false;
    }
    if (toolPath.find('/') != std::string::npos) {
        return isExecutableFile(toolPath);
    }
    const char* variable = std::getenv("PATH");
    const std::string path = variable != nullptr ? variable : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        // An empty element is the working directory.
        const std::string directory = end == start ? "." : path.substr(start, end - start);
        if (isExecutableFile(std::filesystem::path(directory) / toolPath)) {
            return true;
        }
        if (end == path.size()) {
            return false;
        }
        start = end + 1;
    }
}

bool Converter::isSourceExtension(const std::filesystem::path& extension) const
{
    return std::find(sourceExtensions.begin(), sourceExtensions.end(), extension.string()) != sourceExtensions.end();
}

bool Converter::fileNameEndsWith(const std::filesystem::path& path, const std::string& text)
{
    const std::string name = path.filename().string();
    return name.size() >= text.size() && name.compare(name.size() - text.size(), text.size(), text) == 0;
}

Converter::Check Converter::checkConversion(const std::filesystem::path& source, const std::filesystem::path& target)
{
    Check check;
    const auto entry = conversionCache.find(source);
    const bool targetExists = std::filesystem::exists(target);
    if (entry != conversionCache.end() && targetExists
        && std::filesystem::last_write_time(source) <= std::filesystem::last_write_time(target)) {
        return check;
    }
    ferun::core::CRC32 crc;
    crc.processFile(source);
    check.checksum = crc.value();
    if (targetExists) {
        if (entry == conversionCache.end()
            && std::filesystem::last_write_time(source) <= std::filesystem::last_write_time(target)) {
            ferun::core::logger.log(inQuotes(source) + " missing checksum.");
            conversionCache.insert_or_assign(source, check.checksum);
            return check;
        }
        if (entry != conversionCache.end() && entry->second == check.checksum) {
            // Touched, not changed: the target takes the source's time, so the next run
            // stops at the time test.
            std::filesystem::last_write_time(target, std::filesystem::last_write_time(source));
            return check;
        }
        ferun::core::logger.log(inQuotes(source) + " changed.");
        check.changed = true;
    }
    check.convert = true;
    return check;
}

int Converter::runTool(const std::vector<std::string>& arguments)
{
    ferun::core::Process::Context context;
    // Paths are relative to the program's working directory, not to the tool's.
    context.workingDirectory = ".";
    ferun::core::Process process(arguments, context);
    process.wait();
    return process.getReturnStatus();
}

void Converter::finishConversion(const std::filesystem::path& source, const std::filesystem::path& target,
                                 int exitCode, std::uint32_t checksum)
{
    if (exitCode == 0) {
        conversionCache.insert_or_assign(source, checksum);
        return;
    }
    FERUN_LOG_WARNING("Error converting " + inQuotes(source) + " to " + inQuotes(target) + ".");
    // Whatever a failed tool left at the target must not pass for up to date next time (a
    // target without a checksum and not older than its source would): it is made older.
    std::error_code error;
    if (std::filesystem::exists(target, error)) {
        std::filesystem::last_write_time(target, std::filesystem::last_write_time(source) - std::chrono::seconds(1),
                                         error);
    }
}

} // namespace ferun::video
