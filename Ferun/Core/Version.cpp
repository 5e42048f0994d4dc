#include "Ferun/Core/Version.h"

#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Tokenizer.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace ferun::core {

namespace {

Version& running()
{
    static Version version;
    return version;
}

std::unordered_set<std::string>& supported()
{
    static std::unordered_set<std::string> versions;
    return versions;
}

// Records older than this carry their number alone.
const Version& detailsVersion()
{
    static const Version version("1.5.3");
    return version;
}

// One piece of a version number: decimal digits only (no sign, no blanks), at most 2^31 - 1.
// An empty piece is 0.
bool parsePiece(const std::string& piece, int& number)
{
    std::int64_t value = 0;
    for (const char character : piece) {
        if (character < '0' || character > '9') {
            return false;
        }
        value = value * 10 + (character - '0');
        if (value > std::numeric_limits<int>::max()) {
            return false;
        }
    }
    number = static_cast<int>(value);
    return true;
}

} // namespace

Version::Version(std::string string, std::string name, std::string branch, std::string revision, std::string build)
    : branch(std::move(branch)), build(std::move(build)), name(std::move(name)), revision(std::move(revision))
{
    setString(std::move(string));
}

void Version::setString(std::string text)
{
    string = std::move(text);
    numbers.clear();
    valid = string.size() <= limits::maxVersionStringLength;
    if (!valid) {
        return;
    }
    // The tokenizer ignores one dot at either end and keeps empty pieces between two dots.
    Tokenizer tokenizer(string, ".");
    while (tokenizer.hasNext()) {
        int number = 0;
        if (!parsePiece(tokenizer.getNext(), number)) {
            numbers.clear();
            valid = false;
            return;
        }
        numbers.push_back(number);
    }
}

bool Version::operator<(const Version& other) const
{
    // A malformed number has no place among the others: it sorts first, and two of them are
    // equivalent, so sorting and gates stay well-defined.
    if (!valid || !other.valid) {
        return !valid && other.valid;
    }
    if (string.empty() && !other.string.empty()) {
        return true;
    }
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        const int otherNumber = index < other.numbers.size() ? other.numbers[index] : 0;
        if (numbers[index] != otherNumber) {
            return numbers[index] < otherNumber;
        }
    }
    return false;
}

bool Version::isCurrent() const { return string == running().string; }

bool Version::isSupported() const { return valid && (isCurrent() || supported().contains(string)); }

void Version::serialize(Packet& packet) const
{
    packet.encode(string);
    if (*this >= detailsVersion()) {
        packet.encode(branch);
        packet.encode(revision);
        packet.encode(build);
    }
}

bool Version::decodeString(Packet& packet)
{
    std::string text = string;
    packet.decode(text);
    if (!packet.isValid()) {
        return false;
    }
    setString(std::move(text));
    if (!valid) {
        // The text itself may be anything a peer chose; its length is enough to tell the cause.
        packet.invalidate("Invalid version string (" + toString(string.size()) + " bytes).");
        return false;
    }
    return true;
}

void Version::decodeDetails(Packet& packet)
{
    if (*this >= detailsVersion()) {
        packet.decode(branch);
        packet.decode(revision);
        packet.decode(build);
    }
}

void Version::deserialize(Packet& packet)
{
    if (decodeString(packet)) {
        decodeDetails(packet);
    }
}

void Version::deserializeIfSupported(Packet& packet)
{
    if (decodeString(packet) && isSupported()) {
        decodeDetails(packet);
    }
}

const Version& Version::getRunning() { return running(); }

void Version::setRunning(const Version& version) { running() = version; }

const std::unordered_set<std::string>& Version::getSupported() { return supported(); }

void Version::setSupported(std::unordered_set<std::string> versions) { supported() = std::move(versions); }

} // namespace ferun::core
