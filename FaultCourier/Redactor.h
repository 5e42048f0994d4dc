#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace faultcourier {

// Removes personal data from an error report before it leaves the machine: the logged
// environment, the user's home paths, quoted names, the player name, the host parts of
// IPv4 and IPv6 addresses and every secret the engine masks in its own log.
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

    // Replaces the text by its redacted form and returns it.
    std::string& redact(std::string& text) const;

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
    // The value after "-AUTH_PASSWORD=", and the value of every logged environment entry
    // (NAME=value on a line of its own, or after "Set environment variable: ") whose name
    // looks secret, become the engine's mask.
    static void maskSecrets(std::string& text, std::string* scratch = nullptr);

private:
    std::vector<std::string> paths;
    std::string userName;
};

} // namespace faultcourier
