#include "Ferun/Core/Packet.h"

#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Serializable.h"

#include <istream>
#include <stdexcept>

namespace ferun::core {

Packet::Packet(std::istream& stream)
{
    stream.seekg(0, std::ios::end);
    const std::streamoff size = stream.tellg();
    if (size < 0) {
        throw std::length_error("Packet: the stream's size cannot be determined.");
    }
    if (static_cast<std::uint64_t>(size) > limits::maxPacketSize) {
        throw std::length_error("Packet: the stream is larger than a packet may be.");
    }
    stream.seekg(0, std::ios::beg);
    data.resizeForOverwrite(static_cast<std::size_t>(size));
    stream.read(data.data(), size);
    // A stream that ends early (a file truncated while we read it) keeps what was there.
    data.resize(static_cast<std::size_t>(stream.gcount()));
}

Packet::Packet(const Serializable& object) { object.serialize(*this); }

void Packet::encodeCount(std::uint64_t count, const char* tooManyText)
{
    if (count > limits::maxContainerCount) {
        FERUN_THROW(tooManyText);
    }
    encode(static_cast<std::uint32_t>(count));
}

void Packet::failRead(std::uint64_t size)
{
    if (!valid) {
        return;
    }
    FERUN_LOG_WARNING("Packet read error (this->data.size()=" + toString(data.size()) +
                      ", decodePosition=" + toString(decodePosition) + ", size=" + toString(size) + ").");
    valid = false;
}

void Packet::decode(std::string& value)
{
    if (!valid) {
        return;
    }
    if (decodePosition >= data.size()) {
        // Reading a string at the very end is how a reader finds a packet one field short;
        // it fails the packet but is not worth a warning.
        valid = false;
        return;
    }
    const char* start = data.data() + decodePosition;
    const char* end = data.data() + data.size();
    // A decoder reading names into one string again and again often meets the length it has.
    const std::size_t known = value.size();
    if (packetField::copyIfEndsAt(value.data(), start, end, known)) {
        decodePosition += known + 1;
        return;
    }
    const char* zero = packetField::findTerminator(start, end);
    if (!zero) {
        decodePosition = data.size();
        FERUN_LOG_WARNING("Packet read error.");
        valid = false;
        return;
    }
    value.assign(start, zero);
    decodePosition += static_cast<std::uint64_t>(zero - start) + 1;
}

void Packet::decode(std::vector<std::string>& values)
{
    values.clear();
    // Each string is at least its terminator, so a count above the bytes left is refused
    // before the vector is sized from it.
    values.resize(readCount(1));
    for (std::string& value : values) {
        decode(value);
    }
}

void Packet::decode(std::set<std::string>& values)
{
    values.clear();
    const std::uint32_t count = readCount(1);
    for (std::uint32_t index = 0; index < count; ++index) {
        std::string value;
        decode(value);
        values.insert(std::move(value));
    }
}

std::uint32_t Packet::readCount(std::uint64_t minimumElementSize)
{
    std::uint32_t count = 0;
    decode(count);
    if (!valid) {
        return 0;
    }
    // count <= 2^32 - 1 and the minimum is small, but divide rather than multiply so that no
    // minimum can overflow the product.
    if (minimumElementSize != 0 && count > getRemainingSize() / minimumElementSize) {
        invalidate("Packet read error (count=" + toString(count) + ", minimumElementSize=" +
                   toString(minimumElementSize) + ", remaining=" + toString(getRemainingSize()) + ").");
        return 0;
    }
    return count;
}

void Packet::invalidate(const std::string& reason)
{
    if (!valid) {
        return;
    }
    FERUN_LOG_WARNING(reason);
    valid = false;
}

} // namespace ferun::core
