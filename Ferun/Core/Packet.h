#pragma once

#include "Ferun/Core/Entity.h"
#include "Ferun/Core/EntityManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/PacketBuffer.h"
#include "Ferun/Core/PacketFields.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ferun::core {

class Serializable;

// The one binary encoding of the system: network messages, saves, entities and binary assets
// are written with encode and read back with decode. Values are little-endian with no padding,
// no type tags and no length prefix for the packet as a whole; a string is its bytes and a zero
// byte; a container is a 32-bit count and its elements.
//
// Packets come from peers and from files the user can edit, so a read never throws: the first
// read past the end logs one warning and marks the packet invalid, and every later read is a
// no-op that leaves its destination as it was. A decoder checks isValid() after reading a
// record and rejects the whole record when it is false.
class Packet {
    // Values are copied as they lie in memory; every platform we build for is little-endian.
    static_assert(std::endian::native == std::endian::little, "packets are little-endian");

public:
    Packet() = default;
    // Reads the whole stream from its beginning (a save file). A stream whose size cannot be
    // learned, or that is larger than a packet may be, throws std::length_error.
    explicit Packet(std::istream& stream);
    // An empty packet into which the object serializes itself at once.
    explicit Packet(const Serializable& object);

    // -- Encoding: each appends; the read position and the valid flag are untouched. --

    template <typename T>
        requires std::is_arithmetic_v<T>
    void encode(T value)
    {
        if constexpr (std::is_same_v<T, bool>) {
            const char byte = value ? 1 : 0;
            encodeData(&byte, 1);
        } else {
            encodeData(&value, sizeof(T));
        }
    }

    void encode(const std::string& value) { encodeText(value.c_str(), value.size() + 1); }
    // Without this a string literal would take the bool overload.
    void encode(const char* value) { encodeText(value, std::strlen(value) + 1); }

    template <typename T>
    void encode(const std::vector<T>& values)
    {
        encodeCount(values.size(), "Vector contains too many elements.");
        for (const T& value : values) {
            encode(value);
        }
    }

    template <typename T, typename Compare, typename Allocator>
    void encode(const std::set<T, Compare, Allocator>& values)
    {
        encodeCount(values.size(), "Set contains too many elements.");
        for (const T& value : values) {
            encode(value);
        }
    }

    // Hash containers are written in ascending order of their elements (keys for a map), not in
    // the order the table happens to hold them: the same content gives the same bytes on every
    // run and standard library, so a save or a checksum never depends on hashing.
    template <typename T, typename Hash, typename Equal, typename Allocator>
    void encode(const std::unordered_set<T, Hash, Equal, Allocator>& values)
    {
        encodeCount(values.size(), "Set contains too many elements.");
        for (const T* value : sortedByValue(values, [](const T& element) -> const T& { return element; })) {
            encode(*value);
        }
    }

    template <typename K, typename V, typename Hash, typename Equal, typename Allocator>
    void encode(const std::unordered_map<K, V, Hash, Equal, Allocator>& values)
    {
        encodeCount(values.size(), "Map contains too many elements.");
        using Entry = typename std::unordered_map<K, V, Hash, Equal, Allocator>::value_type;
        for (const Entry* entry : sortedByValue(values, [](const Entry& element) -> const K& { return element.first; })) {
            encode(entry->first);
            encode(entry->second);
        }
    }

    // The entity's 32-bit id, or all bits set for no entity.
    void encodeEntityID(const Entity* entity) { encode(entity ? entity->getID() : Entity::noID); }

    // Appends raw bytes. Inline, so that the copy of a fixed-width value becomes a plain store.
    // The buffer grows through its resize, made once and optimised, and the bytes come in one
    // copy: an insert of a range is made in every source that appends, and unoptimised it
    // constructs the bytes one call at a time.
    void encodeData(const void* source, std::uint64_t size)
    {
        if (size == 0) {
            return;
        }
        const std::size_t start = data.size();
        data.resizeForOverwrite(start + size);
        std::memcpy(data.data() + start, source, size);
    }

    // Appends a record of fixed-width values and strings (std::string or a literal) with one
    // capacity check and one change of the size; the bytes are exactly those of encoding the
    // values one by one. A writer of many records in a row uses PacketWriter, which also keeps
    // the size out of the loop.
    template <typename... Values>
    void encodeRecord(const Values&... values)
    {
        static_assert(sizeof...(Values) > 0, "a record holds at least one value");
        const std::size_t start = data.size();
        data.resizeForOverwrite(start + (packetField::sizeOf(values) + ...));
        char* cursor = data.data() + start;
        (packetField::write(cursor, values), ...);
    }

    // -- Decoding: each reads at the read position. --

    // Copies size bytes into data and advances. Too few bytes left: one warning, the packet
    // turns invalid and data is untouched. A null destination is a programming error and throws.
    void decodeData(void* data, std::uint64_t size)
    {
        FERUN_ASSERT(data);
        if (valid && size <= getRemainingSize()) {
            if (size != 0) {
                std::memcpy(data, this->data.data() + decodePosition, size);
            }
            decodePosition += size;
            return;
        }
        failRead(size);
    }

    // Reads the smaller of size and the value's width into the start of the value, so a caller
    // can read a narrower field into a zeroed wider integer.
    template <typename T>
        requires std::is_arithmetic_v<T>
    void decode(T& value, std::uint64_t size = sizeof(T))
    {
        if constexpr (std::is_same_v<T, bool>) {
            // Any byte other than 0 or 1 would make a bool with an invalid representation.
            char byte = value ? 1 : 0;
            decodeData(&byte, size < 1 ? size : 1);
            value = byte != 0;
        } else {
            decodeData(&value, size < sizeof(T) ? size : sizeof(T));
        }
    }

    // Reads a record written by encodeRecord (or value by value) into fixed-width values and
    // strings, checking the bytes left once for each run of fixed-width values rather than once
    // a value. The outcome is exactly that of decoding the values one by one: the same values,
    // the same read position, the same warning and validity; a short record therefore still
    // makes the packet invalid, and the caller rejects the record. Returns isValid(). A reader
    // of many records in a row uses PacketReader, which keeps the read position local.
    template <typename... Values>
    bool decodeRecord(Values&... values)
    {
        static_assert(sizeof...(Values) > 0, "a record holds at least one value");
        if (!valid) {
            return false;
        }
        const char* cursor = data.data() + decodePosition;
        if (packetField::read(cursor, data.data() + data.size(), values...)) {
            decodePosition = static_cast<std::uint64_t>(cursor - data.data());
            return true;
        }
        // The record runs past the end: read it again value by value from its start, which
        // stops at the same value with the warning and the read position of that value.
        (decode(values), ...);
        return valid;
    }

    // Reads up to the next zero byte.
    void decode(std::string& value);
    void decode(std::vector<std::string>& values);
    void decode(std::set<std::string>& values);

    // Reads a container's 32-bit count and checks it against the bytes left: every element takes
    // at least minimumElementSize bytes, so a larger count cannot be honest and is refused like a
    // read past the end (warning, packet invalid, result 0). Returns 0 on an invalid packet.
    // Every reader of a container calls this before sizing anything from a count.
    std::uint32_t readCount(std::uint64_t minimumElementSize = limits::minEncodedElementSize);

    // Reads a 32-bit id and resolves it in the manager: null for all bits set, for an id beyond
    // the manager's positions, for a free position and after a failed read (a short packet must
    // not resolve to whichever entity holds id 0).
    template <typename T>
    void decodeEntity(T*& entity, const EntityManager<T>& manager)
    {
        std::uint32_t id = 0;
        decode(id);
        entity = valid ? manager.find(id) : nullptr;
    }

    // Reads a definition's name and looks it up in a data manager with its silent lookup
    // (find: exact name, null when missing, never the fallback). Null after a failed read.
    template <typename T, typename Manager>
    void decodeDataReference(T*& object, Manager& manager)
    {
        std::string name;
        decode(name);
        object = valid ? manager.find(name) : nullptr;
    }

    // -- State --

    bool isValid() const { return valid; }
    // For decoders that find content they cannot accept (a bad value rather than a short
    // packet): logs the warning once, like a failed read, and makes the packet invalid.
    void invalidate(const std::string& reason);

    const PacketBuffer& getData() const { return data; }
    PacketBuffer& getData() { return data; }
    std::uint64_t getSize() const { return data.size(); }
    std::uint64_t getDecodePosition() const { return decodePosition; }
    std::uint64_t getRemainingSize() const { return data.size() - decodePosition; }

private:
    friend class PacketReader;
    friend class PacketWriter;

    // Pointers to a hash container's elements in ascending order of key(element).
    template <typename Container, typename Key>
    static auto sortedByValue(const Container& values, Key key)
    {
        using Element = typename Container::value_type;
        // A NaN key would break the order the sort relies on.
        static_assert(!std::is_floating_point_v<std::decay_t<decltype(key(std::declval<const Element&>()))>>,
                      "hash containers in packets are keyed by integers or strings");
        std::vector<const Element*> sorted;
        sorted.reserve(values.size());
        for (const Element& value : values) {
            sorted.push_back(&value);
        }
        std::sort(sorted.begin(), sorted.end(),
                  [&key](const Element* left, const Element* right) { return key(*left) < key(*right); });
        return sorted;
    }

    // Appends a text and its terminator, size bytes in all, with the fixed-width moves of
    // records rather than a call to memcpy: most texts are names of 64 bytes or less.
    void encodeText(const char* text, std::size_t size)
    {
        const std::size_t start = data.size();
        data.resizeForOverwrite(start + size);
        packetField::copy(data.data() + start, text, size);
    }

    // The slow path of decodeData: a spent packet, or too few bytes left.
    void failRead(std::uint64_t size);
    void encodeCount(std::uint64_t count, const char* tooManyText);

    PacketBuffer data;
    std::uint64_t decodePosition = 0;
    bool valid = true;
};

} // namespace ferun::core
