#include "Ferun/Network/TCP/WriteBuffer.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Network/MessageID.h"

#include <algorithm>
#include <cstring>

namespace ferun::network::tcp {

namespace {

// Memory up to this size is always kept; beyond it, a buffer gives its memory back (down to this
// size) when it is emptied after a burst that used less than a quarter of it.
constexpr std::size_t keptCapacity = 1 << 20;

// The first memory of a buffer: a frame's worth of small packets fits without growing.
constexpr std::size_t firstCapacity = 4096;

template <typename T>
void appendValue(core::PacketBuffer& bytes, T value)
{
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

} // namespace

void WriteBuffer::makeRoom(std::size_t count)
{
    const std::size_t needed = bytes.size() + count;
    if (needed <= bytes.capacity()) {
        return;
    }
    // The vector would move its bytes one by one (its allocator constructs each); one copy of the
    // whole block does the same.
    core::PacketBuffer grown;
    grown.reserve(std::max({needed, 2 * bytes.capacity(), firstCapacity}));
    grown.resizeForOverwrite(bytes.size());
    if (!bytes.empty()) {
        std::memcpy(grown.data(), bytes.data(), bytes.size());
    }
    bytes.swap(grown);
}

bool WriteBuffer::appendHeader(std::uint64_t packetSize, std::uint64_t extra)
{
    if (packetSize + extra > 0xFFFFFFFFu) {
        FERUN_LOG_WARNING("WriteBuffer data too long.");
        return false;
    }
    makeRoom(4 + extra);
    appendValue(bytes, static_cast<std::uint32_t>(packetSize + extra));
    size += 4;
    return true;
}

void WriteBuffer::appendRelayHeader(std::uint64_t packetSize, std::int32_t connectionIDOnRelay)
{
    FERUN_ASSERT(connectionIDOnRelay >= 0);
    if (!appendHeader(packetSize, 6)) {
        return;
    }
    appendValue(bytes, MessageID::relayData);
    appendValue(bytes, connectionIDOnRelay);
    size += 6;
}

void WriteBuffer::appendCopy(const char* data, std::size_t count)
{
    makeRoom(count);
    bytes.insert(bytes.end(), data, data + count);
    size += count;
}

void WriteBuffer::appendShared(const SharedBytes& data)
{
    shared.push_back({bytes.size(), data});
    size += data.size();
}

void WriteBuffer::append(const core::Packet& packet)
{
    const core::PacketBuffer& data = packet.getData();
    if (data.size() > 0xFFFFFFFFu) {
        FERUN_LOG_WARNING("WriteBuffer data too long.");
        return;
    }
    // Length and bytes in one step: small packets come by the thousand.
    const std::size_t at = bytes.size();
    makeRoom(4 + data.size());
    bytes.resizeForOverwrite(at + 4 + data.size());
    const std::uint32_t length = static_cast<std::uint32_t>(data.size());
    std::memcpy(bytes.data() + at, &length, 4);
    if (!data.empty()) {
        std::memcpy(bytes.data() + at + 4, data.data(), data.size());
    }
    size += 4 + data.size();
}

void WriteBuffer::append(const SharedBytes& data)
{
    if (!appendHeader(data.size(), 0)) {
        return;
    }
    // A small packet shared by many connections still leaves in its connection's one write.
    if (data.size() < shareThreshold) {
        appendCopy(data.data(), data.size());
    } else {
        appendShared(data);
    }
}

void WriteBuffer::appendRelayData(const core::Packet& packet, std::int32_t connectionIDOnRelay)
{
    const std::uint64_t before = size;
    appendRelayHeader(packet.getSize(), connectionIDOnRelay);
    if (size != before) {
        appendCopy(packet.getData().data(), packet.getData().size());
    }
}

void WriteBuffer::appendRelayData(const SharedBytes& data, std::int32_t connectionIDOnRelay)
{
    const std::uint64_t before = size;
    appendRelayHeader(data.size(), connectionIDOnRelay);
    if (size == before) {
        return;
    }
    if (data.size() < shareThreshold) {
        appendCopy(data.data(), data.size());
    } else {
        appendShared(data);
    }
}

void WriteBuffer::clear()
{
    // Bursts of the same large size keep their memory instead of growing it anew, byte copy by byte
    // copy, each time; a flood's memory goes once traffic is back to normal.
    const bool giveBack = bytes.capacity() > keptCapacity && 4 * bytes.size() < bytes.capacity();
    bytes.clear();
    if (giveBack) {
        core::PacketBuffer kept;
        kept.reserve(keptCapacity);
        bytes.swap(kept);
    }
    shared.clear();
    size = 0;
}

void WriteBuffer::getSegments(std::vector<Segment>& segments) const
{
    segments.clear();
    std::size_t position = 0;
    for (const SharedBlock& block : shared) {
        if (block.offset > position) {
            segments.push_back({bytes.data() + position, block.offset - position});
        }
        if (!block.data.empty()) {
            segments.push_back({block.data.data(), block.data.size()});
        }
        position = block.offset;
    }
    if (bytes.size() > position) {
        segments.push_back({bytes.data() + position, bytes.size() - position});
    }
}

std::vector<char> WriteBuffer::getBytes() const
{
    std::vector<Segment> segments;
    getSegments(segments);
    std::vector<char> result;
    result.reserve(size);
    for (const Segment& segment : segments) {
        result.insert(result.end(), segment.data, segment.data + segment.size);
    }
    return result;
}

} // namespace ferun::network::tcp
