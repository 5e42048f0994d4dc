#pragma once

#include "Ferun/Core/Packet.h"
#include "Ferun/Core/PacketFields.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace ferun::core {

// Appends many records to a packet in a row, as a world layer or an entity list is written:
// the write position stays in this object (a register in a loop), each record checks the room
// left once, and the packet's size is set once, when the writer finishes. The bytes are exactly
// those of encoding the values one by one.
//
// The packet's buffer grows ahead of the records to its whole capacity, without a fill, so
// until finish() (or the destructor) the packet holds unwritten bytes at its end: nothing else
// may touch the packet while a writer is open on it.
class PacketWriter {
public:
    explicit PacketWriter(Packet& packet)
        : data(packet.data), cursor(data.data() + data.size())
    {
    }
    PacketWriter(const PacketWriter&) = delete;
    PacketWriter& operator=(const PacketWriter&) = delete;
    ~PacketWriter() { finish(); }

    // Appends fixed-width values and strings (std::string or a literal) in the packet's encodings.
    template <typename... Values>
    PacketWriter& record(const Values&... values)
    {
        static_assert(sizeof...(Values) > 0, "a record holds at least one value");
        write<Values...>(values...);
        return *this;
    }

    // Sets the packet's size to what was written; the writer may go on afterwards.
    void finish()
    {
        data.resize(static_cast<std::size_t>(cursor - data.data()));
        // The room ends at the cursor again: the next record grows it.
        limit = 0;
    }

private:
    // A text as its bytes and its length, read from the string once, before any byte of the
    // record is stored (a store through a char pointer could change the string). The bytes
    // stored are the text's and its terminator.
    struct Text {
        const char* bytes;
        std::size_t length;
        Text(const std::string& text) : bytes(text.c_str()), length(text.size()) {}
        Text(const char* text) : bytes(text), length(std::strlen(text)) {}
    };

    // A std::string's text. The standard library we build with keeps a string's characters in
    // at least 16 bytes (the string's own buffer, or an allocation of its capacity and the
    // terminator, used only when the text does not fit that buffer), so a short text moves as
    // one 16-byte block: a record of a few stores fewer. The bytes after its terminator are read
    // but land after the record, in the room the writer owns, where the next record or finish()
    // covers them. Elsewhere texts are copied exactly.
    struct StringText : Text {
        using Text::Text;
    };
#if defined(__GLIBCXX__)
    static constexpr std::size_t blockSize = 16;
#else
    static constexpr std::size_t blockSize = 0;
#endif

    // Fixed-width values are taken by value, so that a loop of records keeps them in registers
    // instead of memory that every byte stored could alias.
    template <typename T>
    using Held = std::conditional_t<std::is_arithmetic_v<T>, T,
                                    std::conditional_t<std::is_same_v<T, std::string>, StringText, Text>>;

    // The bytes a short string's block may store past its text, and so past its record.
    static constexpr std::size_t blockOverhang = blockSize != 0 ? blockSize - 1 : 0;

    // Whether a record may store blockOverhang bytes past its end.
    template <typename... Values>
    static constexpr bool overhangs = blockSize != 0 && (std::is_same_v<Held<Values>, StringText> || ...);

    template <typename T>
    static std::size_t sizeOf(const T& value)
    {
        if constexpr (std::is_base_of_v<Text, T>) {
            return value.length + 1;
        } else {
            return packetField::sizeOf(value);
        }
    }

    // Stores exactly the value's bytes.
    template <typename T>
    static void put(char*& position, const T& value)
    {
        if constexpr (std::is_base_of_v<Text, T>) {
            packetField::copy(position, value.bytes, value.length + 1);
            position += value.length + 1;
        } else {
            packetField::write(position, value);
        }
    }

    // The same, where the record has blockOverhang bytes of room after its end.
    template <typename T>
    static void putWithRoom(char*& position, const T& value)
    {
        if constexpr (std::is_same_v<T, StringText> && blockSize != 0) {
            if (value.length < blockSize) [[likely]] {
                std::memcpy(position, value.bytes, blockSize);
            } else {
                packetField::copyLong(position, value.bytes, value.length + 1);
            }
            position += value.length + 1;
        } else {
            put(position, value);
        }
    }

    template <typename... Values>
    void write(Held<Values>... values)
    {
        const std::size_t size = (sizeOf(values) + ...);
        // A local copy: stores through char pointers could alias the member, which would then
        // be reloaded after every value.
        char* position = cursor;
        // As addresses, so that the record's end is one addition to the cursor and the check of
        // its room one compare with the limit. A record that stores nothing past its end may end
        // blockOverhang bytes after the limit; written as below, a limit of 0 still sends every
        // record the exact way, even from a null cursor, where the subtraction wraps.
        const std::uintptr_t recordEnd = reinterpret_cast<std::uintptr_t>(position) + size;
        if (overhangs<Values...> ? recordEnd > limit : recordEnd - (blockOverhang + 1) >= limit) [[unlikely]] {
            // Out of line, so that no value of the record has to outlive a call; the values go
            // by reference to a copy made on this path only, since a call with more arguments
            // than registers needs a frame pointer, one register fewer for the loop.
            const auto [written, room] =
                writeExactly<Values...>(data, position, std::tuple<Held<Values>...>(values...));
            cursor = written;
            limit = room;
            return;
        }
        (putWithRoom(position, values), ...);
        cursor = reinterpret_cast<char*>(recordEnd);
    }

    // Stores the record's bytes and nothing after them, growing the buffer when the record does
    // not fit; the new cursor and limit. Static, like grow, so that the writer's address reaches
    // nothing out of line and a loop of records keeps the cursor in a register rather than
    // storing it after every record.
    template <typename... Values>
    [[gnu::noinline]] static std::pair<char*, std::uintptr_t> writeExactly(PacketBuffer& data, char* position,
                                                                           const std::tuple<Held<Values>...>& values)
    {
        // Added up again here, so that the loop's path need not keep the size for this one.
        const std::size_t size = std::apply([](const Held<Values>&... value) { return (sizeOf(value) + ...); }, values);
        // The room always ends where the buffer does: it grows to its whole capacity.
        char* end = data.data() + data.size();
        if (static_cast<std::size_t>(end - position) < size) {
            std::tie(position, end) = grow(data, position, size);
        }
        std::apply([&position](const Held<Values>&... value) { (put(position, value), ...); }, values);
        return {position, limitOf(end)};
    }

    // Makes room for at least size more bytes after the cursor; the new cursor and end.
    static std::pair<char*, char*> grow(PacketBuffer& data, char* cursor, std::size_t size);

    // Where a record that may store blockOverhang bytes past it must end at the latest, for a
    // room that ends at end; 0 when the room ends closer to address 0 than that (an empty
    // packet's null).
    static std::uintptr_t limitOf(const char* end)
    {
        const auto address = reinterpret_cast<std::uintptr_t>(end);
        return address > blockOverhang ? address - blockOverhang : 0;
    }

    PacketBuffer& data;
    char* cursor;
    // The room's end less blockOverhang, kept so, rather than the end itself, so that the
    // common record, one with a string, checks its room with one compare; 0 while the room
    // ends at the cursor (before the first record, and after finish()), so that the next record
    // takes the exact path, which grows the room.
    std::uintptr_t limit = 0;
};

} // namespace ferun::core
