#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/PacketReader.h"
#include "Ferun/Core/PacketWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace {

using ferun::core::Packet;

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// The same bytes read four ways in lockstep: by a PacketReader open for the whole input, by
// decodeRecord, by the packet's value-by-value decoders, and by the plain reference below.
// Every record must leave the same values, validity and read position in all four; the values
// are compared by writing them again, value by value, with encodeRecord and with a
// PacketWriter, which must give the same bytes (and compares floating-point values by their
// bits).
// The rules of reading value by value, written out plainly with memcpy and memchr, as a
// reference that shares no code with the packet's readers.
struct Oracle {
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t position = 0;
    bool valid = true;

    template <typename T>
    void read(T& value)
    {
        if (!valid) {
            return;
        }
        if constexpr (std::is_same_v<T, std::string>) {
            if (position >= size) {
                valid = false;
                return;
            }
            const void* zero = std::memchr(bytes + position, 0, size - position);
            if (zero == nullptr) {
                position = size;
                valid = false;
                return;
            }
            const std::size_t length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - (bytes + position));
            value.assign(reinterpret_cast<const char*>(bytes + position), length);
            position += length + 1;
        } else {
            const std::size_t width = std::is_same_v<T, bool> ? 1 : sizeof(T);
            if (width > size - position) {
                valid = false;
                return;
            }
            if constexpr (std::is_same_v<T, bool>) {
                value = bytes[position] != 0;
            } else {
                std::memcpy(&value, bytes + position, sizeof(T));
            }
            position += width;
        }
    }
};

// Writes a value as the reference of every encoder: a string as its bytes and its terminator,
// appended plainly, so that no string goes through the copies the encoders share.
template <typename T>
void encodePlainly(Packet& packet, const T& value)
{
    if constexpr (std::is_same_v<T, std::string>) {
        packet.encodeData(value.c_str(), value.size() + 1);
    } else {
        packet.encode(value);
    }
}

Packet packetOf(const std::uint8_t* bytes, std::size_t size)
{
    Packet packet;
    packet.encodeData(bytes, size);
    return packet;
}

struct Readers {
    Readers(const std::uint8_t* bytes, std::size_t size)
        : viaReader(packetOf(bytes, size)),
          viaRecords(packetOf(bytes, size)),
          viaValues(packetOf(bytes, size)),
          reader(viaReader),
          oracle{bytes, size}
    {
    }

    Packet viaReader;
    Packet viaRecords;
    Packet viaValues;
    ferun::core::PacketReader reader;
    Oracle oracle;
    // Which input of the run this is.
    std::uint64_t input = 0;
};

template <typename T>
T initial()
{
    if constexpr (std::is_same_v<T, std::string>) {
        return "kept";
    } else if constexpr (std::is_same_v<T, bool>) {
        return true;
    } else {
        return T(77);
    }
}

// The values each way read the last record of one shape into. Decoders read record after
// record into the same variables (a scratch name above all), and the readers first try the
// length such a string already has, so every record of a shape in one input starts from what
// the one before left.
template <typename... Values>
struct Scratch {
    std::uint64_t input = 0;
    std::tuple<Values...> fromReader;
    std::tuple<Values...> fromRecords;
    std::tuple<Values...> fromValues;
    std::tuple<Values...> fromOracle;
};

template <typename... Values>
void readRecord(Readers& readers)
{
    static Scratch<Values...> scratch;
    if (scratch.input != readers.input) {
        scratch.input = readers.input;
        scratch.fromReader = std::tuple<Values...>{initial<Values>()...};
        scratch.fromRecords = scratch.fromReader;
        scratch.fromValues = scratch.fromReader;
        scratch.fromOracle = scratch.fromReader;
    }
    std::tuple<Values...>& fromReader = scratch.fromReader;
    std::tuple<Values...>& fromRecords = scratch.fromRecords;
    std::tuple<Values...>& fromValues = scratch.fromValues;
    std::tuple<Values...>& fromOracle = scratch.fromOracle;

    const bool readerValid = std::apply([&](auto&... values) { return readers.reader.record(values...); }, fromReader);
    const bool recordsValid =
        std::apply([&](auto&... values) { return readers.viaRecords.decodeRecord(values...); }, fromRecords);
    std::apply([&](auto&... values) { (readers.viaValues.decode(values), ...); }, fromValues);
    std::apply([&](auto&... values) { (readers.oracle.read(values), ...); }, fromOracle);

    const bool valid = readers.oracle.valid;
    check(readers.viaValues.isValid() == valid);
    check(readerValid == valid && readers.reader.isValid() == valid && readers.viaReader.isValid() == valid);
    check(recordsValid == valid && readers.viaRecords.isValid() == valid);
    readers.reader.finish();
    const std::uint64_t position = readers.oracle.position;
    check(readers.viaValues.getDecodePosition() == position);
    check(readers.viaReader.getDecodePosition() == position);
    check(readers.viaRecords.getDecodePosition() == position);
    check(position <= readers.viaValues.getSize());

    Packet expected;
    std::apply([&](const auto&... values) { (encodePlainly(expected, values), ...); }, fromOracle);
    Packet byValue;
    std::apply([&](const auto&... values) { (byValue.encode(values), ...); }, fromValues);
    Packet records;
    std::apply([&](const auto&... values) { records.encodeRecord(values...); }, fromRecords);
    // Twice: a writer's first record grows the packet and is stored exactly, the second has
    // the room that was grown and takes the writer's fast path.
    Packet written;
    {
        ferun::core::PacketWriter writer(written);
        std::apply([&](const auto&... values) { writer.record(values...).record(values...); }, fromReader);
    }
    check(byValue.getData() == expected.getData());
    check(records.getData() == expected.getData());
    Packet twice = expected;
    std::apply([&](const auto&... values) { (encodePlainly(twice, values), ...); }, fromOracle);
    check(written.getData() == twice.getData());
}

} // namespace

// The first byte is the number of records to read, each following byte the shape of one; the
// rest is the packet.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        ferun::core::logger.setLogFile({});
        return true;
    }();
    (void)quiet;
    if (size == 0) {
        return 0;
    }
    const std::size_t scriptSize = data[0] % 32;
    if (size < 1 + scriptSize) {
        return 0;
    }
    const std::uint8_t* script = data + 1;
    Readers readers(data + 1 + scriptSize, size - 1 - scriptSize);
    static std::uint64_t inputs = 0;
    readers.input = ++inputs;

    for (std::size_t step = 0; step < scriptSize; ++step) {
        switch (script[step] % 10) {
        case 0:
            readRecord<std::uint8_t, std::uint16_t, std::uint32_t, std::uint64_t>(readers);
            break;
        case 1:
            readRecord<std::string>(readers);
            break;
        case 2:
            readRecord<bool, std::string, std::int16_t>(readers);
            break;
        case 3:
            readRecord<double, float, std::string, std::string, bool>(readers);
            break;
        case 4:
            readRecord<std::int8_t, std::string, std::uint64_t, std::string, std::uint32_t, std::int32_t>(readers);
            break;
        case 5:
            readRecord<bool>(readers);
            break;
        case 6:
            readRecord<std::string, bool, bool, std::string>(readers);
            break;
        case 7:
            readRecord<std::int64_t, double, std::int32_t, float, std::uint16_t, char>(readers);
            break;
        case 8:
            readRecord<std::uint32_t, std::string, std::uint32_t, std::string, std::uint32_t, std::string>(readers);
            break;
        default:
            readRecord<std::string, std::string, std::string, std::string, std::string, std::string, std::string,
                       std::string, std::string>(readers);
            break;
        }
    }
    return 0;
}
