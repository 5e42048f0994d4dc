#include "Ferun/Core/Packet.h"
#include "Ferun/Core/PacketReader.h"
#include "Ferun/Core/PacketWriter.h"

#include "Ferun/Core/DataManager.h"
#include "Ferun/Core/EntityManager.h"
#include "Ferun/Core/Serializable.h"
#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

using ferun::core::Packet;

namespace {

std::string hex(const std::vector<char>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (!text.empty()) {
            text += ' ';
        }
        text += digits[value >> 4];
        text += digits[value & 15];
    }
    return text;
}

Packet packetOf(const std::vector<unsigned char>& bytes)
{
    Packet packet;
    packet.encodeData(bytes.data(), bytes.size());
    return packet;
}

// The texts of the warnings logged so far, without their source position.
std::vector<std::string> warnings(const ferun::test::LogCapture& capture)
{
    std::vector<std::string> result;
    for (const std::string& line : capture.getLines()) {
        const std::size_t found = line.find(": Warning: ");
        if (found != std::string::npos) {
            result.push_back(line.substr(found + 11));
        }
    }
    return result;
}

struct Thing : ferun::core::Entity {
    Thing() = default;
    explicit Thing(std::uint32_t id) : Entity(id) {}
};

// Every kind of record field, twice over: the values of two records read from one packet.
struct Fields {
    std::int8_t a = 11;
    std::uint16_t b = 22;
    std::string c = "old";
    bool d = false;
    double e = 4.5;
    std::string f = "old";
    std::uint64_t g = 33;
    float h = 6.5f;

    bool operator==(const Fields&) const = default;
};

// What a read left behind: the values, the packet's state and the warnings it logged.
struct Outcome {
    Fields first;
    Fields second;
    bool valid = false;
    std::uint64_t position = 0;
    std::vector<std::string> warnings;

    bool operator==(const Outcome&) const = default;
};

template <typename Read>
Outcome readWith(const std::vector<char>& bytes, Read read)
{
    ferun::test::LogCapture capture;
    Packet packet;
    packet.getData() = bytes;
    Outcome outcome;
    read(packet, outcome.first, outcome.second);
    outcome.valid = packet.isValid();
    outcome.position = packet.getDecodePosition();
    outcome.warnings = warnings(capture);
    return outcome;
}

void readOneByOne(Packet& packet, Fields& fields)
{
    packet.decode(fields.a);
    packet.decode(fields.b);
    packet.decode(fields.c);
    packet.decode(fields.d);
    packet.decode(fields.e);
    packet.decode(fields.f);
    packet.decode(fields.g);
    packet.decode(fields.h);
}

// The reference: value by value. Then the three record readers, which must give the same.
Outcome readValues(const std::vector<char>& bytes)
{
    return readWith(bytes, [](Packet& packet, Fields& first, Fields& second) {
        readOneByOne(packet, first);
        readOneByOne(packet, second);
    });
}

Outcome readRecords(const std::vector<char>& bytes)
{
    return readWith(bytes, [](Packet& packet, Fields& first, Fields& second) {
        for (Fields* fields : {&first, &second}) {
            packet.decodeRecord(fields->a, fields->b, fields->c, fields->d, fields->e, fields->f, fields->g, fields->h);
        }
    });
}

Outcome readWithReader(const std::vector<char>& bytes)
{
    return readWith(bytes, [](Packet& packet, Fields& first, Fields& second) {
        ferun::core::PacketReader reader(packet);
        for (Fields* fields : {&first, &second}) {
            reader.record(fields->a, fields->b, fields->c, fields->d, fields->e, fields->f, fields->g, fields->h);
        }
    });
}

// Records split in two around the strings, read by a reader that is finished in between and
// then goes on.
Outcome readInPieces(const std::vector<char>& bytes)
{
    return readWith(bytes, [](Packet& packet, Fields& first, Fields& second) {
        ferun::core::PacketReader reader(packet);
        for (Fields* fields : {&first, &second}) {
            reader.record(fields->a, fields->b);
            reader.finish();
            reader.record(fields->c, fields->d, fields->e, fields->f);
            reader.record(fields->g, fields->h);
        }
    });
}


} // namespace

TEST(Packet, EncodingsAreLittleEndianWithoutPaddingOrTags)
{
    struct Case {
        std::string name;
        std::function<void(Packet&)> write;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"string", [](Packet& p) { p.encode(std::string("abc")); }, "61 62 63 00"},
        {"literal", [](Packet& p) { p.encode("abc"); }, "61 62 63 00"},
        {"empty string", [](Packet& p) { p.encode(std::string()); }, "00"},
        {"double", [](Packet& p) { p.encode(1.0); }, "00 00 00 00 00 00 F0 3F"},
        {"float", [](Packet& p) { p.encode(-2.0f); }, "00 00 00 C0"},
        {"bool", [](Packet& p) { p.encode(true), p.encode(false); }, "01 00"},
        {"int8", [](Packet& p) { p.encode(std::int8_t(-1)); }, "FF"},
        {"int16", [](Packet& p) { p.encode(std::int16_t(-2)); }, "FE FF"},
        {"uint32", [](Packet& p) { p.encode(std::uint32_t(0x01020304)); }, "04 03 02 01"},
        {"int64", [](Packet& p) { p.encode(std::int64_t(-256)); }, "00 FF FF FF FF FF FF FF"},
        {"uint64", [](Packet& p) { p.encode(std::uint64_t(0x0102030405060708)); }, "08 07 06 05 04 03 02 01"},
        {"vector of strings",
         [](Packet& p) { p.encode(std::vector<std::string>{"a", "bc"}); },
         "02 00 00 00 61 00 62 63 00"},
        {"vector of unsigned", [](Packet& p) { p.encode(std::vector<unsigned int>{1, 256}); },
         "02 00 00 00 01 00 00 00 00 01 00 00"},
        {"vector of double", [](Packet& p) { p.encode(std::vector<double>{2.0}); },
         "01 00 00 00 00 00 00 00 00 00 00 40"},
        {"empty vector", [](Packet& p) { p.encode(std::vector<double>{}); }, "00 00 00 00"},
        {"set in ascending order", [](Packet& p) { p.encode(std::set<std::string>{"b", "a"}); },
         "02 00 00 00 61 00 62 00"},
        {"unordered set", [](Packet& p) { p.encode(std::unordered_set<std::uint64_t>{5}); },
         "01 00 00 00 05 00 00 00 00 00 00 00"},
        {"map to bool", [](Packet& p) { p.encode(std::unordered_map<std::string, bool>{{"k", true}}); },
         "01 00 00 00 6B 00 01"},
        {"map to unsigned", [](Packet& p) { p.encode(std::unordered_map<std::string, unsigned int>{{"k", 7}}); },
         "01 00 00 00 6B 00 07 00 00 00"},
        {"no entity", [](Packet& p) { p.encodeEntityID(nullptr); }, "FF FF FF FF"},
        {"entity", [](Packet& p) { Thing thing(258); p.encodeEntityID(&thing); }, "02 01 00 00"},
    };
    for (const Case& c : cases) {
        Packet packet;
        c.write(packet);
        EXPECT_EQ(hex(packet.getData()), c.bytes) << c.name;
        EXPECT_TRUE(packet.isValid()) << c.name;
        EXPECT_EQ(packet.getDecodePosition(), 0u) << c.name;
    }
}

// Texts move in fixed-width pieces that overlap, chosen by size: at every size up to well past
// the widest piece, a copy writes exactly its bytes, and reads only its source (an allocation of
// exactly that size, so that the address sanitizer reports a read beyond it).
TEST(PacketFields, ACopyMovesExactlyItsBytesAtEverySize)
{
    for (std::size_t size = 0; size <= 130; ++size) {
        const auto source = std::make_unique<char[]>(size);
        for (std::size_t index = 0; index < size; ++index) {
            source[index] = char('A' + index % 53);
        }
        std::vector<char> target(size + 64, '#');
        ferun::core::packetField::copy(target.data() + 32, source.get(), size);
        std::vector<char> expected(size + 64, '#');
        std::copy(source.get(), source.get() + size, expected.begin() + 32);
        ASSERT_EQ(target, expected) << "size " << size;
    }
}

// A string is its bytes and a zero at every length, written value by value, as a record and
// through a writer, and reads back whole through each reader, into a string that held a longer
// text or none.
TEST(Packet, StringsOfEveryLengthAreTheirBytesAndAZero)
{
    for (std::size_t length = 0; length <= 130; ++length) {
        std::string text(length, ' ');
        for (std::size_t index = 0; index < length; ++index) {
            text[index] = char('a' + index % 26);
        }
        std::vector<char> expected{'<'};
        expected.insert(expected.end(), text.begin(), text.end());
        expected.push_back('\0');
        expected.insert(expected.end(), text.begin(), text.end());
        expected.push_back('\0');
        expected.push_back('>');

        Packet byValue;
        byValue.encode('<');
        byValue.encode(text);
        byValue.encode(text.c_str());
        byValue.encode('>');
        ASSERT_EQ(byValue.getData(), expected) << "length " << length;
        Packet record;
        record.encodeRecord('<', text, text.c_str(), '>');
        ASSERT_EQ(record.getData(), expected) << "length " << length;
        Packet written;
        ferun::core::PacketWriter(written).record('<', text, text.c_str(), '>');
        ASSERT_EQ(written.getData(), expected) << "length " << length;

        for (const std::size_t before : {std::size_t(0), length + 20}) {
            std::string first(before, 'q');
            std::string second(before, 'q');
            char open = 0;
            char close = 0;
            Packet values = byValue;
            values.decode(open);
            values.decode(first);
            values.decode(second);
            values.decode(close);
            EXPECT_TRUE(values.isValid());
            EXPECT_EQ(values.getRemainingSize(), 0u);
            EXPECT_EQ(first, text) << "length " << length;
            EXPECT_EQ(second, text) << "length " << length;
            EXPECT_EQ(close, '>');

            first.assign(before, 'q');
            second.assign(before, 'q');
            Packet records = record;
            EXPECT_TRUE(records.decodeRecord(open, first, second, close));
            EXPECT_EQ(records.getRemainingSize(), 0u);
            EXPECT_EQ(first, text) << "length " << length;
            EXPECT_EQ(second, text) << "length " << length;

            first.assign(before, 'q');
            second.assign(before, 'q');
            Packet read = written;
            {
                ferun::core::PacketReader reader(read);
                EXPECT_TRUE(reader.record(open, first, second, close));
            }
            EXPECT_EQ(read.getRemainingSize(), 0u);
            EXPECT_EQ(first, text) << "length " << length;
            EXPECT_EQ(second, text) << "length " << length;
        }
    }
}

TEST(Packet, MixedValuesReadBackAsWritten)
{
    Packet packet;
    packet.encode(std::int8_t(-5));
    packet.encode(std::uint16_t(65535));
    packet.encode(std::int32_t(std::numeric_limits<std::int32_t>::min()));
    packet.encode(std::uint64_t(std::numeric_limits<std::uint64_t>::max()));
    packet.encode(true);
    packet.encode(0.1f);
    packet.encode(-1e300);
    packet.encode(std::string("héllo"));
    packet.encode(std::vector<std::string>{"", "x", "yz"});
    packet.encode(std::set<std::string>{"q", "p"});

    std::int8_t a = 0;
    std::uint16_t b = 0;
    std::int32_t c = 0;
    std::uint64_t d = 0;
    bool e = false;
    float f = 0;
    double g = 0;
    std::string h;
    std::vector<std::string> i{"old"};
    std::set<std::string> j{"old"};
    packet.decode(a);
    packet.decode(b);
    packet.decode(c);
    packet.decode(d);
    packet.decode(e);
    packet.decode(f);
    packet.decode(g);
    packet.decode(h);
    packet.decode(i);
    packet.decode(j);

    EXPECT_TRUE(packet.isValid());
    EXPECT_EQ(packet.getRemainingSize(), 0u);
    EXPECT_EQ(a, -5);
    EXPECT_EQ(b, 65535);
    EXPECT_EQ(c, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(d, std::numeric_limits<std::uint64_t>::max());
    EXPECT_TRUE(e);
    EXPECT_EQ(f, 0.1f);
    EXPECT_EQ(g, -1e300);
    EXPECT_EQ(h, "héllo");
    EXPECT_EQ(i, (std::vector<std::string>{"", "x", "yz"}));
    EXPECT_EQ(j, (std::set<std::string>{"p", "q"}));
}

TEST(Packet, NarrowReadFillsTheStartOfAZeroedValue)
{
    Packet packet = packetOf({0x34, 0x12, 0xAA});
    std::uint32_t value = 0;
    packet.decode(value, 2);
    EXPECT_EQ(value, 0x1234u);
    EXPECT_EQ(packet.getDecodePosition(), 2u);
    // A count wider than the value reads only the value's width.
    std::uint8_t byte = 0;
    packet.decode(byte, 8);
    EXPECT_EQ(byte, 0xAA);
    EXPECT_TRUE(packet.isValid());
}

TEST(Packet, BoolFromAnyNonZeroByteIsTrue)
{
    Packet packet = packetOf({0x02, 0x00});
    bool first = false;
    bool second = true;
    packet.decode(first);
    packet.decode(second);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
}

TEST(Packet, OverrunWarnsOnceAndEveryLaterReadIsANoOp)
{
    ferun::test::LogCapture capture;
    Packet packet = packetOf({1, 2, 3, 4, 5, 6, 0});
    std::uint32_t first = 0;
    packet.decode(first);
    ASSERT_TRUE(packet.isValid());

    std::uint32_t value = 77;
    packet.decode(value);
    EXPECT_EQ(value, 77u);
    EXPECT_FALSE(packet.isValid());
    EXPECT_EQ(packet.getDecodePosition(), 4u);

    // These would fit, but the packet is spent.
    std::uint8_t byte = 9;
    std::string text = "kept";
    std::vector<std::string> list{"kept"};
    std::set<std::string> set{"kept"};
    packet.decode(byte);
    packet.decode(text);
    packet.decode(list);
    packet.decode(set);
    EXPECT_EQ(byte, 9);
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(set.empty());
    EXPECT_EQ(packet.getDecodePosition(), 4u);

    EXPECT_EQ(warnings(capture),
              (std::vector<std::string>{"Packet read error (this->data.size()=7, decodePosition=4, size=4)."}));

    // Writing ignores the flag.
    packet.encode(std::uint8_t(1));
    EXPECT_EQ(packet.getSize(), 8u);
    EXPECT_FALSE(packet.isValid());
}

TEST(Packet, StringReads)
{
    ferun::test::LogCapture capture;
    {
        // A zero inside a string ends it on reading; the rest is the next string.
        Packet packet;
        packet.encode(std::string("ab\0cd", 5));
        std::string first;
        std::string second;
        packet.decode(first);
        packet.decode(second);
        EXPECT_EQ(first, "ab");
        EXPECT_EQ(second, "cd");
        EXPECT_TRUE(packet.isValid());
    }
    EXPECT_TRUE(warnings(capture).empty());
    {
        // No terminator: everything is consumed, one warning, the string keeps its value.
        Packet packet = packetOf({'x', 'y', 'z'});
        std::string text = "kept";
        packet.decode(text);
        EXPECT_EQ(text, "kept");
        EXPECT_FALSE(packet.isValid());
        EXPECT_EQ(packet.getDecodePosition(), 3u);
        EXPECT_EQ(warnings(capture), (std::vector<std::string>{"Packet read error."}));
    }
    {
        // At the very end: invalid without a warning.
        Packet packet = packetOf({'a', 0});
        std::string text;
        packet.decode(text);
        ASSERT_TRUE(packet.isValid());
        packet.decode(text);
        EXPECT_EQ(text, "a");
        EXPECT_FALSE(packet.isValid());
        EXPECT_EQ(warnings(capture).size(), 1u);
    }
}

TEST(Packet, CountsAreBoundedByTheBytesLeft)
{
    ferun::test::LogCapture capture;
    struct Case {
        std::string name;
        std::vector<unsigned char> bytes;
        std::vector<std::string> expected;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"honest", {2, 0, 0, 0, 'a', 0, 0}, {"a", ""}, true},
        {"count equal to the bytes left", {3, 0, 0, 0, 0, 0, 0}, {"", "", ""}, true},
        {"one more than the bytes left", {4, 0, 0, 0, 0, 0, 0}, {}, false},
        {"hostile count", {0xFF, 0xFF, 0xFF, 0xFF, 'a', 0}, {}, false},
        {"short count", {1, 0}, {}, false},
        // Possible by the bytes left, but the strings run out: the rest stay empty.
        {"strings run out", {3, 0, 0, 0, 'a', 'b', 'c'}, {"", "", ""}, false},
    };
    for (const Case& c : cases) {
        Packet vectorPacket = packetOf(c.bytes);
        std::vector<std::string> list{"old"};
        vectorPacket.decode(list);
        EXPECT_EQ(list, c.expected) << c.name;
        EXPECT_EQ(vectorPacket.isValid(), c.valid) << c.name;

        Packet setPacket = packetOf(c.bytes);
        std::set<std::string> set{"old"};
        setPacket.decode(set);
        EXPECT_EQ(set, std::set<std::string>(c.expected.begin(), c.expected.end())) << c.name;
        EXPECT_EQ(setPacket.isValid(), c.valid) << c.name;
    }
    const std::vector<std::string> logged = warnings(capture);
    EXPECT_NE(std::find(logged.begin(), logged.end(),
                        "Packet read error (count=4294967295, minimumElementSize=1, remaining=2)."),
              logged.end());

    // Readers of wider elements pass their minimum size.
    Packet packet = packetOf({2, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(packet.readCount(4), 0u);
    EXPECT_FALSE(packet.isValid());
    Packet fits = packetOf({2, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(fits.readCount(4), 2u);
    EXPECT_TRUE(fits.isValid());
}

TEST(Packet, EntityReferences)
{
    ferun::core::EntityManager<Thing> manager;
    Thing* zero = manager.add(std::make_unique<Thing>());
    Thing* one = manager.add(std::make_unique<Thing>());
    manager.add(std::make_unique<Thing>());
    manager.remove(2);

    Packet packet;
    packet.encodeEntityID(one);
    packet.encodeEntityID(nullptr);
    packet.encode(std::uint32_t(2)); // a free position
    packet.encode(std::uint32_t(3)); // the number of positions
    packet.encodeEntityID(zero);
    packet.encode(std::uint16_t(0)); // too short for an id

    std::vector<Thing*> read(6, one);
    for (Thing*& entity : read) {
        packet.decodeEntity(entity, manager);
    }
    EXPECT_EQ(read, (std::vector<Thing*>{one, nullptr, nullptr, nullptr, zero, nullptr}));
    EXPECT_FALSE(packet.isValid());
}

TEST(Packet, DataReferences)
{
    ferun::test::LogCapture capture;
    // A manager with a fallback, which a reference must never resolve to.
    struct Definitions : ferun::core::DataManager<int> {
        Definitions() { fallbackName = "Units/Fallback"; }
    } definitions;
    int* const scout = definitions.insert("Units/Scout", std::make_unique<int>(1));
    definitions.insert("Units/Fallback", std::make_unique<int>(2));
    Packet packet;
    packet.encode("Units/Scout");
    packet.encode("Units/scout");
    int* found = nullptr;
    int* missing = scout;
    int* afterFailure = scout;
    packet.decodeDataReference(found, definitions);
    packet.decodeDataReference(missing, definitions);
    EXPECT_EQ(found, scout);
    // Exact names only, and never the fallback.
    EXPECT_EQ(missing, nullptr);
    EXPECT_TRUE(packet.isValid());
    packet.decodeDataReference(afterFailure, definitions);
    EXPECT_EQ(afterFailure, nullptr);
    EXPECT_FALSE(packet.isValid());
    EXPECT_TRUE(warnings(capture).empty());
}

TEST(Packet, NullDestinationThrowsEvenWhenInvalid)
{
    Packet packet = packetOf({1});
    for (int round = 0; round < 2; ++round) {
        try {
            packet.decodeData(nullptr, 1);
            ADD_FAILURE() << "no exception";
        } catch (const ferun::core::Exception& exception) {
            EXPECT_NE(std::string(exception.what()).find(": Assertion \"data\" failed."), std::string::npos)
                << exception.what();
        }
        std::uint64_t tooWide = 0;
        packet.decode(tooWide);
        ASSERT_FALSE(packet.isValid());
    }
}

TEST(Packet, ReadsAWholeStreamFromItsBeginning)
{
    ferun::test::TempDirectory directory;
    const std::string content("\x05\x00\x00\x00save", 8);
    ferun::test::writeFile(directory / "save.bin", content);
    std::ifstream file(directory / "save.bin", std::ios::binary);
    file.get(); // The constructor reads from the beginning wherever the stream stands.
    Packet packet(file);
    EXPECT_EQ(std::string(packet.getData().begin(), packet.getData().end()), content);
    std::uint32_t number = 0;
    std::string text;
    packet.decode(number);
    packet.decode(text);
    EXPECT_EQ(number, 5u);
    EXPECT_FALSE(packet.isValid()); // "save" has no terminator.

    std::stringstream empty;
    EXPECT_TRUE(Packet(empty).getData().empty());

    // A file that did not open has no size to learn.
    std::ifstream missing(directory / "missing.bin", std::ios::binary);
    EXPECT_THROW(Packet{missing}, std::length_error);
}

TEST(Packet, SerializesAnObjectOnConstruction)
{
    struct Point : ferun::core::Serializable {
        void serialize(Packet& packet) const override
        {
            packet.encode(std::int32_t(3));
            packet.encode(std::int32_t(-4));
        }
    };
    const Packet packet{Point()};
    EXPECT_EQ(hex(packet.getData()), "03 00 00 00 FC FF FF FF");
}

TEST(Packet, CopiesCarryContentPositionAndState)
{
    Packet packet = packetOf({1, 2});
    std::uint8_t byte = 0;
    packet.decode(byte);
    Packet copy = packet;
    copy.decode(byte);
    EXPECT_EQ(byte, 2);
    std::uint32_t tooWide = 0;
    copy.decode(tooWide);
    EXPECT_FALSE(copy.isValid());
    EXPECT_TRUE(packet.isValid());
    EXPECT_EQ(packet.getDecodePosition(), 1u);
}

TEST(Packet, RecordsWriteTheBytesOfValueByValue)
{
    const std::string name = "Units/Scout";
    const std::string empty;
    const std::string longName(300, 'x');
    Packet expected;
    expected.encode(std::uint32_t(7));
    expected.encode(-0.25);
    expected.encode(true);
    expected.encode(name);
    expected.encode(std::int16_t(-2));
    expected.encode(empty);
    expected.encode("literal");
    expected.encode(longName);
    expected.encode(std::uint8_t(200));
    expected.encode(1.5f);

    Packet record;
    record.encodeRecord(std::uint32_t(7), -0.25, true, name);
    record.encodeRecord(std::int16_t(-2), empty, "literal", longName, std::uint8_t(200), 1.5f);
    EXPECT_EQ(record.getData(), expected.getData());

    // After what the packet held before, and finished twice.
    Packet written;
    written.encode(std::uint32_t(7));
    {
        ferun::core::PacketWriter writer(written);
        writer.record(-0.25, true, name);
        writer.finish();
        EXPECT_EQ(written.getSize(), 4u + 8 + 1 + name.size() + 1);
        writer.record(std::int16_t(-2), empty, "literal").record(longName, std::uint8_t(200), 1.5f);
    }
    EXPECT_EQ(written.getData(), expected.getData());
    EXPECT_TRUE(written.isValid());
    EXPECT_EQ(written.getDecodePosition(), 0u);
}

TEST(Packet, AWriterGrowsThroughManyRecords)
{
    // Strings of every length from 0 to 40 cross each short-copy width; 20,000 records cross
    // the writer's growth steps many times.
    Packet expected;
    Packet written;
    {
        ferun::core::PacketWriter writer(written);
        for (std::uint32_t index = 0; index < 20000; ++index) {
            const std::string text(index % 41, char('a' + index % 26));
            expected.encode(index);
            expected.encode(text);
            expected.encode(index % 3 == 0);
            writer.record(index, text, index % 3 == 0);
        }
    }
    EXPECT_EQ(written.getData(), expected.getData());

    ferun::core::PacketReader reader(written);
    std::string text;
    for (std::uint32_t index = 0; index < 20000; ++index) {
        std::uint32_t number = 0;
        bool flag = false;
        ASSERT_TRUE(reader.record(number, text, flag));
        ASSERT_EQ(number, index);
        ASSERT_EQ(text, std::string(index % 41, char('a' + index % 26)));
        ASSERT_EQ(flag, index % 3 == 0);
    }
    reader.finish();
    EXPECT_EQ(written.getRemainingSize(), 0u);
}

// The first record on a packet without a buffer, and a record after finish(), must grow the
// room whatever their size, those of fixed-width values alone just below, at and just above the
// room a string's block may reach past its record included.
TEST(Packet, AWriterGrowsForTheFirstRecordOfAnySize)
{
    const std::vector<std::function<void(ferun::core::PacketWriter&, Packet&)>> records = {
        [](auto& writer, auto& expected) {
            writer.record(std::uint8_t(1));
            expected.encode(std::uint8_t(1));
        },
        [](auto& writer, auto& expected) {
            writer.record(std::uint16_t(2), std::uint32_t(3), std::uint64_t(4));
            expected.encodeRecord(std::uint16_t(2), std::uint32_t(3), std::uint64_t(4));
        },
        [](auto& writer, auto& expected) {
            writer.record(std::uint8_t(5), std::uint16_t(6), std::uint32_t(7), std::uint64_t(8));
            expected.encodeRecord(std::uint8_t(5), std::uint16_t(6), std::uint32_t(7), std::uint64_t(8));
        },
        [](auto& writer, auto& expected) {
            writer.record(std::uint64_t(9), 10.0);
            expected.encodeRecord(std::uint64_t(9), 10.0);
        },
        [](auto& writer, auto& expected) {
            writer.record(true, std::uint64_t(11), 12.0);
            expected.encodeRecord(true, std::uint64_t(11), 12.0);
        },
        [](auto& writer, auto& expected) {
            writer.record(std::string("name"));
            expected.encode(std::string("name"));
        },
    };
    for (std::size_t index = 0; index < records.size(); ++index) {
        Packet written;
        Packet expected;
        {
            ferun::core::PacketWriter writer(written);
            records[index](writer, expected);
            writer.finish();
            records[index](writer, expected);
        }
        EXPECT_EQ(written.getData(), expected.getData()) << "record " << index;
    }
}

// A short string moves as one block that reaches past its record (and past its text, in the
// string's own buffer or a longer one it was cut from), a longer one as blocks that overlap
// within its text; at the end of the writer's room the record is stored exactly instead: the
// buffer fills to its last byte, does not grow, and nothing is stored past it (the address
// sanitizer reports any access out of bounds).
TEST(Packet, AWriterFillsItsRoomToTheLastByte)
{
    for (std::size_t length = 0; length <= 72; ++length) {
        const std::string fresh(length, char('a' + length % 26));
        std::string cut(100, 'x');
        cut.resize(length);
        for (std::size_t spare = 0; spare <= 16; ++spare) {
            const std::string& name = spare % 2 == 0 ? fresh : cut;
            Packet written;
            ferun::core::PacketWriter writer(written);
            writer.record(std::uint8_t(1));
            // The first record took the writer's room: the whole capacity.
            const std::size_t capacity = written.getData().capacity();
            const std::size_t last = 2 + length + 1;
            // A long string leaves exactly the last record and `spare` bytes.
            const std::string filler(capacity - 1 - last - spare - 1, 'f');
            writer.record(filler);
            writer.record(std::int16_t(-2), name);
            writer.finish();

            Packet expected;
            expected.encode(std::uint8_t(1));
            expected.encode(filler);
            expected.encode(std::int16_t(-2));
            expected.encode(name);
            ASSERT_EQ(written.getData(), expected.getData()) << "length " << length << ", spare " << spare;
            EXPECT_EQ(written.getData().capacity(), capacity) << "length " << length << ", spare " << spare;
        }
    }
}

// Records of two strings and a value between and after them, each string of a length on either
// side of every width the writer copies in, fresh or cut from a longer string: the value after
// a string lands where its length puts it, and a string's copy neither leaves a byte unwritten
// nor writes over the value before it.
TEST(Packet, AWriterStoresStringsOfEveryCopyWidthInsideRecords)
{
    const std::size_t lengths[] = {0, 1, 7, 8, 14, 15, 16, 17, 23, 30, 31, 32, 33, 47, 62, 63, 64, 65, 100};
    const auto text = [](std::size_t length, bool cut, char letter) {
        std::string made(cut ? 120 : length, letter);
        made.resize(length);
        for (std::size_t index = 0; index < length; ++index) {
            made[index] = char(letter + index % 7);
        }
        return made;
    };
    Packet expected;
    Packet written;
    {
        ferun::core::PacketWriter writer(written);
        std::uint16_t number = 0;
        for (const std::size_t first : lengths) {
            for (const std::size_t second : lengths) {
                const bool cut = (first + second) % 2 == 0;
                const std::string one = text(first, cut, 'a');
                const std::string two = text(second, !cut, 'n');
                ++number;
                expected.encode(one);
                expected.encode(number);
                expected.encode(two);
                expected.encode(number % 2 == 0);
                writer.record(one, number, two, number % 2 == 0);
            }
        }
    }
    EXPECT_EQ(written.getData(), expected.getData());
}

namespace {

// One kind of record for the tests of the writer's room: writes its values through a writer, or
// value by value into a packet when there is none.
struct WriterRecordShape {
    std::string name;
    std::function<void(ferun::core::PacketWriter*, Packet&)> write;
};

template <typename... Values>
WriterRecordShape writerRecordShape(std::string name, Values... values)
{
    return {std::move(name), [=](ferun::core::PacketWriter* writer, Packet& packet) {
                if (writer != nullptr) {
                    writer->record(values...);
                } else {
                    (packet.encode(values), ...);
                }
            }};
}

// The values alone, followed by a short text (a record that may store past its end) and after one.
template <typename... Values>
void addWriterRecordShapes(std::vector<WriterRecordShape>& shapes, const std::string& name, Values... values)
{
    const std::string text = "ab";
    shapes.push_back(writerRecordShape(name, values...));
    shapes.push_back(writerRecordShape(name + " and a text", values..., text));
    shapes.push_back(writerRecordShape("a text and " + name, text, values...));
}

} // namespace

// Records of fixed-width values of every width, and of neighbouring values that make runs of 3 to
// 28 bytes, end 0 to 16 bytes before the end of the writer's room: their bytes are those of
// encoding value by value, the buffer does not grow, and nothing is stored past the room (the
// address sanitizer reports a store past the buffer). Few of the values' bytes are zero and some
// values are negative, so that a byte put in the wrong place or a sign carried into the next value
// shows.
TEST(Packet, AWriterStoresFixedWidthValuesExactlyToTheEndOfItsRoom)
{
    const auto int8 = std::int8_t(-3);
    const auto uint8 = std::uint8_t(0xA5);
    const auto int16 = std::int16_t(-2);
    const auto uint32 = std::uint32_t(0x8A9BACBD);
    const auto int64 = std::int64_t(-0x0102030405060708);
    const auto uint64 = std::uint64_t(0xF1E2D3C4B5A69788);
    const auto single = std::bit_cast<float>(std::uint32_t(0xC4B3A291));
    const auto twice = std::bit_cast<double>(std::uint64_t(0xC077665544332211));
    std::vector<WriterRecordShape> shapes;
    addWriterRecordShapes(shapes, "a bool", true);
    addWriterRecordShapes(shapes, "an int8", int8);
    addWriterRecordShapes(shapes, "an int16", int16);
    addWriterRecordShapes(shapes, "a float", single);
    addWriterRecordShapes(shapes, "a uint32", uint32);
    addWriterRecordShapes(shapes, "a double", twice);
    addWriterRecordShapes(shapes, "an int64", int64);
    addWriterRecordShapes(shapes, "3 bytes", true, int16);
    addWriterRecordShapes(shapes, "5 bytes", uint8, single);
    addWriterRecordShapes(shapes, "6 bytes", int16, uint32);
    addWriterRecordShapes(shapes, "7 bytes", uint8, int16, single);
    addWriterRecordShapes(shapes, "9 bytes", int8, twice);
    addWriterRecordShapes(shapes, "15 bytes", single, int16, false, uint64);
    addWriterRecordShapes(shapes, "16 bytes", twice, int64);
    addWriterRecordShapes(shapes, "28 bytes", uint32, twice, uint8, single, uint64, true, int16);
    for (const WriterRecordShape& shape : shapes) {
        Packet alone;
        shape.write(nullptr, alone);
        const std::size_t size = alone.getSize();
        const auto tail = [size](const Packet& packet) {
            const auto& bytes = packet.getData();
            return hex(std::vector<char>(bytes.end() - std::ptrdiff_t(std::min(bytes.size(), size + 4)), bytes.end()));
        };
        for (std::size_t spare = 0; spare <= 16; ++spare) {
            Packet written;
            ferun::core::PacketWriter writer(written);
            writer.record(std::uint8_t(1));
            // The first record took the writer's room: the whole capacity.
            const std::size_t capacity = written.getData().capacity();
            const std::string filler(capacity - 1 - size - spare - 1, 'f');
            writer.record(filler);
            shape.write(&writer, written);
            writer.finish();

            Packet expected;
            expected.encode(std::uint8_t(1));
            expected.encode(filler);
            shape.write(nullptr, expected);
            // The record's bytes and the filler's last ones shown, the whole compared.
            ASSERT_EQ(tail(written), tail(expected)) << shape.name << ", spare " << spare;
            ASSERT_TRUE(written.getData() == expected.getData()) << shape.name << ", spare " << spare;
            EXPECT_EQ(written.getData().capacity(), capacity) << shape.name << ", spare " << spare;
        }
    }
}

TEST(Packet, RecordReadsGiveWhatValueByValueGivesAtEveryCut)
{
    Packet packet;
    for (const char* text : {"Units/Scout", "a"}) {
        packet.encodeRecord(std::int8_t(-3), std::uint16_t(513), text, true, 2.5, "", std::uint64_t(1) << 40, -1.0f);
    }
    std::vector<char> bytes = packet.getData();
    // A bool byte other than 0 and 1 reads as true either way.
    bytes[1 + 2 + 12] = 2;

    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        const std::vector<char> prefix(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut));
        const Outcome expected = readValues(prefix);
        EXPECT_EQ(readRecords(prefix), expected) << "cut " << cut;
        EXPECT_EQ(readWithReader(prefix), expected) << "cut " << cut;
        EXPECT_EQ(readInPieces(prefix), expected) << "cut " << cut;
    }
    // The whole: every value read, nothing left.
    const Outcome whole = readWithReader(bytes);
    EXPECT_TRUE(whole.valid);
    EXPECT_EQ(whole.position, bytes.size());
    EXPECT_EQ(whole.second.c, "a");
    EXPECT_TRUE(whole.first.d);
    // A string with no terminator before the end consumes the rest, as on its own.
    std::vector<char> unterminated(bytes.begin(), bytes.begin() + 6);
    unterminated.insert(unterminated.end(), {'a', 'b'});
    const Outcome open = readWithReader(unterminated);
    EXPECT_EQ(open, readValues(unterminated));
    EXPECT_EQ(open.warnings, (std::vector<std::string>{"Packet read error."}));
    EXPECT_EQ(open.position, 8u);
}

TEST(Packet, RecordReadsOfASpentPacketChangeNothing)
{
    Packet packet = packetOf({1, 2, 3});
    std::uint64_t tooWide = 5;
    packet.decode(tooWide);
    ASSERT_FALSE(packet.isValid());
    std::uint8_t byte = 9;
    std::string text = "kept";
    EXPECT_FALSE(packet.decodeRecord(byte, text));
    ferun::core::PacketReader reader(packet);
    EXPECT_FALSE(reader.isValid());
    EXPECT_FALSE(reader.record(byte, text));
    EXPECT_EQ(byte, 9);
    EXPECT_EQ(text, "kept");
    reader.finish();
    EXPECT_EQ(packet.getDecodePosition(), 0u);
}

TEST(Packet, HashContainersAreWrittenInAscendingOrder)
{
    // The same content in tables of other sizes and insertion orders gives the same bytes.
    std::unordered_set<std::uint64_t> numbers{300, 5, 70000, 1, 1ull << 40};
    std::unordered_set<std::uint64_t> reordered(1000);
    for (std::uint64_t value : {1ull << 40, 1ull, 70000ull, 300ull, 5ull}) {
        reordered.insert(value);
    }
    Packet first;
    first.encode(numbers);
    Packet second;
    second.encode(reordered);
    EXPECT_EQ(first.getData(), second.getData());
    Packet expected;
    expected.encode(std::vector<std::uint64_t>{1, 5, 300, 70000, 1ull << 40});
    EXPECT_EQ(first.getData(), expected.getData());

    std::unordered_map<std::string, unsigned int> map{{"b", 2}, {"a", 1}, {"ab", 3}, {"B", 4}};
    Packet mapPacket;
    mapPacket.encode(map);
    EXPECT_EQ(hex(mapPacket.getData()), "04 00 00 00 "
                                         "42 00 04 00 00 00 "
                                         "61 00 01 00 00 00 "
                                         "61 62 00 03 00 00 00 "
                                         "62 00 02 00 00 00");
}

TEST(Packet, StringsEndAtTheirFirstZeroWhateverTheirLengthAndPlace)
{
    // The scan reads words where it can: every length around the word and run sizes, at every
    // start within a word, with and without a terminator, and with stray zero-like bytes
    // (0x80, 0x01) that a word-wise test could mistake.
    for (std::size_t start = 0; start < 9; ++start) {
        for (std::size_t length = 0; length < 80; ++length) {
            for (const bool terminated : {true, false}) {
                std::vector<unsigned char> bytes(start, 0x80);
                for (std::size_t index = 0; index < length; ++index) {
                    bytes.push_back(index % 3 == 0 ? 0x80 : index % 3 == 1 ? 0x01 : 'a');
                }
                if (terminated) {
                    bytes.push_back(0);
                    bytes.push_back('z');
                }
                Packet packet = packetOf(bytes);
                std::vector<char> skipped(start);
                if (start != 0) {
                    packet.decodeData(skipped.data(), start);
                }
                std::string text = "kept";
                testing::internal::CaptureStderr();
                packet.decode(text);
                testing::internal::GetCapturedStderr();
                ASSERT_EQ(packet.isValid(), terminated) << start << " " << length;
                if (terminated) {
                    ASSERT_EQ(text, std::string(bytes.begin() + std::ptrdiff_t(start), bytes.end() - 2));
                    ASSERT_EQ(packet.getRemainingSize(), 1u);
                } else {
                    ASSERT_EQ(text, "kept");
                    ASSERT_EQ(packet.getRemainingSize(), 0u);
                }
            }
        }
    }
}

TEST(Packet, StringReadsTrustNoLengthTheStringHadBefore)
{
    // A string read again first tries the length it has: every such length against texts that
    // end earlier, later, exactly there, at a zero before another one there, or not at all.
    for (std::size_t before = 0; before < 20; ++before) {
        for (std::size_t zero = 0; zero < 22; ++zero) {
            for (const bool terminated : {true, false}) {
                std::vector<unsigned char> bytes;
                for (std::size_t index = 0; index < 22; ++index) {
                    bytes.push_back(index % 3 == 0 ? 0x80 : index % 3 == 1 ? 0x01 : 'a');
                }
                if (terminated) {
                    bytes[zero] = 0;
                    bytes[before] = 0;
                } else {
                    bytes.resize(zero);
                }
                const std::size_t first = std::size_t(std::find(bytes.begin(), bytes.end(), 0) - bytes.begin());
                const std::string expected = terminated ? std::string(bytes.begin(), bytes.begin() + std::ptrdiff_t(first))
                                                        : std::string(before, 'q');
                const std::uint64_t position = terminated ? first + 1 : bytes.size();

                testing::internal::CaptureStderr();
                Packet byValue = packetOf(bytes);
                std::string text(before, 'q');
                byValue.decode(text);
                EXPECT_EQ(text, expected) << before << " " << zero << " " << terminated;
                EXPECT_EQ(byValue.isValid(), terminated);
                EXPECT_EQ(byValue.getDecodePosition(), terminated || !bytes.empty() ? position : 0u);

                Packet records = packetOf(bytes);
                text.assign(before, 'q');
                EXPECT_EQ(records.decodeRecord(text), terminated);
                EXPECT_EQ(text, expected) << before << " " << zero << " " << terminated;
                EXPECT_EQ(records.getDecodePosition(), byValue.getDecodePosition());

                Packet read = packetOf(bytes);
                text.assign(before, 'q');
                {
                    ferun::core::PacketReader reader(read);
                    EXPECT_EQ(reader.record(text), terminated);
                }
                EXPECT_EQ(text, expected) << before << " " << zero << " " << terminated;
                EXPECT_EQ(read.getDecodePosition(), byValue.getDecodePosition());
                testing::internal::GetCapturedStderr();
            }
        }
    }
}

TEST(Packet, StringReadsAgainEndWhereTheirZeroIsAtEveryDistanceFromTheEnd)
{
    // A string read again checks the length it has over many bytes at once when the packet holds
    // enough of them, and byte by byte near its end: every such length against every text
    // length, with 0 to 17 bytes (zeros among them) after the terminator.
    for (std::size_t before = 0; before < 18; ++before) {
        for (std::size_t length = 0; length < 18; ++length) {
            for (std::size_t after = 0; after < 18; ++after) {
                std::vector<unsigned char> bytes;
                for (std::size_t index = 0; index < length; ++index) {
                    bytes.push_back(index % 2 == 0 ? 0x80 : 'a');
                }
                bytes.push_back(0);
                for (std::size_t index = 0; index < after; ++index) {
                    bytes.push_back(index % 2 == 0 ? 0 : 'b');
                }
                const std::string expected(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));

                Packet byValue = packetOf(bytes);
                std::string text(before, 'q');
                byValue.decode(text);
                EXPECT_EQ(text, expected) << before << " " << length << " " << after;
                EXPECT_TRUE(byValue.isValid());
                EXPECT_EQ(byValue.getDecodePosition(), length + 1);

                Packet records = packetOf(bytes);
                text.assign(before, 'q');
                std::uint8_t next = 7;
                // With nothing after the text, the byte after it is a read past the end.
                testing::internal::CaptureStderr();
                EXPECT_EQ(records.decodeRecord(text, next), after != 0);
                testing::internal::GetCapturedStderr();
                EXPECT_EQ(text, expected) << before << " " << length << " " << after;
                EXPECT_EQ(next, after != 0 ? 0 : 7);

                Packet read = packetOf(bytes);
                text.assign(before, 'q');
                {
                    ferun::core::PacketReader reader(read);
                    EXPECT_TRUE(reader.record(text));
                }
                EXPECT_EQ(text, expected) << before << " " << length << " " << after;
                EXPECT_EQ(read.getDecodePosition(), length + 1);
            }
        }
    }
}
