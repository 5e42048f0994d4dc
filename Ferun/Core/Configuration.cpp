#include "Ferun/Core/Configuration.h"

#include "Ferun/Core/AtomicFileWriter.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/SecretMasker.h"
#include "Ferun/Core/SystemErrorInterpreter.h"
#include "Ferun/Core/XMLFile.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

namespace ferun::core {

namespace {

using Span = std::pair<std::size_t, std::size_t>;

// The entries of a list text as [begin, end) spans. An entry that begins with a double quote
// runs to the next quote that no backslash escapes (commas inside it belong to it); any other
// entry runs to the next comma. An empty text is an empty list.
std::vector<Span> splitList(const std::string& list)
{
    std::vector<Span> spans;
    if (list.empty()) {
        return spans;
    }
    std::size_t begin = 0;
    while (true) {
        std::size_t position = begin;
        if (position < list.size() && list[position] == '"') {
            ++position;
            while (position < list.size()) {
                if (list[position] == '\\' && position + 1 < list.size() && list[position + 1] == '"') {
                    position += 2;
                } else if (list[position++] == '"') {
                    break;
                }
            }
        }
        const std::size_t end = std::min(list.find(',', position), list.size());
        spans.emplace_back(begin, end);
        if (end == list.size()) {
            return spans;
        }
        begin = end + 1;
    }
}

// The span of the entry equal to the escaped text, or npos in first.
Span findEntry(const std::string& list, const std::string& escaped)
{
    for (const Span& span : splitList(list)) {
        if (list.compare(span.first, span.second - span.first, escaped) == 0) {
            return span;
        }
    }
    return {std::string::npos, std::string::npos};
}


using Clock = std::chrono::steady_clock;

// How long a save waits for the other program's save to end: both hold the lock only to
// read and write one small file, so waiting longer means that program hangs.
constexpr auto folderLockWait = std::chrono::seconds(10);
// The crash path waits briefly for anything another thread holds; what the failing thread
// itself holds never comes free.
constexpr auto crashWait = std::chrono::milliseconds(250);

// Folder locks this process holds right now. The crash path skips the lock when there is
// one: the thread holding it may be the failing one, and the crash path writes last anyway.
std::atomic<int> folderLocksHeld{0};
// Set once the crash path has written the file: a save that another thread finishes later
// must not undo the crash path's change.
std::atomic<bool> crashPathWrote{false};
std::atomic<void (*)()> saveHook{nullptr};

void pauseBriefly()
{
    timespec pause{0, 1'000'000};
    ::nanosleep(&pause, nullptr);
}

// The table's lock; on the crash path only if it comes free within a short wait.
std::unique_lock<std::mutex> lockWithoutHanging(std::mutex& mutex)
{
    if (!Logger::isInCrashPath()) {
        return std::unique_lock<std::mutex>(mutex);
    }
    std::unique_lock<std::mutex> lock(mutex, std::defer_lock);
    const auto deadline = Clock::now() + crashWait;
    while (!lock.try_lock() && Clock::now() < deadline) {
        pauseBriefly();
    }
    return lock;
}

// An advisory lock on the configuration folder, taken by every program that writes the
// configuration (the game and the crash reporter) around its read and write of the file.
// The folder rather than the file is locked: the file is replaced by every save.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder)
    {
        const bool crashing = Logger::isInCrashPath();
        if (crashing && folderLocksHeld.load() > 0) {
            return;
        }
        descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0) {
            return;
        }
        const auto deadline = Clock::now() + (crashing ? std::chrono::milliseconds(crashWait)
                                                        : std::chrono::milliseconds(folderLockWait));
        while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || Clock::now() >= deadline) {
                if (!crashing) {
                    FERUN_LOG_WARNING("Could not lock \"" + folder.string() +
                                      "\" against other programs' saves; going on without the lock.");
                }
                ::close(descriptor);
                descriptor = -1;
                return;
            }
            pauseBriefly();
        }
        ++folderLocksHeld;
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock()
    {
        if (descriptor >= 0) {
            --folderLocksHeld;
            ::close(descriptor); // releases the lock
        }
    }

private:
    int descriptor = -1;
};

// The file a path finally names: a symbolic link is followed, so that a save replaces the
// link's target and the link stays.
struct FileContent {
    enum class Status { Missing, Read, Damaged, Refused };
    Status status = Status::Missing;
    std::string reason;
    Configuration::Values entries;
    std::vector<std::string> skipped;
};

FileContent readConfigurationFile(const std::filesystem::path& path, const std::string& rootName)
{
    using Status = FileContent::Status;
    FileContent content;
    // Opened without blocking: a FIFO in the file's place must not stop the program.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        if (errno != ENOENT) {
            content.status = Status::Refused;
            content.reason = SystemErrorInterpreter::getErrorMessage(static_cast<std::uint32_t>(errno));
        }
        return content;
    }
    std::string text;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        content.status = Status::Refused;
        content.reason = "not a regular file";
    } else if (static_cast<std::uint64_t>(status.st_size) > limits::maxConfigurationFileSize) {
        content.status = Status::Damaged;
        content.reason = "larger than " + std::to_string(limits::maxConfigurationFileSize) + " bytes";
    } else {
        char buffer[65536];
        while (content.status == Status::Missing) {
            const ssize_t count = ::read(descriptor, buffer, sizeof(buffer));
            if (count > 0) {
                text.append(buffer, static_cast<std::size_t>(count));
                if (text.size() > limits::maxConfigurationFileSize) {
                    content.status = Status::Damaged;
                    content.reason = "larger than " + std::to_string(limits::maxConfigurationFileSize) + " bytes";
                }
            } else if (count == 0) {
                break;
            } else if (errno != EINTR) {
                content.status = Status::Refused;
                content.reason = SystemErrorInterpreter::getErrorMessage(static_cast<std::uint32_t>(errno));
            }
        }
    }
    ::close(descriptor);
    if (content.status != Status::Missing) {
        return content;
    }

    boost::property_tree::ptree tree;
    try {
        readXMLText(text, tree);
    } catch (const std::exception& exception) {
        content.status = Status::Damaged;
        content.reason = exception.what();
        return content;
    }
    const auto root = tree.get_child_optional(rootName);
    if (!root) {
        content.status = Status::Damaged;
        content.reason = "no <" + rootName + "> element";
        return content;
    }
    std::size_t number = 0;
    for (const auto& [element, node] : *root) {
        if (element != "entry") {
            continue;
        }
        ++number;
        const auto name = node.get_optional<std::string>("<xmlattr>.name");
        const auto value = node.get_optional<std::string>("<xmlattr>.value");
        if (!name || !value) {
            content.skipped.push_back("entry " + std::to_string(number) + (name ? " \"" + *name + "\"" : std::string()) +
                                      ": it has no " + (name ? "value" : "name"));
            continue;
        }
        if (!name->empty()) {
            content.entries.emplace_back(*name, *value);
        }
    }
    content.status = Status::Read;
    return content;
}

std::string toXMLText(const std::string& rootName, const std::map<std::string, std::string>& sorted)
{
    boost::property_tree::ptree root;
    for (const auto& [key, value] : sorted) {
        boost::property_tree::ptree& entry = root.add_child("entry", boost::property_tree::ptree());
        entry.put("<xmlattr>.name", key);
        entry.put("<xmlattr>.value", value);
    }
    boost::property_tree::ptree tree;
    tree.add_child(rootName, root);
    std::ostringstream text;
    boost::property_tree::write_xml(text, tree,
                                    boost::property_tree::xml_writer_make_settings<std::string>('\t', 1, "utf-8"));
    return text.str();
}

// Writes the bytes through the atomic writer. A save that another thread finishes after the
// crash path wrote the file is abandoned instead of undoing the crash path's change. Returns
// the reason of a failure, empty on success.
std::string writeAtomically(const std::filesystem::path& target, const std::string& bytes)
{
    const AtomicFileWriter::Result result = AtomicFileWriter::write(
        target, bytes, [] { return !crashPathWrote.load() || Logger::isInCrashPath(); });
    if (result.replaced && Logger::isInCrashPath()) {
        crashPathWrote = true;
    }
    if (!result) {
        return result.error == ECANCELED ? "the crash path has written the file since" : result.describe();
    }
    return {};
}

// Temporary files of saves that a kill interrupted. Only called under the folder lock, so
// none of them belongs to a save in progress.
void removeStaleTemporaries(const std::filesystem::path& target)
{
    const std::string prefix = target.filename().string() + std::string(AtomicFileWriter::temporaryMarker);
    std::error_code error;
    std::filesystem::directory_iterator entries(target.parent_path(), error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        if (name.size() != prefix.size() + AtomicFileWriter::temporarySuffixLength ||
            name.compare(0, prefix.size(), prefix) != 0 ||
            !std::filesystem::is_regular_file(entries->symlink_status())) {
            continue;
        }
        std::error_code removeError;
        if (std::filesystem::remove(entries->path(), removeError)) {
            logger.log("Removed \"" + entries->path().string() + "\", left by an interrupted save.");
        }
    }
}

// Renames a file that cannot be read to a name with the time in it, beside it. Returns the
// new path, or an empty one when the file could not be moved.
std::filesystem::path moveAside(const std::filesystem::path& path, std::string& reason)
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::snprintf(stamp, sizeof(stamp), "%04d%02d%02d-%02d%02d%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    const std::string base = (path.parent_path() / path.stem()).string() + ".unreadable-" + stamp;
    for (int number = 0; number < 100; ++number) {
        const std::filesystem::path candidate =
            base + (number == 0 ? std::string() : "-" + std::to_string(number)) + path.extension().string();
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0) {
            return candidate;
        }
        if (errno == EEXIST) {
            continue;
        }
        // File systems without the no-replace rename.
        if ((errno == EINVAL || errno == ENOSYS) && !std::filesystem::exists(candidate) &&
            ::rename(path.c_str(), candidate.c_str()) == 0) {
            return candidate;
        }
        reason = SystemErrorInterpreter::getErrorMessage(static_cast<std::uint32_t>(errno));
        return {};
    }
    reason = "no free name";
    return {};
}

} // namespace

Configuration::~Configuration() = default;

void Configuration::setDirectory(const std::filesystem::path& path)
{
    directory = path;
    try {
        std::filesystem::create_directories(directory);
    } catch (const std::filesystem::filesystem_error& error) {
        FERUN_LOG_WARNING(error.what());
    }
}

void Configuration::setFileName(const std::filesystem::path& path)
{
    fileName = path;
}

void Configuration::setSaveHook(void (*hook)()) { saveHook = hook; }

void Configuration::load()
{
    using Status = FileContent::Status;
    if (fileName.empty()) {
        return;
    }
    const std::filesystem::path path = getPath();
    const std::filesystem::path target = AtomicFileWriter::resolveLinks(path);
    FileContent content;
    std::filesystem::path movedTo;
    std::string moveFailure;
    {
        FolderLock folderLock(directory);
        removeStaleTemporaries(target);
        content = readConfigurationFile(target, getName());
        if (content.status == Status::Damaged) {
            movedTo = moveAside(target, moveFailure);
        }
    }
    switch (content.status) {
    case Status::Missing:
        writable = true;
        return;
    case Status::Refused:
        writable = false;
        FERUN_LOG_WARNING("Could not read \"" + target.string() + "\": " + content.reason +
                          ". It is kept as it is, and settings are not saved until it can be read.");
        return;
    case Status::Damaged:
        writable = !movedTo.empty();
        if (writable) {
            FERUN_LOG_WARNING("Could not read \"" + target.string() + "\": " + content.reason + ". It was moved to \"" +
                              movedTo.string() + "\" and the defaults are used.");
        } else {
            FERUN_LOG_WARNING("Could not read \"" + target.string() + "\": " + content.reason +
                              ". It could not be moved aside (" + moveFailure +
                              "), so it is kept as it is, and settings are not saved.");
        }
        return;
    case Status::Read:
        writable = true;
        for (const std::string& skipped : content.skipped) {
            FERUN_LOG_WARNING("Skipping " + skipped + " in \"" + target.string() + "\".");
        }
        for (const auto& [key, value] : content.entries) {
            // Values set before loading win, and the first entry of a key in the file.
            if (find(key) == nullptr) {
                set(key, value);
            }
        }
        return;
    }
}

void Configuration::save()
{
    if (fileName.empty()) {
        return;
    }
    const std::filesystem::path path = getPath();
    std::unique_lock<std::mutex> saveLock = lockWithoutHanging(saveMutex);
    if (!writable) {
        FERUN_LOG_WARNING("Not saving \"" + path.string() + "\": the file could not be read and is kept as it is.");
        return;
    }
    FolderLock folderLock(directory);
    std::map<std::string, std::string> sorted;
    {
        const std::unique_lock<std::mutex> lock = lockWithoutHanging(mutex);
        if (!lock.owns_lock()) {
            logger.logError("The settings are in use by the failing thread; they are not saved.");
            return;
        }
        for (const auto& [key, value] : entries) {
            sorted.emplace(key, *value);
        }
        if (void (*hook)() = saveHook.load()) {
            hook();
        }
    }
    std::string reason;
    try {
        reason = writeAtomically(AtomicFileWriter::resolveLinks(path), toXMLText(getName(), sorted));
    } catch (const std::exception& exception) {
        reason = exception.what();
    }
    if (!reason.empty()) {
        FERUN_LOG_WARNING("Error writing to file: \"" + path.string() + "\": " + reason);
    }
}

void Configuration::saveValues(const Values& values)
{
    using Status = FileContent::Status;
    if (fileName.empty()) {
        return;
    }
    const std::filesystem::path path = getPath();
    std::unique_lock<std::mutex> saveLock = lockWithoutHanging(saveMutex);
    // The table too, unless the crash path finds it held.
    if (lockWithoutHanging(mutex).owns_lock()) {
        for (const auto& [key, value] : values) {
            set(key, value);
        }
    }
    if (!writable) {
        FERUN_LOG_WARNING("Not saving \"" + path.string() + "\": the file could not be read and is kept as it is.");
        return;
    }
    FolderLock folderLock(directory);
    const std::filesystem::path target = AtomicFileWriter::resolveLinks(path);
    const FileContent content = readConfigurationFile(target, getName());
    if (content.status == Status::Damaged || content.status == Status::Refused) {
        FERUN_LOG_WARNING("Not saving \"" + target.string() + "\": the file on disk cannot be read (" + content.reason +
                          ").");
        return;
    }
    std::map<std::string, std::string> sorted;
    for (const auto& [key, value] : content.entries) {
        sorted.emplace(key, value);
    }
    for (const auto& [key, value] : values) {
        sorted[key] = value;
    }
    std::string reason;
    try {
        reason = writeAtomically(target, toXMLText(getName(), sorted));
    } catch (const std::exception& exception) {
        reason = exception.what();
    }
    if (!reason.empty()) {
        FERUN_LOG_WARNING("Error writing to file: \"" + path.string() + "\": " + reason);
    }
}

std::map<std::string, std::string> Configuration::getValuesWithoutWaiting(const std::vector<std::string>& keys) const
{
    std::map<std::string, std::string> values;
    {
        const std::unique_lock<std::mutex> lock = lockWithoutHanging(mutex);
        if (lock.owns_lock()) {
            for (const std::string& key : keys) {
                if (const auto entry = entries.find(key); entry != entries.end()) {
                    values.emplace(key, *entry->second);
                }
            }
            return values;
        }
    }
    logger.logError("The settings are in use by the failing thread; reading them from the file.");
    const FileContent content = readConfigurationFile(AtomicFileWriter::resolveLinks(getPath()), getName());
    for (const auto& [key, value] : content.entries) {
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
            values.emplace(key, value);
        }
    }
    return values;
}

std::vector<std::string_view> Configuration::getListEntries(std::string_view list)
{
    std::vector<std::string_view> result;
    const std::string text(list);
    for (const Span& span : splitList(text)) {
        result.push_back(list.substr(span.first, span.second - span.first));
    }
    return result;
}

void Configuration::addToList(const std::string& key, const std::string& value)
{
    const std::string escaped = escapeQuotes(value);
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto entry = entries.find(key);
        if (entry != entries.end()) {
            std::string& list = *entry->second;
            if (list.empty()) {
                list = escaped;
            } else if (findEntry(list, escaped).first == std::string::npos) {
                list += ',';
                list += escaped;
            }
            return;
        }
    }
    set(key, escaped);
}

std::string* Configuration::findInList(const std::string& key, const std::string& value)
{
    const std::string escaped = escapeQuotes(value);
    std::lock_guard<std::mutex> lock(mutex);
    const auto entry = entries.find(key);
    if (entry == entries.end() || findEntry(*entry->second, escaped).first == std::string::npos) {
        return nullptr;
    }
    return entry->second.get();
}

void Configuration::removeFromList(const std::string& key, const std::string& value)
{
    const std::string escaped = escapeQuotes(value);
    std::lock_guard<std::mutex> lock(mutex);
    const auto entry = entries.find(key);
    if (entry == entries.end()) {
        return;
    }
    std::string& list = *entry->second;
    const Span span = findEntry(list, escaped);
    if (span.first == std::string::npos) {
        return;
    }
    if (span.first == 0) {
        // The entry and the comma after it, or the whole text for the only entry.
        list.erase(0, span.second + 1);
    } else {
        // The comma before the entry and the entry.
        list.erase(span.first - 1, span.second - span.first + 1);
    }
}

void Configuration::logEntries() const
{
    std::map<std::string, std::string> sorted;
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& [key, value] : entries) {
            sorted.emplace(key, *value);
        }
    }
    for (const auto& [key, value] : sorted) {
        logger.log(key + ": " + SecretMasker::maskValue(key, value));
    }
}

} // namespace ferun::core
