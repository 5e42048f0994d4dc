#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The byte-level pieces of packet records, shared by Packet::encodeRecord/decodeRecord,
// PacketWriter and PacketReader. A record is a run of fixed-width values and strings in the
// packet's own encodings; these functions move one field between a record and memory through a
// cursor the caller keeps in a register, and leave every bounds decision to the caller.
namespace ferun::core::packetField {

template <typename T>
inline constexpr bool isText = std::is_same_v<T, std::string>;

// A string literal or a character pointer, written like a string.
template <typename T>
inline constexpr bool isLiteral = std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>;

template <typename T>
inline constexpr std::size_t fixedSize = std::is_same_v<T, bool> ? 1 : sizeof(T);

// The encoded size of one value.
template <typename T>
std::size_t sizeOf(const T& value)
{
    if constexpr (isText<T>) {
        return value.size() + 1;
    } else if constexpr (isLiteral<T>) {
        return std::strlen(value) + 1;
    } else {
        static_assert(std::is_arithmetic_v<T>, "records hold fixed-width values and strings");
        return fixedSize<T>;
    }
}

// Copies size bytes, more than 16, exactly: the names of most units and buildings (up to 64
// bytes) as 16-byte blocks that overlap within them, two for up to 32 bytes and four for up to
// 64, longer texts with memcpy. Reads and writes only [source, source + size) and
// [target, target + size).
inline void copyLong(char* target, const char* source, std::size_t size)
{
    if (size <= 64) [[likely]] {
        std::memcpy(target, source, 16);
        if (size > 32) {
            std::memcpy(target + 16, source + 16, 16);
            std::memcpy(target + size - 32, source + size - 32, 16);
        }
        std::memcpy(target + size - 16, source + size - 16, 16);
    } else {
        std::memcpy(target, source, size);
    }
}

// Copies size bytes with fixed-width moves for the texts records are full of (names of
// definitions, units and buildings), where a call to memcpy costs more than the copy. Reads and
// writes only [source, source + size) and [target, target + size).
inline void copy(char* target, const char* source, std::size_t size)
{
    if (size >= 8) {
        if (size <= 16) {
            // Two overlapping words cover 8 to 16 bytes.
            std::memcpy(target, source, 8);
            std::memcpy(target + size - 8, source + size - 8, 8);
        } else {
            copyLong(target, source, size);
        }
    } else if (size >= 4) {
        std::memcpy(target, source, 4);
        std::memcpy(target + size - 4, source + size - 4, 4);
    } else {
        for (std::size_t index = 0; index < size; ++index) {
            target[index] = source[index];
        }
    }
}

template <typename T>
void write(char*& cursor, const T& value)
{
    if constexpr (isText<T>) {
        // With its terminator, which c_str() guarantees.
        copy(cursor, value.c_str(), value.size() + 1);
        cursor += value.size() + 1;
    } else if constexpr (isLiteral<T>) {
        const std::size_t size = std::strlen(value) + 1;
        copy(cursor, value, size);
        cursor += size;
    } else if constexpr (std::is_same_v<T, bool>) {
        *cursor++ = value ? 1 : 0;
    } else {
        std::memcpy(cursor, &value, sizeof(T));
        cursor += sizeof(T);
    }
}

// The first zero byte in [cursor, end), or null. Names are short, so a word at a time first
// (little-endian: the lowest flagged byte is the first zero), then memchr for long texts.
inline const char* findTerminator(const char* cursor, const char* end)
{
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    const char* const wordsEnd = end - cursor > 32 ? cursor + 32 : end;
    while (wordsEnd - cursor >= 8) {
        std::uint64_t word;
        std::memcpy(&word, cursor, 8);
        // Exact for the lowest zero byte: bytes above it may be flagged by the borrow.
        const std::uint64_t zeros = (word - ones) & ~word & highs;
        if (zeros != 0) {
            return cursor + (std::countr_zero(zeros) >> 3);
        }
        cursor += 8;
    }
    if (end - cursor > 8) {
        return static_cast<const char*>(std::memchr(cursor, 0, static_cast<std::size_t>(end - cursor)));
    }
    for (; cursor != end; ++cursor) {
        if (*cursor == 0) {
            return cursor;
        }
    }
    return nullptr;
}

// Whether a word holds a zero byte (exact, unlike which byte the test flags).
inline bool hasZeroByte(std::uint64_t word)
{
    return ((word - 0x0101010101010101u) & ~word & 0x8080808080808080u) != 0;
}

// Copies the text at cursor into target (room for length bytes) when its terminator is
// cursor[length], that is when the first zero byte in [cursor, end) lies there; false, with
// target untouched, otherwise. For the short texts records are full of: a reader tries the
// length its string already has, since a loop reading one kind of record meets names of the same
// length again and again, and a guess that the check confirms lets the next record's position
// follow from the guess rather than wait for a scan of this one's bytes. Reads nothing at or
// after end.
inline bool copyIfEndsAt(char* target, const char* cursor, const char* end, std::size_t length)
{
#if defined(__SSE2__)
    if (end - cursor >= 16 && length < 16) [[likely]] {
        // One compare of 16 bytes finds every zero among them; the text ends at length when the
        // lowest one is there (the bit above them stands for none).
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cursor));
        const unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
        if (std::countr_zero(zeros | 0x10000u) != static_cast<int>(length)) [[unlikely]] {
            return false;
        }
        copy(target, cursor, length);
        return true;
    }
#endif
    if (length >= static_cast<std::size_t>(end - cursor) || length > 16 || cursor[length] != 0) {
        return false;
    }
    if (length >= 8) {
        std::uint64_t head;
        std::uint64_t tail;
        std::memcpy(&head, cursor, 8);
        std::memcpy(&tail, cursor + length - 8, 8);
        if (hasZeroByte(head) || hasZeroByte(tail)) [[unlikely]] {
            return false;
        }
        std::memcpy(target, &head, 8);
        std::memcpy(target + length - 8, &tail, 8);
        return true;
    }
    if (length >= 4) {
        std::uint32_t head;
        std::uint32_t tail;
        std::memcpy(&head, cursor, 4);
        std::memcpy(&tail, cursor + length - 4, 4);
        // Widened with non-zero high bytes, so that only the text's own bytes can be zero.
        if (hasZeroByte(head | 0xFFFFFFFF00000000u) || hasZeroByte(tail | 0xFFFFFFFF00000000u)) {
            return false;
        }
        std::memcpy(target, &head, 4);
        std::memcpy(target + length - 4, &tail, 4);
        return true;
    }
    for (std::size_t index = 0; index < length; ++index) {
        if (cursor[index] == 0) {
            return false;
        }
    }
    copy(target, cursor, length);
    return true;
}

// Reads the text at cursor into value; the position after its terminator, or null when there
// is none before end. Out of line, so that a loop of records keeps its values in registers
// rather than saving them around the calls this path makes.
[[gnu::noinline]] inline const char* readText(std::string& value, const char* cursor, const char* end)
{
    const char* zero = findTerminator(cursor, end);
    if (zero == nullptr) {
        return nullptr;
    }
    const std::size_t length = static_cast<std::size_t>(zero - cursor);
    value.resize(length);
    copy(value.data(), cursor, length);
    return zero + 1;
}

// The bytes of the fixed-width values before the first string: what one bounds check covers.
template <typename... Values>
constexpr std::size_t fixedPrefixSize()
{
    std::size_t size = 0;
    bool text = false;
    ((text = text || isText<Values>, size += text ? 0 : fixedSize<Values>), ...);
    return size;
}

template <typename T, typename... Rest>
bool readUnchecked(const char*& cursor, const char* end, T& value, Rest&... rest);

// Reads the values from [cursor, end): one check for each run of fixed-width values, and a
// string up to its terminator. False, with the cursor meaningless and some values written,
// when the record does not fit; the caller then reads it again value by value.
template <typename... Values>
bool read(const char*& cursor, const char* end, Values&... values)
{
    if constexpr (sizeof...(Values) == 0) {
        return true;
    } else {
        if (static_cast<std::size_t>(end - cursor) < fixedPrefixSize<Values...>()) {
            return false;
        }
        return readUnchecked(cursor, end, values...);
    }
}

template <typename T, typename... Rest>
bool readUnchecked(const char*& cursor, const char* end, T& value, Rest&... rest)
{
    if constexpr (isText<T>) {
        // A text read into the same string again and again (a decoder's scratch name) keeps
        // its length more often than not, and then only its bytes change.
        const std::size_t known = value.size();
        if (copyIfEndsAt(value.data(), cursor, end, known)) [[likely]] {
            cursor += known + 1;
        } else {
            cursor = readText(value, cursor, end);
            if (cursor == nullptr) {
                return false;
            }
        }
        return read(cursor, end, rest...);
    } else {
        static_assert(std::is_arithmetic_v<T>, "records hold fixed-width values and strings");
        // Loaded and stored once the rest of the record is read, from where it lies. Loaded
        // earlier, every value would have to outlive the out-of-line paths of the strings after
        // it (a spill to the stack and back in a loop over records), and a string's bytes,
        // stored through a char pointer, could alias a value stored before them.
        const char* const field = cursor;
        cursor += fixedSize<T>;
        if constexpr (sizeof...(Rest) != 0) {
            if (!readUnchecked(cursor, end, rest...)) {
                return false;
            }
        }
        if constexpr (std::is_same_v<T, bool>) {
            // Any byte other than 0 is true, as when read on its own.
            value = *field != 0;
        } else {
            std::memcpy(&value, field, sizeof(T));
        }
        return true;
    }
}

} // namespace ferun::core::packetField
