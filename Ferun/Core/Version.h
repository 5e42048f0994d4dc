#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace ferun::core {

class Packet;

// One build of the game: its dotted version number and four descriptive texts. Saves and
// network messages carry a version record; readers compare the version of what they read with
// fixed numbers to learn which fields it holds, so versions compare number by number ("1.9.3"
// is less than "1.10.0"), never as texts.
//
// A version text that is not dotted decimal numbers (each at most 2^31 - 1, the whole at most
// limits::maxVersionStringLength bytes) makes the record invalid: it then orders below every
// valid record and is never supported, so a comparison never throws on what a peer sent.
class Version {
public:
    Version() = default;
    // The order of the arguments is the order in which a build describes itself.
    explicit Version(std::string string, std::string name = {}, std::string branch = {}, std::string revision = {},
                     std::string build = {});

    const std::string& getString() const { return string; }
    const std::string& getName() const { return name; }
    const std::string& getBranch() const { return branch; }
    const std::string& getRevision() const { return revision; }
    const std::string& getBuild() const { return build; }
    bool isValid() const { return valid; }

    // The same text byte for byte: "1.5" and "1.5.0" are different versions.
    bool operator==(const Version& other) const { return string == other.string; }
    // Number by number, driven by this version's numbers; a missing number of the other counts
    // as 0, so neither of "1.2" and "1.2.1" is less than the other. The empty version is less
    // than every other valid one.
    bool operator<(const Version& other) const;
    bool operator<=(const Version& other) const { return !(other < *this); }
    bool operator>=(const Version& other) const { return !(*this < other); }

    // The running build's version.
    bool isCurrent() const;
    // The running build's version or one of the earlier versions whose data it still reads.
    bool isSupported() const;

    // The number, then from "1.5.3" on the branch, revision and build; the name never travels.
    void serialize(Packet& packet) const;
    // Reads the record from a network message. A malformed number makes the record and the
    // packet invalid and nothing more is read.
    void deserialize(Packet& packet);
    // Reads the record from a save's header, but stops after the number when that version is
    // not supported; the caller then tests isSupported and refuses the save.
    void deserializeIfSupported(Packet& packet);

    // Set once on the main thread during start-up, before any version is compared; read-only
    // from every thread afterwards.
    static const Version& getRunning();
    static void setRunning(const Version& version);
    static const std::unordered_set<std::string>& getSupported();
    static void setSupported(std::unordered_set<std::string> versions);

private:
    void setString(std::string text);
    // Reads the number; false when the record cannot be read further.
    bool decodeString(Packet& packet);
    void decodeDetails(Packet& packet);

    std::string branch;
    std::string build;
    std::string name;
    std::string revision;
    std::string string;
    // The numbers of string, parsed once; an empty piece ("1..2") counts as 0.
    std::vector<int> numbers;
    bool valid = true;
};

} // namespace ferun::core
