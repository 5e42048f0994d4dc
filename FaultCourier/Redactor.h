#pragma once

#include "Ferun/Core/Limits.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace faultcourier {

// Removes personal data from an error report before it leaves the machine: the logged
// environment, the user's home paths, the player name (as a whole, before the line rules,
// so a name with a line break leaves nothing behind), quoted names, the host parts of IPv4
// and IPv6 addresses and every secret the engine masks in its own log.
//
// Each rule reads like a regular expression over the whole text, but is written as a scan
// marker by marker and line by line: a game log is several megabytes, and a recursive
// regular-expression engine exhausts the stack on a match that spans that much text.
// Every rule gives exactly the result of its expression (the tests hold both side by side).
class Redactor {
public:
    // documentsPath: the user's documents folder, whose parent is the profile folder.
    // userName: the player name from the configuration; empty when there is none.
    Redactor(const std::filesystem::path& documentsPath, std::string userName);

    // Where a streamed redaction goes. Text is only appended, except that the environment
    // block, once its end is seen, replaces everything written since it began.
    class Output {
    public:
        virtual ~Output() = default;
        virtual void append(std::string_view text) = 0;
        virtual std::uint64_t size() const = 0;
        virtual void truncate(std::uint64_t size) = 0;
    };

    // Redacts a text that arrives in pieces of any size, holding only a bounded window of
    // it: complete lines are redacted in chunks and written out, and the environment block
    // is followed as a state across pieces. Gives the result of redact() on the whole text,
    // except that a line longer than maxLineLength is cut into lines of that length.
    class Stream {
    public:
        Stream(const Redactor& redactor, Output& output,
               std::size_t maxLineLength = ferun::core::limits::maxRedactedLineLength,
               std::size_t chunkSize = 64 * 1024);
        void write(std::string_view data);
        // Redacts and writes what is left; the stream takes nothing afterwards.
        void finish();

    private:
        void takeLine(std::string_view line);
        void addRedactable(std::string_view text);
        void flush(bool everything);
        std::size_t chooseCut() const;

        const Redactor& redactor;
        Output& output;
        std::size_t maxLineLength;
        std::size_t chunkSize;
        std::string partialLine;
        std::string pending;
        bool blockStarted = false;
        std::uint64_t blockStart = 0;
        std::string blockPrefix;
    };

    // Replaces the text by its redacted form and returns it.
    std::string& redact(std::string& text) const;
    // Redacts the files, one after the other as one text, into the output file, reading and
    // writing as a stream. An input that is not a regular file (a FIFO would block for ever)
    // or cannot be opened adds nothing, with a warning. False when the output could not be
    // written.
    bool redactFiles(const std::vector<std::filesystem::path>& inputs, const std::filesystem::path& output) const;

    // The literal path texts that are removed, in the order they are applied.
    const std::vector<std::string>& getPaths() const { return paths; }

    // Each scan below writes its output into scratch and swaps it with the text, so the
    // passes of one redaction reuse two buffers instead of taking fresh memory each time.
    // Without scratch, a scan uses a buffer of its own.

    // "Logging environment variables[\S\s]*Logged environment variables\."
    static void replaceEnvironmentBlock(std::string& text);
    // Every occurrence of a literal text.
    static void replaceLiteral(std::string& text, std::string_view from, std::string_view to, std::string* scratch = nullptr);
    // "name is \".+\"" -> "name is <redacted>"
    static void replaceQuotedNames(std::string& text, std::string* scratch = nullptr);
    // "General/UserName: .+" -> "General/UserName: <redacted>"
    static void replacePlayerNameEntries(std::string& text, std::string* scratch = nullptr);
    // "layer (.) \".+\"" -> "layer $1 <redacted>"
    static void replaceLayerNames(std::string& text, std::string* scratch = nullptr);
    // "(\d{1,3}\.\d{1,3}\.\d{1,3})\.\d{1,3}([^\d])" -> "$1.XXX$2"
    static void replaceIPv4Hosts(std::string& text, std::string* scratch = nullptr);
    // Eight colon-separated groups of 1-4 lower-case hex digits: the last two become XXXX.
    static void replaceIPv6Hosts(std::string& text, std::string* scratch = nullptr);
    // Every occurrence of word that does not continue a longer word on either side.
    static void replaceWord(std::string& text, std::string_view word, std::string_view to, std::string* scratch = nullptr);
    // The value after "-AUTH_PASSWORD=", the password of every "scheme://user:password@"
    // address, and the value of every logged environment entry (NAME=value on a line of its
    // own, or after "Set environment variable: ") whose name looks secret, become the
    // engine's mask.
    static void maskSecrets(std::string& text, std::string* scratch = nullptr);

private:
    // Every rule after the environment block, in order, on text made of whole lines.
    void redactLines(std::string& text, std::string& scratch) const;

    std::vector<std::string> paths;
    std::string userName;
    // The path and name texts that span lines, and the longest of them: a chunk is never
    // cut inside one of their occurrences.
    std::vector<std::string_view> multiLineLiterals;
    std::size_t longestMultiLineLiteral = 0;
};

} // namespace faultcourier
