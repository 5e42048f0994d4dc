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
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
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
// The file the crash path has written, once it has: a save of that file that another thread
// finishes later must not undo the crash path's change. Saves of other files go on.
char crashPathFile[PATH_MAX] = {};
std::atomic<bool> crashPathWrote{false};
// The file this thread is replacing, for the check below.
thread_local const char* fileBeingWritten = nullptr;

bool mayReplace()
{
    return Logger::isInCrashPath() || !crashPathWrote.load(std::memory_order_acquire) || fileBeingWritten == nullptr ||
           std::strcmp(fileBeingWritten, crashPathFile) != 0;
}

void noteCrashPathWrote(const char* target)
{
    if (crashPathWrote.load() || std::strlen(target) >= sizeof(crashPathFile)) {
        return;
    }
    std::strcpy(crashPathFile, target);
    crashPathWrote.store(true, std::memory_order_release);
}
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
    fileBeingWritten = target.c_str();
    const AtomicFileWriter::Result result = AtomicFileWriter::write(target, bytes, mayReplace);
    fileBeingWritten = nullptr;
    if (result.replaced && Logger::isInCrashPath()) {
        noteCrashPathWrote(target.c_str());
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

// ---------------------------------------------------------------------------------------------
// The crash path's reading and writing of the file: system calls, memory straight from the
// system and a scan of the text in place, since the failing thread may hold the heap's lock.
// ---------------------------------------------------------------------------------------------

// Never given back: the process is ending.
char* takeCrashMemory(std::size_t size)
{
    void* memory = ::mmap(nullptr, std::max<std::size_t>(size, 1), PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return memory == MAP_FAILED ? nullptr : static_cast<char*>(memory);
}

struct CrashFile {
    enum class Status { Missing, Read, Refused };
    Status status = Status::Missing;
    const char* reason = nullptr;
    const char* text = nullptr;
    std::size_t size = 0;
};

CrashFile readFileOnCrashPath(const char* path)
{
    using Status = CrashFile::Status;
    CrashFile file;
    const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        if (errno != ENOENT) {
            file.status = Status::Refused;
            file.reason = ::strerrordesc_np(errno);
        }
        return file;
    }
    struct stat status {};
    char* text = nullptr;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        file.status = Status::Refused;
        file.reason = "the file on disk is not a regular file";
    } else if ((text = takeCrashMemory(limits::maxConfigurationFileSize + 1)) == nullptr) {
        file.status = Status::Refused;
        file.reason = "no memory";
    } else {
        file.status = Status::Read;
        while (file.size <= limits::maxConfigurationFileSize) {
            const ssize_t count = ::read(descriptor, text + file.size, limits::maxConfigurationFileSize + 1 - file.size);
            if (count > 0) {
                file.size += static_cast<std::size_t>(count);
            } else if (count == 0) {
                break;
            } else if (errno != EINTR) {
                file.status = Status::Refused;
                file.reason = ::strerrordesc_np(errno);
                break;
            }
        }
        if (file.size > limits::maxConfigurationFileSize) {
            file.status = Status::Refused;
            file.reason = "the file on disk is too large";
        }
    }
    ::close(descriptor);
    file.text = text;
    return file;
}

// The character references the parser translates: the five named ones and numeric ones.
// Writes the decoded text to out (never longer than the raw text) and returns its length;
// a reference it does not know stays as it is, as the parser leaves it.
std::size_t decodeEntities(std::string_view raw, char* out)
{
    static constexpr std::pair<std::string_view, char> named[] = {
        {"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};
    std::size_t used = 0;
    for (std::size_t position = 0; position < raw.size();) {
        if (raw[position] != '&') {
            out[used++] = raw[position++];
            continue;
        }
        const std::string_view rest = raw.substr(position + 1);
        bool decoded = false;
        for (const auto& [name, character] : named) {
            if (rest.substr(0, name.size()) == name) {
                out[used++] = character;
                position += 1 + name.size();
                decoded = true;
                break;
            }
        }
        if (!decoded && rest.size() > 1 && rest[0] == '#') {
            const bool hexadecimal = rest[1] == 'x';
            std::size_t digit = hexadecimal ? 2 : 1;
            unsigned long code = 0;
            const std::size_t first = digit;
            for (; digit < rest.size() && digit < first + 8; ++digit) {
                const char c = rest[digit];
                const int value = c >= '0' && c <= '9'                  ? c - '0'
                                  : hexadecimal && c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : hexadecimal && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                        : -1;
                if (value < 0) {
                    break;
                }
                code = code * (hexadecimal ? 16 : 10) + static_cast<unsigned long>(value);
            }
            // As UTF-8, which is never longer than the reference: "&#1;" is 4 bytes for 1.
            if (digit > first && digit < rest.size() && rest[digit] == ';' && code > 0 && code <= 0x10FFFF) {
                if (code < 0x80) {
                    out[used++] = static_cast<char>(code);
                } else if (code < 0x800) {
                    out[used++] = static_cast<char>(0xC0 | (code >> 6));
                    out[used++] = static_cast<char>(0x80 | (code & 0x3F));
                } else if (code < 0x10000) {
                    out[used++] = static_cast<char>(0xE0 | (code >> 12));
                    out[used++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    out[used++] = static_cast<char>(0x80 | (code & 0x3F));
                } else {
                    out[used++] = static_cast<char>(0xF0 | (code >> 18));
                    out[used++] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
                    out[used++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    out[used++] = static_cast<char>(0x80 | (code & 0x3F));
                }
                position += 1 + digit + 1;
                decoded = true;
            }
        }
        if (!decoded) {
            out[used++] = raw[position++];
        }
    }
    return used;
}

bool equalsDecoded(std::string_view raw, std::string_view text)
{
    if (raw.find('&') == std::string_view::npos) {
        return raw == text;
    }
    // A decoded text is never longer than its raw text, and a key is short.
    char decoded[1024];
    return raw.size() <= sizeof(decoded) && std::string_view(decoded, decodeEntities(raw, decoded)) == text;
}

// An attribute value as the writer of every save escapes it, into out (6 bytes per byte at
// most); returns its length.
std::size_t encodeEntities(std::string_view text, char* out)
{
    std::size_t used = 0;
    if (!text.empty() && text.find_first_not_of(' ') == std::string_view::npos) {
        // Only blanks: the first is written as a reference, so that the value survives a read.
        std::memcpy(out, "&#32;", 5);
        used = 5;
        std::memset(out + used, ' ', text.size() - 1);
        return used + text.size() - 1;
    }
    for (const char character : text) {
        std::string_view replacement;
        switch (character) {
        case '<': replacement = "&lt;"; break;
        case '>': replacement = "&gt;"; break;
        case '&': replacement = "&amp;"; break;
        case '"': replacement = "&quot;"; break;
        case '\'': replacement = "&apos;"; break;
        default: out[used++] = character; continue;
        }
        std::memcpy(out + used, replacement.data(), replacement.size());
        used += replacement.size();
    }
    return used;
}

// Where the value of the first entry of a key stands in the raw text, between its quotes.
struct EntryValue {
    bool found = false;
    std::size_t begin = 0;
    std::size_t end = 0;
};

bool isDocumentBlank(char character)
{
    return character == ' ' || character == '\t' || character == '\n' || character == '\r';
}

// Scans a configuration document in place for the first "entry" element with both a name and
// a value of each key, the way the loader reads it: children of the root element, references
// translated, an entry without a value skipped. rootEnd gets where the root's end tag starts.
// False for a text that is no such document (or uses what this scan does not read: a
// document type declaration).
bool findEntryValues(std::string_view text, std::string_view rootName, std::span<const std::string_view> keys,
                     std::span<EntryValue> found, std::size_t* rootEnd = nullptr)
{
    std::size_t position = 0;
    const auto startsWith = [&](std::string_view prefix) { return text.substr(position, prefix.size()) == prefix; };
    // Moves past the next terminator; false when there is none.
    const auto skipPast = [&](std::string_view terminator) {
        const std::size_t at = text.find(terminator, position);
        if (at == std::string_view::npos) {
            return false;
        }
        position = at + terminator.size();
        return true;
    };
    const auto skipBlanks = [&] {
        while (position < text.size() && isDocumentBlank(text[position])) {
            ++position;
        }
    };
    const auto readName = [&] {
        const std::size_t begin = position;
        while (position < text.size() && !isDocumentBlank(text[position]) && text[position] != '/' &&
               text[position] != '>' && text[position] != '=') {
            ++position;
        }
        return text.substr(begin, position - begin);
    };
    // The rest of a start tag after its name: the attributes "name" and "value" of an entry,
    // then whether the tag closes itself. False on a malformed tag.
    struct Tag {
        std::string_view name;
        std::size_t valueBegin = 0;
        std::size_t valueEnd = 0;
        bool hasName = false;
        bool hasValue = false;
        bool closed = false;
    };
    const auto readAttributes = [&](Tag& tag) {
        while (true) {
            skipBlanks();
            if (position >= text.size()) {
                return false;
            }
            if (text[position] == '>') {
                ++position;
                return true;
            }
            if (startsWith("/>")) {
                position += 2;
                tag.closed = true;
                return true;
            }
            const std::string_view attribute = readName();
            skipBlanks();
            if (attribute.empty() || position >= text.size() || text[position] != '=') {
                return false;
            }
            ++position;
            skipBlanks();
            if (position >= text.size() || (text[position] != '"' && text[position] != '\'')) {
                return false;
            }
            const char quote = text[position++];
            const std::size_t begin = position;
            const std::size_t end = text.find(quote, begin);
            if (end == std::string_view::npos) {
                return false;
            }
            position = end + 1;
            // The first of an attribute given twice, as the parser keeps it.
            if (attribute == "name" && !tag.hasName) {
                tag.name = text.substr(begin, end - begin);
                tag.hasName = true;
            } else if (attribute == "value" && !tag.hasValue) {
                tag.valueBegin = begin;
                tag.valueEnd = end;
                tag.hasValue = true;
            }
        }
    };

    if (startsWith("\xEF\xBB\xBF")) {
        position += 3;
    }
    // Before the root element: the declaration, processing instructions and comments.
    while (true) {
        skipBlanks();
        if (startsWith("<?")) {
            if (!skipPast("?>")) {
                return false;
            }
        } else if (startsWith("<!--")) {
            if (!skipPast("-->")) {
                return false;
            }
        } else if (startsWith("<") && !startsWith("<!")) {
            break;
        } else {
            return false;
        }
    }
    ++position;
    Tag root;
    if (readName() != rootName || !readAttributes(root) || root.closed) {
        return false;
    }
    std::size_t depth = 1;
    while (true) {
        if (!skipPast("<")) {
            return false;
        }
        const std::size_t tagBegin = position - 1;
        if (startsWith("!--")) {
            if (!skipPast("-->")) {
                return false;
            }
        } else if (startsWith("![CDATA[")) {
            if (!skipPast("]]>")) {
                return false;
            }
        } else if (startsWith("?")) {
            if (!skipPast("?>")) {
                return false;
            }
        } else if (startsWith("!")) {
            return false;
        } else if (startsWith("/")) {
            ++position;
            const std::string_view name = readName();
            if (!skipPast(">")) {
                return false;
            }
            if (--depth == 0) {
                if (name != rootName) {
                    return false;
                }
                if (rootEnd != nullptr) {
                    *rootEnd = tagBegin;
                }
                return true;
            }
        } else {
            Tag tag;
            const std::string_view name = readName();
            if (name.empty() || !readAttributes(tag)) {
                return false;
            }
            if (depth == 1 && name == "entry" && tag.hasName && tag.hasValue) {
                for (std::size_t index = 0; index < keys.size() && index < found.size(); ++index) {
                    if (!found[index].found && equalsDecoded(tag.name, keys[index])) {
                        found[index] = {true, tag.valueBegin, tag.valueEnd};
                    }
                }
            }
            if (!tag.closed) {
                ++depth;
            }
        }
    }
}

} // namespace

Configuration::~Configuration() = default;

void Configuration::updatePathText() { pathText = fileName.empty() ? std::string() : getPath().string(); }

void Configuration::setDirectory(const std::filesystem::path& path)
{
    directory = path;
    updatePathText();
    try {
        std::filesystem::create_directories(directory);
    } catch (const std::filesystem::filesystem_error& error) {
        FERUN_LOG_WARNING(error.what());
    }
}

void Configuration::setFileName(const std::filesystem::path& path)
{
    fileName = path;
    updatePathText();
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

bool Configuration::getValuesOnCrashPath(std::span<const std::string> keys,
                                         std::span<std::optional<std::string_view>> values) const
{
    const std::size_t count = std::min({keys.size(), values.size(), maxCrashPathKeys});
    for (std::size_t index = 0; index < values.size(); ++index) {
        values[index].reset();
    }
    {
        const std::unique_lock<std::mutex> lock = lockWithoutHanging(mutex);
        if (lock.owns_lock()) {
            const std::string* found[maxCrashPathKeys] = {};
            std::size_t total = 0;
            for (std::size_t index = 0; index < count; ++index) {
                if (const auto entry = entries.find(keys[index]); entry != entries.end()) {
                    found[index] = entry->second.get();
                    total += found[index]->size();
                }
            }
            char* memory = takeCrashMemory(total);
            if (memory == nullptr) {
                return false;
            }
            for (std::size_t index = 0; index < count; ++index) {
                if (found[index] != nullptr) {
                    std::memcpy(memory, found[index]->data(), found[index]->size());
                    values[index] = std::string_view(memory, found[index]->size());
                    memory += found[index]->size();
                }
            }
            return true;
        }
    }
    logger.logError("The settings are in use by the failing thread; reading them from the file.");
    char target[PATH_MAX];
    if (!AtomicFileWriter::resolveLinks(pathText.c_str(), target)) {
        return false;
    }
    const CrashFile file = readFileOnCrashPath(target);
    if (file.status != CrashFile::Status::Read) {
        return file.status == CrashFile::Status::Missing;
    }
    std::string_view names[maxCrashPathKeys];
    for (std::size_t index = 0; index < count; ++index) {
        names[index] = keys[index];
    }
    EntryValue found[maxCrashPathKeys];
    if (!findEntryValues(std::string_view(file.text, file.size), getName(), std::span(names, count),
                         std::span(found, count))) {
        return false;
    }
    for (std::size_t index = 0; index < count; ++index) {
        if (found[index].found) {
            const std::string_view raw(file.text + found[index].begin, found[index].end - found[index].begin);
            // A decoded value is never longer than its raw text.
            char* memory = takeCrashMemory(raw.size());
            if (memory == nullptr) {
                return false;
            }
            values[index] = std::string_view(memory, decodeEntities(raw, memory));
        }
    }
    return true;
}

const char* Configuration::saveValuesOnCrashPath(std::span<const std::pair<std::string_view, std::string_view>> values)
{
    if (fileName.empty() || values.empty()) {
        return nullptr;
    }
    if (values.size() > maxCrashPathKeys) {
        return "too many values";
    }
    if (!writable) {
        return "the file could not be read and is kept as it is";
    }
    FolderLock folderLock(directory);
    char target[PATH_MAX];
    if (!AtomicFileWriter::resolveLinks(pathText.c_str(), target)) {
        return "the path is too long";
    }
    const CrashFile file = readFileOnCrashPath(target);
    if (file.status == CrashFile::Status::Refused) {
        return file.reason;
    }
    const std::string_view text(file.text, file.size);
    const std::string& rootName = getName();

    // Every value escaped as the writer of every save does it, in memory of its own.
    std::size_t escapedSize = 0;
    for (const auto& [key, value] : values) {
        escapedSize += 6 * (key.size() + value.size());
    }
    char* memory = takeCrashMemory(escapedSize);
    if (memory == nullptr) {
        return "no memory";
    }
    std::string_view escapedKeys[maxCrashPathKeys];
    std::string_view escapedValues[maxCrashPathKeys];
    for (std::size_t index = 0; index < values.size(); ++index) {
        escapedKeys[index] = std::string_view(memory, encodeEntities(values[index].first, memory));
        memory += escapedKeys[index].size();
        escapedValues[index] = std::string_view(memory, encodeEntities(values[index].second, memory));
        memory += escapedValues[index].size();
    }

    // The file as pieces: the bytes before each replaced value, the value, ..., then the new
    // entries just before the root's end tag. A file that does not exist yet gets the whole
    // document, its entries in key order like every save's.
    std::string_view pieces[8 * maxCrashPathKeys + 8];
    std::size_t pieceCount = 0;
    const auto newEntry = [&](std::size_t index) {
        pieces[pieceCount++] = "\t<entry name=\"";
        pieces[pieceCount++] = escapedKeys[index];
        pieces[pieceCount++] = "\" value=\"";
        pieces[pieceCount++] = escapedValues[index];
        pieces[pieceCount++] = "\"/>\n";
    };
    if (file.status == CrashFile::Status::Missing) {
        std::size_t order[maxCrashPathKeys];
        for (std::size_t index = 0; index < values.size(); ++index) {
            order[index] = index;
        }
        std::sort(order, order + values.size(),
                  [&](std::size_t left, std::size_t right) { return values[left].first < values[right].first; });
        pieces[pieceCount++] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<";
        pieces[pieceCount++] = rootName;
        pieces[pieceCount++] = ">\n";
        for (std::size_t index = 0; index < values.size(); ++index) {
            // A key given twice: its last value, as a save's table would hold it.
            if (index + 1 < values.size() && values[order[index]].first == values[order[index + 1]].first) {
                continue;
            }
            newEntry(order[index]);
        }
        pieces[pieceCount++] = "</";
        pieces[pieceCount++] = rootName;
        pieces[pieceCount++] = ">\n";
    } else {
        std::string_view keys[maxCrashPathKeys];
        for (std::size_t index = 0; index < values.size(); ++index) {
            keys[index] = values[index].first;
        }
        EntryValue found[maxCrashPathKeys];
        std::size_t rootEnd = 0;
        if (!findEntryValues(text, rootName, std::span(keys, values.size()), std::span(found, values.size()),
                             &rootEnd)) {
            return "the file on disk cannot be read";
        }
        // The replaced values in the order they stand in the file; of a key given twice, the last.
        std::size_t order[maxCrashPathKeys];
        std::size_t replaced = 0;
        for (std::size_t index = 0; index < values.size(); ++index) {
            bool later = false;
            for (std::size_t other = index + 1; other < values.size(); ++other) {
                later = later || values[other].first == values[index].first;
            }
            if (found[index].found && !later) {
                order[replaced++] = index;
            }
        }
        std::sort(order, order + replaced,
                  [&](std::size_t left, std::size_t right) { return found[left].begin < found[right].begin; });
        std::size_t position = 0;
        for (std::size_t step = 0; step < replaced; ++step) {
            const EntryValue& value = found[order[step]];
            pieces[pieceCount++] = text.substr(position, value.begin - position);
            pieces[pieceCount++] = escapedValues[order[step]];
            position = value.end;
        }
        pieces[pieceCount++] = text.substr(position, rootEnd - position);
        for (std::size_t index = 0; index < values.size(); ++index) {
            bool later = false;
            for (std::size_t other = index + 1; other < values.size(); ++other) {
                later = later || values[other].first == values[index].first;
            }
            if (!found[index].found && !later) {
                newEntry(index);
            }
        }
        pieces[pieceCount++] = text.substr(rootEnd);
    }

    const AtomicFileWriter::Result result =
        AtomicFileWriter::writeResolved(target, std::span<const std::string_view>(pieces, pieceCount), mayReplace);
    if (result.replaced && Logger::isInCrashPath()) {
        noteCrashPathWrote(target);
    }
    if (!result) {
        const char* reason = ::strerrordesc_np(result.error);
        return reason != nullptr ? reason : "unknown error";
    }
    return nullptr;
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

std::map<std::string, std::string> Configuration::getSortedCopy() const
{
    std::lock_guard<std::mutex> lock(mutex);
    std::map<std::string, std::string> sorted;
    for (const auto& [key, value] : entries) {
        sorted.emplace(key, *value);
    }
    return sorted;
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
