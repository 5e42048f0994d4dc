#pragma once

#include "Ferun/Core/PacketBuffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ferun::core {
class Packet;
}

namespace ferun::network::tcp {

// The bytes of one large outgoing packet, shared by every connection that sends it: the
// packet's own buffer (or any vector of bytes), kept alive for as long as a buffer refers to it.
class SharedBytes {
public:
    SharedBytes() = default;
    template <typename Bytes>
    SharedBytes(std::shared_ptr<const Bytes> bytes)
        : start(bytes ? bytes->data() : nullptr), count(bytes ? bytes->size() : 0), owner(std::move(bytes))
    {
    }

    const char* data() const { return start; }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    explicit operator bool() const { return owner != nullptr; }

private:
    const char* start = nullptr;
    std::size_t count = 0;
    std::shared_ptr<const void> owner;
};

// The frames waiting to be written to one connection. Each frame is a 32-bit little-endian
// length followed by that many bytes of packet (its id, then its body).
//
// Small packets are copied into one growing byte vector, so a frame's worth of traffic leaves
// in one write. A large packet is referenced instead of copied: a world sent to eight players
// is held once in memory, not eight times. The write then gathers the pieces in order.
class WriteBuffer {
public:
    // Packets of this size or more are worth sharing rather than copying.
    static constexpr std::size_t shareThreshold = 64 * 1024;

    struct Segment {
        const char* data;
        std::size_t size;
    };

    // Appends the packet's size and a copy of its bytes. A packet of 2^32 bytes or more cannot be
    // framed: it is dropped with the warning "WriteBuffer data too long.".
    void append(const core::Packet& packet);
    // A shared packet below shareThreshold is copied as an own one is.
    void append(const SharedBytes& bytes);
    // The relay frame: the size of what follows, the relay-data id 18, the peer's relay id and the
    // packet. A negative relay id cannot be framed and throws the engine's assertion.
    void appendRelayData(const core::Packet& packet, std::int32_t connectionIDOnRelay);
    void appendRelayData(const SharedBytes& bytes, std::int32_t connectionIDOnRelay);

    bool isEmpty() const { return size == 0; }
    std::uint64_t getSize() const { return size; }
    // Forgets the frames. Memory beyond 1 MiB is given back when less than a quarter of it was
    // used: a burst as large as the last one finds its memory there, and 1 MiB always stays.
    void clear();
    // Bytes the buffer's own memory has room for.
    std::size_t getCapacity() const { return bytes.capacity(); }

    // The pieces to write, in order; valid until the buffer changes.
    void getSegments(std::vector<Segment>& segments) const;
    // Everything as one byte vector (for inspection).
    std::vector<char> getBytes() const;

private:
    bool appendHeader(std::uint64_t packetSize, std::uint64_t extra);
    void appendRelayHeader(std::uint64_t packetSize, std::int32_t connectionIDOnRelay);
    void appendCopy(const char* data, std::size_t count);
    // Room for count more bytes: the memory at least doubles when it grows.
    void makeRoom(std::size_t count);
    void appendShared(const SharedBytes& bytes);

    struct SharedBlock {
        // Where in bytes the block stands.
        std::size_t offset;
        SharedBytes data;
    };

    // Grown for bytes about to be written, with no fill first.
    core::PacketBuffer bytes;
    std::vector<SharedBlock> shared;
    std::uint64_t size = 0;
};

} // namespace ferun::network::tcp
