#include "FaultCourier/Redactor.h"

#include "Ferun/Core/Logger.h"
#include "Ferun/Core/SecretMasker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace faultcourier {

namespace {

constexpr std::string_view redacted = "<redacted>";
// One letter names nobody, and removing every such letter would wreck the report.
constexpr std::size_t minimumUserNameLength = 2;
constexpr std::size_t npos = std::string::npos;

// The characters that "." of the expressions does not match.
bool isLineBreak(char character) { return character == '\n' || character == '\r'; }

bool isDigit(char character) { return character >= '0' && character <= '9'; }

bool isLowerHexDigit(char character) { return isDigit(character) || (character >= 'a' && character <= 'f'); }

// Letters of any script (UTF-8 bytes above 0x7F), digits and the underscore continue a word.
bool isWordCharacter(char character)
{
    const auto byte = static_cast<unsigned char>(character);
    return byte >= 0x80 || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || isDigit(character) ||
           character == '_';
}

// The first line break at or after from, or the end of the text.
std::size_t findLineEnd(const std::string& text, std::size_t from)
{
    if (from >= text.size()) {
        return text.size();
    }
    const char* begin = text.data() + from;
    const void* newline = std::memchr(begin, '\n', text.size() - from);
    const std::size_t limit =
        newline != nullptr ? static_cast<std::size_t>(static_cast<const char*>(newline) - begin) : text.size() - from;
    const void* carriageReturn = std::memchr(begin, '\r', limit);
    return from + (carriageReturn != nullptr ? static_cast<std::size_t>(static_cast<const char*>(carriageReturn) - begin)
                                             : limit);
}

// The last double quote in [from, to), or npos.
std::size_t findLastQuote(const std::string& text, std::size_t from, std::size_t to)
{
    if (from >= to) {
        return npos;
    }
    const void* found = memrchr(text.data() + from, '"', to - from);
    return found == nullptr ? npos : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

// Collects the output of one rule: text between matches is copied, matches replaced.
class Rewriter {
public:
    Rewriter(const std::string& text, std::string* scratch) : text(text), result(scratch != nullptr ? *scratch : own)
    {
        result.clear();
        // Room for replacements a little longer than what they replace; a buffer that
        // already holds the text is reused as it is.
        if (result.capacity() < text.size()) {
            result.reserve(text.size() + text.size() / 16);
        }
    }

    // Copies the text up to begin, then the replacement; the text resumes at end.
    void replace(std::size_t begin, std::size_t end, std::string_view replacement)
    {
        result.append(text, copied, begin - copied);
        result.append(replacement);
        copied = end;
        changed = true;
    }

    void finish(std::string& target)
    {
        if (changed) {
            result.append(text, copied, npos);
            target.swap(result);
        }
    }

private:
    const std::string& text;
    std::string own;
    std::string& result;
    std::size_t copied = 0;
    bool changed = false;
};

// A run of 1 to maxLength characters of a class starting at position; 0 when there is none
// or when the run is longer (the expressions then cannot stop inside it).
template <typename Predicate>
std::size_t exactRun(const std::string& text, std::size_t position, std::size_t maxLength, Predicate predicate)
{
    std::size_t length = 0;
    while (position + length < text.size() && predicate(text[position + length])) {
        if (++length > maxLength) {
            return 0;
        }
    }
    return length;
}

std::string removeTrailingSeparators(std::string path)
{
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// The path without its last element and without trailing separators; a root stays itself.
std::string parentOf(const std::string& path)
{
    const std::string trimmed = removeTrailingSeparators(path);
    const std::size_t separator = trimmed.find_last_of('/');
    if (separator == npos) {
        return {};
    }
    if (separator == 0) {
        return "/";
    }
    return removeTrailingSeparators(trimmed.substr(0, separator));
}

bool isRootOrEmpty(const std::string& path) { return path.find_first_not_of('/') == npos; }

} // namespace

Redactor::Redactor(const std::filesystem::path& documentsPath, std::string userName) : userName(std::move(userName))
{
    const std::string profile = parentOf(documentsPath.string());
    const std::string profiles = parentOf(profile);
    auto generic = [](std::string path) {
        for (char& character : path) {
            if (character == '\\') {
                character = '/';
            }
        }
        return path;
    };
    // The profile folder goes before its parent, so a path inside the profile keeps only
    // what follows the profile. The root is never removed: a documents folder right below
    // it, or the root user's /root/Documents, would otherwise turn every separator of the
    // log into "<redacted>".
    for (const std::string& path : {profile, profiles, generic(profile), generic(profiles)}) {
        if (!isRootOrEmpty(path)) {
            paths.push_back(path);
        }
    }
    for (const std::string& literal : paths) {
        if (literal.find('\n') != npos) {
            multiLineLiterals.push_back(literal);
        }
    }
    if (this->userName.size() >= minimumUserNameLength && this->userName.find('\n') != npos) {
        multiLineLiterals.push_back(this->userName);
    }
    for (const std::string_view literal : multiLineLiterals) {
        longestMultiLineLiteral = std::max(longestMultiLineLiteral, literal.size());
    }
}

std::string& Redactor::redact(std::string& text) const
{
    std::string scratch;
    replaceEnvironmentBlock(text);
    redactLines(text, scratch);
    return text;
}

void Redactor::redactLines(std::string& text, std::string& scratch) const
{
    for (const std::string& path : paths) {
        replaceLiteral(text, path, redacted, &scratch);
    }
    // The whole name before the rules that end at a line's end: a name with a line break
    // would otherwise keep its second line.
    if (userName.size() >= minimumUserNameLength) {
        replaceWord(text, userName, redacted, &scratch);
    }
    replaceQuotedNames(text, &scratch);
    replacePlayerNameEntries(text, &scratch);
    replaceLayerNames(text, &scratch);
    replaceIPv4Hosts(text, &scratch);
    replaceIPv6Hosts(text, &scratch);
    maskSecrets(text, &scratch);
}

namespace {

constexpr std::string_view environmentBegin = "Logging environment variables";
constexpr std::string_view environmentEnd = "Logged environment variables.";
constexpr std::string_view environmentReplacement = "<redacted environment variables>";

class StringOutput : public Redactor::Output {
public:
    explicit StringOutput(std::string& text) : text(text) {}
    void append(std::string_view piece) override { text.append(piece); }
    std::uint64_t size() const override { return text.size(); }
    void truncate(std::uint64_t size) override { text.resize(static_cast<std::size_t>(size)); }

private:
    std::string& text;
};

class FileOutput : public Redactor::Output {
public:
    explicit FileOutput(int descriptor) : descriptor(descriptor) {}
    void append(std::string_view piece) override
    {
        while (!failed && !piece.empty()) {
            const ssize_t count = ::write(descriptor, piece.data(), piece.size());
            if (count > 0) {
                piece.remove_prefix(static_cast<std::size_t>(count));
                written += static_cast<std::uint64_t>(count);
            } else if (count < 0 && errno != EINTR) {
                failed = true;
            }
        }
    }
    std::uint64_t size() const override { return written; }
    void truncate(std::uint64_t size) override
    {
        if (::ftruncate(descriptor, static_cast<off_t>(size)) != 0 ||
            ::lseek(descriptor, static_cast<off_t>(size), SEEK_SET) < 0) {
            failed = true;
        }
        written = size;
    }
    bool hasFailed() const { return failed; }

private:
    int descriptor;
    std::uint64_t written = 0;
    bool failed = false;
};

} // namespace

Redactor::Stream::Stream(const Redactor& redactor, Output& output, std::size_t maxLineLength, std::size_t chunkSize)
    : redactor(redactor), output(output), maxLineLength(std::max<std::size_t>(maxLineLength, 1)),
      chunkSize(chunkSize)
{
}

void Redactor::Stream::write(std::string_view data)
{
    while (!data.empty()) {
        const std::size_t room = maxLineLength - partialLine.size();
        const std::size_t lineEnd = data.substr(0, room).find('\n');
        if (lineEnd != npos) {
            partialLine.append(data.substr(0, lineEnd + 1));
            data.remove_prefix(lineEnd + 1);
        } else {
            const std::size_t taken = std::min(room, data.size());
            partialLine.append(data.substr(0, taken));
            data.remove_prefix(taken);
            // A line without end is cut at the bound and goes on as a line of its own.
            if (partialLine.size() < maxLineLength) {
                return;
            }
        }
        takeLine(partialLine);
        partialLine.clear();
    }
}

void Redactor::Stream::finish()
{
    if (!partialLine.empty()) {
        takeLine(partialLine);
        partialLine.clear();
    }
    flush(true);
}

void Redactor::Stream::takeLine(std::string_view line)
{
    // The environment block runs from the first begin marker to the last end marker of the
    // whole text. Until an end marker comes, what follows the begin is redacted and written
    // like any other text, because none may come (a log cut short by the crash); each end
    // marker then cuts the output back to where the block began.
    std::size_t searchFrom = 0;
    if (!blockStarted) {
        const std::size_t begin = line.find(environmentBegin);
        if (begin == npos) {
            addRedactable(line);
            return;
        }
        flush(true);
        blockStarted = true;
        blockStart = output.size();
        blockPrefix.assign(line.substr(0, begin));
        searchFrom = begin + environmentBegin.size();
    }
    const std::size_t end = line.rfind(environmentEnd);
    if (end == npos || end < searchFrom) {
        addRedactable(line);
        return;
    }
    flush(true);
    output.truncate(blockStart);
    std::string replaced = blockPrefix;
    replaced += environmentReplacement;
    replaced += line.substr(end + environmentEnd.size());
    addRedactable(replaced);
}

void Redactor::Stream::addRedactable(std::string_view text)
{
    pending.append(text);
    if (pending.size() >= chunkSize) {
        flush(false);
    }
}

std::size_t Redactor::Stream::chooseCut() const
{
    // Whole lines only; the last line may still be growing.
    const std::size_t lastLineEnd = pending.rfind('\n');
    if (lastLineEnd == npos) {
        return 0;
    }
    std::size_t cut = lastLineEnd + 1;
    const std::size_t longest = redactor.longestMultiLineLiteral;
    if (longest == 0) {
        return cut;
    }
    // A path or name with a line break must not be cut in two: every occurrence that starts
    // before the cut has to lie wholly in the pending text, and the cut moves past it.
    if (pending.size() < longest) {
        return 0;
    }
    const std::size_t visible = pending.rfind('\n', pending.size() - longest);
    cut = visible == npos ? 0 : visible + 1;
    for (bool moved = true; moved && cut > 0;) {
        moved = false;
        for (const std::string_view literal : redactor.multiLineLiterals) {
            const std::size_t from = cut >= literal.size() ? cut - literal.size() + 1 : 0;
            for (std::size_t found = pending.find(literal, from); found != npos && found < cut;
                 found = pending.find(literal, found + 1)) {
                if (found + literal.size() > cut) {
                    const std::size_t lineEnd = pending.find('\n', found + literal.size());
                    if (lineEnd == npos || lineEnd + 1 + longest > pending.size()) {
                        return 0;
                    }
                    cut = lineEnd + 1;
                    moved = true;
                    break;
                }
            }
        }
    }
    return cut;
}

void Redactor::Stream::flush(bool everything)
{
    std::size_t cut = everything ? pending.size() : chooseCut();
    // Whatever happens to the lines, the window stays bounded.
    if (cut == 0 && pending.size() > 16 * chunkSize + 4 * maxLineLength) {
        cut = pending.size();
    }
    if (cut == 0) {
        return;
    }
    std::string chunk = pending.substr(0, cut);
    pending.erase(0, cut);
    std::string scratch;
    redactor.redactLines(chunk, scratch);
    output.append(chunk);
}

bool Redactor::redactFiles(const std::vector<std::filesystem::path>& inputs, const std::filesystem::path& output) const
{
    const int outputDescriptor =
        ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0644);
    struct stat status {};
    if (outputDescriptor < 0 || ::fstat(outputDescriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (outputDescriptor >= 0) {
            ::close(outputDescriptor);
        }
        return false;
    }
    FileOutput file(outputDescriptor);
    Stream stream(*this, file);
    std::vector<char> buffer(64 * 1024);
    for (const std::filesystem::path& input : inputs) {
        // Opened without blocking and checked: a FIFO or a device in place of a log would
        // stop the program or never end.
        const int descriptor = ::open(input.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (descriptor < 0) {
            FERUN_LOG_WARNING("Could not open \"" + input.string() + "\".");
            continue;
        }
        if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
            FERUN_LOG_WARNING("Skipping \"" + input.string() + "\": not a regular file.");
            ::close(descriptor);
            continue;
        }
        for (;;) {
            const ssize_t count = ::read(descriptor, buffer.data(), buffer.size());
            if (count > 0) {
                stream.write(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
            } else if (count == 0 || errno != EINTR) {
                break;
            }
        }
        ::close(descriptor);
    }
    stream.finish();
    const bool failed = file.hasFailed();
    return ::close(outputDescriptor) == 0 && !failed;
}

void Redactor::replaceEnvironmentBlock(std::string& text)
{
    static constexpr std::string_view first = "Logging environment variables";
    static constexpr std::string_view last = "Logged environment variables.";
    const std::size_t begin = text.find(first);
    if (begin == npos) {
        return;
    }
    // The two markers cannot overlap, so the last end marker after the first begin marker
    // closes the one match the greedy expression makes.
    const std::size_t end = text.rfind(last);
    if (end == npos || end < begin + first.size()) {
        return;
    }
    text.replace(begin, end + last.size() - begin, "<redacted environment variables>");
}

void Redactor::replaceLiteral(std::string& text, std::string_view from, std::string_view to, std::string* scratch)
{
    if (from.empty()) {
        return;
    }
    Rewriter rewriter(text, scratch);
    for (std::size_t found = text.find(from); found != npos; found = text.find(from, found + from.size())) {
        rewriter.replace(found, found + from.size(), to);
    }
    rewriter.finish(text);
}

void Redactor::replaceQuotedNames(std::string& text, std::string* scratch)
{
    static constexpr std::string_view marker = "name is \"";
    Rewriter rewriter(text, scratch);
    std::size_t position = 0;
    while ((position = text.find(marker, position)) != npos) {
        const std::size_t quoted = position + marker.size();
        const std::size_t lineEnd = findLineEnd(text, quoted);
        // At least one character, then the last quote of the line.
        const std::size_t closing = findLastQuote(text, quoted + 1, lineEnd);
        if (closing == npos) {
            // No later marker on this line can find a closing quote either.
            position = lineEnd;
            continue;
        }
        rewriter.replace(position, closing + 1, "name is <redacted>");
        position = closing + 1;
    }
    rewriter.finish(text);
}

void Redactor::replacePlayerNameEntries(std::string& text, std::string* scratch)
{
    static constexpr std::string_view marker = "General/UserName: ";
    Rewriter rewriter(text, scratch);
    std::size_t position = 0;
    while ((position = text.find(marker, position)) != npos) {
        const std::size_t value = position + marker.size();
        if (value >= text.size() || isLineBreak(text[value])) {
            position = value;
            continue;
        }
        const std::size_t lineEnd = findLineEnd(text, value);
        rewriter.replace(position, lineEnd, "General/UserName: <redacted>");
        position = lineEnd;
    }
    rewriter.finish(text);
}

void Redactor::replaceLayerNames(std::string& text, std::string* scratch)
{
    static constexpr std::string_view marker = "layer ";
    Rewriter rewriter(text, scratch);
    std::size_t position = 0;
    while ((position = text.find(marker, position)) != npos) {
        const std::size_t kept = position + marker.size();
        const std::size_t quoted = kept + 3;
        if (quoted > text.size() || isLineBreak(text[kept]) || text[kept + 1] != ' ' || text[kept + 2] != '"') {
            ++position;
            continue;
        }
        const std::size_t lineEnd = findLineEnd(text, quoted);
        const std::size_t closing = findLastQuote(text, quoted + 1, lineEnd);
        if (closing == npos) {
            ++position;
            continue;
        }
        std::string replacement = "layer ";
        replacement += text[kept];
        replacement += " <redacted>";
        rewriter.replace(position, closing + 1, replacement);
        position = closing + 1;
    }
    rewriter.finish(text);
}

void Redactor::replaceIPv4Hosts(std::string& text, std::string* scratch)
{
    Rewriter rewriter(text, scratch);
    const std::size_t size = text.size();
    std::size_t position = 0;
    while (position < size) {
        if (!isDigit(text[position])) {
            ++position;
            continue;
        }
        // Three numbers of one to three digits, each followed by a full stop.
        std::size_t cursor = position;
        std::size_t networkEnd = 0;
        bool matched = true;
        for (int group = 0; group < 3 && matched; ++group) {
            const std::size_t length = exactRun(text, cursor, 3, isDigit);
            cursor += length;
            matched = length > 0 && cursor < size && text[cursor] == '.';
            networkEnd = cursor;
            ++cursor;
        }
        // The host number, then one character that is not a digit.
        if (matched) {
            const std::size_t length = exactRun(text, cursor, 3, isDigit);
            cursor += length;
            matched = length > 0 && cursor < size;
        }
        if (!matched) {
            ++position;
            continue;
        }
        std::string replacement = ".XXX";
        replacement += text[cursor];
        rewriter.replace(networkEnd, cursor + 1, replacement);
        position = cursor + 1;
    }
    rewriter.finish(text);
}

void Redactor::replaceIPv6Hosts(std::string& text, std::string* scratch)
{
    Rewriter rewriter(text, scratch);
    const std::size_t size = text.size();
    std::size_t position = 0;
    while (position < size) {
        if (!isLowerHexDigit(text[position])) {
            ++position;
            continue;
        }
        // Seven groups of one to four digits, each followed by a colon.
        std::size_t cursor = position;
        std::size_t keptEnd = 0;
        bool matched = true;
        for (int group = 0; group < 7 && matched; ++group) {
            const std::size_t length = exactRun(text, cursor, 4, isLowerHexDigit);
            cursor += length;
            matched = length > 0 && cursor < size && text[cursor] == ':';
            if (group == 5) {
                keptEnd = cursor;
            }
            ++cursor;
        }
        // The last group takes up to four digits; digits after them stay in the text.
        std::size_t last = 0;
        while (matched && last < 4 && cursor + last < size && isLowerHexDigit(text[cursor + last])) {
            ++last;
        }
        if (!matched || last == 0) {
            ++position;
            continue;
        }
        rewriter.replace(keptEnd, cursor + last, ":XXXX:XXXX");
        position = cursor + last;
    }
    rewriter.finish(text);
}

void Redactor::replaceWord(std::string& text, std::string_view word, std::string_view to, std::string* scratch)
{
    if (word.empty()) {
        return;
    }
    // A side of the word that is itself no word character needs no boundary there.
    const bool checkBefore = isWordCharacter(word.front());
    const bool checkAfter = isWordCharacter(word.back());
    Rewriter rewriter(text, scratch);
    std::size_t position = 0;
    while ((position = text.find(word, position)) != npos) {
        const std::size_t end = position + word.size();
        if ((checkBefore && position > 0 && isWordCharacter(text[position - 1])) ||
            (checkAfter && end < text.size() && isWordCharacter(text[end]))) {
            ++position;
            continue;
        }
        rewriter.replace(position, end, to);
        position = end;
    }
    rewriter.finish(text);
}

void Redactor::maskSecrets(std::string& text, std::string* scratch)
{
    using ferun::core::SecretMasker;
    text = SecretMasker::maskAddressPasswords(SecretMasker::maskArguments(text));
    static constexpr std::string_view setPrefix = "Set environment variable: ";
    Rewriter rewriter(text, scratch);
    const std::size_t size = text.size();
    for (std::size_t lineBegin = 0; lineBegin < size;) {
        const std::size_t lineEnd = findLineEnd(text, lineBegin);
        const std::string_view line(text.data() + lineBegin, lineEnd - lineBegin);
        std::size_t entry = 0;
        // The log's "[date time UTC] " prefix.
        if (!line.empty() && line.front() == '[') {
            const std::size_t close = line.find("] ");
            if (close != npos && close < 40) {
                entry = close + 2;
            }
        }
        if (line.substr(entry, setPrefix.size()) == setPrefix) {
            entry += setPrefix.size();
        }
        std::size_t nameEnd = entry;
        while (nameEnd < line.size() && (std::isalnum(static_cast<unsigned char>(line[nameEnd])) != 0 ||
                                         line[nameEnd] == '_')) {
            ++nameEnd;
        }
        if (nameEnd > entry && !isDigit(line[entry]) && nameEnd < line.size() && line[nameEnd] == '=') {
            const std::string_view name = line.substr(entry, nameEnd - entry);
            const std::string_view value = line.substr(nameEnd + 1);
            if (!value.empty() && value != SecretMasker::mask && SecretMasker::isSecretName(name)) {
                rewriter.replace(lineBegin + nameEnd + 1, lineEnd, SecretMasker::mask);
            }
        }
        lineBegin = lineEnd + 1;
    }
    rewriter.finish(text);
}

} // namespace faultcourier
