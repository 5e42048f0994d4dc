#include "Ferun/Core/Packet.h"
#include "Ferun/Core/PacketReader.h"
#include "Ferun/Core/PacketWriter.h"
#include "Support/Timing.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using ferun::core::Packet;
using ferun::core::PacketBuffer;
using ferun::bench::secondsSince;

// 10^6 values in the mix an entity record has: ids, counters, positions, flags and a name.
constexpr int valueCount = 1000000;
constexpr int valuesPerRound = 8;
const std::string unitName = "Units/Scout";

// Names of 16 to 40 characters, as most unit and building names are, so that no name of the
// record fits one 16-byte block. Records take them in turn, so a loop meets several lengths.
const std::string longUnitNames[] = {
    "Units/Arquebusier",  "Buildings/GrainStorehouse",    "Units/MountedCrossbowmen",
    "Units/Skirmisher",   "Units/HeavySiegeCatapultCrew", "Buildings/RoyalCartographersGuild",
    "Units/ScoutCavalry", "Buildings/FortifiedRiverCrossingTowers",
};

// The name of the record at index: the one short name, or one of the long ones.
template <bool longNames>
const std::string& mixedName(int index)
{
    if constexpr (longNames) {
        return longUnitNames[index % std::size(longUnitNames)];
    } else {
        return unitName;
    }
}

template <bool longNames>
void encodeMixed(Packet& packet)
{
    for (int index = 0; index < valueCount / valuesPerRound; ++index) {
        packet.encode(std::uint32_t(index));
        packet.encode(double(index) * 0.5);
        packet.encode(std::uint8_t(index));
        packet.encode(float(index));
        packet.encode(std::uint64_t(index) << 20);
        packet.encode(index % 2 == 0);
        packet.encode(std::int16_t(-index));
        packet.encode(mixedName<longNames>(index));
    }
}

// The same values, one record at a time.
void encodeMixedRecords(Packet& packet)
{
    for (int index = 0; index < valueCount / valuesPerRound; ++index) {
        packet.encodeRecord(std::uint32_t(index), double(index) * 0.5, std::uint8_t(index), float(index),
                            std::uint64_t(index) << 20, index % 2 == 0, std::int16_t(-index), unitName);
    }
}

// The same values through a writer that keeps the write position out of the packet.
template <bool longNames>
void encodeMixedWriter(Packet& packet)
{
    ferun::core::PacketWriter writer(packet);
    for (int index = 0; index < valueCount / valuesPerRound; ++index) {
        writer.record(std::uint32_t(index), double(index) * 0.5, std::uint8_t(index), float(index),
                      std::uint64_t(index) << 20, index % 2 == 0, std::int16_t(-index), mixedName<longNames>(index));
    }
}

// What a reader does with a record: a few integer operations. Floating-point values enter by
// their bits, so that no conversion is counted as decoding.
struct Record {
    std::uint32_t id = 0;
    double position = 0;
    std::uint8_t counter = 0;
    float scale = 0;
    std::uint64_t big = 0;
    bool flag = false;
    std::int16_t delta = 0;

    std::uint64_t sum(const std::string& name) const
    {
        return id + counter + big + flag + std::uint64_t(delta) + name.size() + std::bit_cast<std::uint64_t>(position) +
               std::bit_cast<std::uint32_t>(scale);
    }
};

std::uint64_t decodeMixed(Packet& packet)
{
    std::uint64_t sum = 0;
    std::string name;
    for (int index = 0; index < valueCount / valuesPerRound; ++index) {
        Record record;
        packet.decode(record.id);
        packet.decode(record.position);
        packet.decode(record.counter);
        packet.decode(record.scale);
        packet.decode(record.big);
        packet.decode(record.flag);
        packet.decode(record.delta);
        packet.decode(name);
        sum += record.sum(name);
    }
    return sum;
}

std::uint64_t decodeMixedRecords(Packet& packet)
{
    std::uint64_t sum = 0;
    std::string name;
    for (int index = 0; index < valueCount / valuesPerRound; ++index) {
        Record record;
        packet.decodeRecord(record.id, record.position, record.counter, record.scale, record.big, record.flag,
                            record.delta, name);
        sum += record.sum(name);
    }
    return sum;
}

std::uint64_t decodeMixedReader(Packet& packet)
{
    std::uint64_t sum = 0;
    std::string name;
    ferun::core::PacketReader reader(packet);
    for (int index = 0; index < valueCount / valuesPerRound; ++index) {
        Record record;
        reader.record(record.id, record.position, record.counter, record.scale, record.big, record.flag, record.delta,
                      name);
        sum += record.sum(name);
    }
    return sum;
}

// The same values as a world's serializer meets them: stored in objects, a record's fields and
// its type's name, read from memory instead of worked out in the loop. Made once, before any
// timing, by the formulas above.
struct StoredRecord {
    Record values;
    const std::string* name = nullptr;
};

// A function of its own, not a lambda: the compiler tries to work out a lambda's result as a
// constant and spends seconds on the loop before it gives up.
template <bool longNames>
std::vector<StoredRecord> makeStoredRecords()
{
    std::vector<StoredRecord> made(valueCount / valuesPerRound);
    for (int index = 0; index < int(made.size()); ++index) {
        made[index] = {{std::uint32_t(index), double(index) * 0.5, std::uint8_t(index), float(index),
                        std::uint64_t(index) << 20, index % 2 == 0, std::int16_t(-index)},
                       &mixedName<longNames>(index)};
    }
    return made;
}

template <bool longNames>
const std::vector<StoredRecord>& storedRecords()
{
    static const std::vector<StoredRecord> records = makeStoredRecords<longNames>();
    return records;
}

template <bool longNames>
void encodeStored(Packet& packet)
{
    for (const StoredRecord& stored : storedRecords<longNames>()) {
        const Record& record = stored.values;
        packet.encode(record.id);
        packet.encode(record.position);
        packet.encode(record.counter);
        packet.encode(record.scale);
        packet.encode(record.big);
        packet.encode(record.flag);
        packet.encode(record.delta);
        packet.encode(*stored.name);
    }
}

void encodeStoredRecords(Packet& packet)
{
    for (const StoredRecord& stored : storedRecords<false>()) {
        const Record& record = stored.values;
        packet.encodeRecord(record.id, record.position, record.counter, record.scale, record.big, record.flag,
                            record.delta, *stored.name);
    }
}

template <bool longNames>
void encodeStoredWriter(Packet& packet)
{
    ferun::core::PacketWriter writer(packet);
    for (const StoredRecord& stored : storedRecords<longNames>()) {
        const Record& record = stored.values;
        writer.record(record.id, record.position, record.counter, record.scale, record.big, record.flag, record.delta,
                      *stored.name);
    }
}

// The floor of the work above: the same values stored into and loaded from a raw buffer that
// is known to be large enough, with no check and no packet at all. A short name moves as one
// 16-byte block, as the writer moves a short string: the buffer has room past every record and
// a string's characters lie in at least 16 bytes. With stored, the values and the name are read
// from the stored records.
template <bool longNames, bool stored = false>
std::size_t storeRaw(char* buffer)
{
    char* cursor = buffer;
    const std::size_t shortNameSize = unitName.size() + 1;
    const StoredRecord* storedRecord = nullptr;
    if constexpr (stored) {
        storedRecord = storedRecords<longNames>().data();
    }
    for (int index = 0; index < valueCount / valuesPerRound; ++index) {
        std::uint32_t id = index;
        double position = double(index) * 0.5;
        char counter = char(index);
        float scale = float(index);
        std::uint64_t big = std::uint64_t(index) << 20;
        char flag = index % 2 == 0 ? 1 : 0;
        std::int16_t delta = std::int16_t(-index);
        const std::string* storedName = nullptr;
        if constexpr (stored) {
            const Record& record = storedRecord[index].values;
            id = record.id;
            position = record.position;
            counter = char(record.counter);
            scale = record.scale;
            big = record.big;
            flag = record.flag ? 1 : 0;
            delta = record.delta;
            storedName = storedRecord[index].name;
        }
        std::memcpy(cursor, &id, 4);
        std::memcpy(cursor + 4, &position, 8);
        cursor[12] = counter;
        std::memcpy(cursor + 13, &scale, 4);
        std::memcpy(cursor + 17, &big, 8);
        cursor[25] = flag;
        std::memcpy(cursor + 26, &delta, 2);
        const std::string& name = stored ? *storedName : mixedName<longNames>(index);
        const std::size_t nameSize = longNames || stored ? name.size() + 1 : shortNameSize;
        if (nameSize <= 16) {
            std::memcpy(cursor + 28, name.c_str(), 16);
        } else {
            ferun::core::packetField::copy(cursor + 28, name.c_str(), nameSize);
        }
        cursor += 28 + nameSize;
    }
    return std::size_t(cursor - buffer);
}

std::uint64_t loadRaw(const char* cursor, std::size_t nameSize)
{
    std::uint64_t sum = 0;
    std::string name(nameSize - 1, ' ');
    for (int index = 0; index < valueCount / valuesPerRound; ++index) {
        Record record;
        std::memcpy(&record.id, cursor, 4);
        std::memcpy(&record.position, cursor + 4, 8);
        record.counter = std::uint8_t(cursor[12]);
        std::memcpy(&record.scale, cursor + 13, 4);
        std::memcpy(&record.big, cursor + 17, 8);
        record.flag = cursor[25] != 0;
        std::memcpy(&record.delta, cursor + 26, 2);
        ferun::core::packetField::copy(name.data(), cursor + 28, nameSize - 1);
        cursor += 28 + nameSize;
        sum += record.sum(name);
    }
    return sum;
}

// Minor page faults of the process so far. Taken outside the timed spans, around them: a side
// that meets pages never touched before pays for each, and the counts show whether only one
// side does.
long packetBenchPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The references of every packet figure, timed right after the packet work of the same
// iteration so that both meet the caches and the machine in the same state:
// - one memcpy of the packet's bytes into a buffer of the same size (reused when the packet is,
//   new when the packet is new);
// - the same copy repeated, so that source and target stay in the caches;
// - the floor: the benchmark's own values stored into or loaded from a raw buffer, unchecked.
class References {
public:
    // Into the reused buffer; or, with newTarget, into memory just taken from the allocator, as
    // a new packet's buffer is, so that the copy pays the same first touch of every page when
    // the allocator hands out new pages.
    void timeCopy(const PacketBuffer& source, bool newTarget = false)
    {
        if (newTarget) {
            const auto fresh = std::make_unique_for_overwrite<char[]>(source.size());
            const long faults = packetBenchPageFaults();
            const auto start = Clock::now();
            std::memcpy(fresh.get(), source.data(), source.size());
            benchmark::DoNotOptimize(fresh.get());
            benchmark::ClobberMemory();
            keepCopy(secondsSince(start), packetBenchPageFaults() - faults);
            return;
        }
        target.resize(source.size());
        const long faults = packetBenchPageFaults();
        const auto start = Clock::now();
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
        keepCopy(secondsSince(start), packetBenchPageFaults() - faults);
    }

    template <bool longNames = false, bool stored = false>
    void timeStore()
    {
        raw.resize(8 * 1024 * 1024);
        const auto start = Clock::now();
        benchmark::DoNotOptimize(storeRaw<longNames, stored>(raw.data()));
        benchmark::ClobberMemory();
        floor = std::min(floor, secondsSince(start));
    }

    void timeLoad(const PacketBuffer& source)
    {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(loadRaw(source.data(), unitName.size() + 1));
        floor = std::min(floor, secondsSince(start));
    }

    // Speed as a share of each reference's (1 = as fast as the reference), from the fastest
    // iteration of each: on a shared machine the minimum is the figure least disturbed. Beside
    // them the page faults within those fastest iterations, of the packet work (faults, counted
    // by the caller around its timed span) and of the copy.
    void report(benchmark::State& state, const PacketBuffer& bytes, double seconds, long faults)
    {
        target.resize(bytes.size());
        const int rounds = 20;
        const auto start = Clock::now();
        for (int round = 0; round < rounds; ++round) {
            std::memcpy(target.data(), bytes.data(), bytes.size());
            benchmark::DoNotOptimize(target.data());
            benchmark::ClobberMemory();
        }
        const double warm = secondsSince(start) / rounds;
        state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
        state.counters["bestMs"] = seconds * 1e3;
        state.counters["memcpyMs"] = copy * 1e3;
        state.counters["xMemcpy"] = copy / seconds;
        state.counters["xWarmMemcpy"] = warm / seconds;
        state.counters["xFloor"] = floor / seconds;
        state.counters["faults"] = double(faults);
        state.counters["memcpyFaults"] = double(copyFaults);
        // The machine's one-minute load average: the ratios of a busy machine are not those of
        // a quiet one (the copy holds up better than the record loops when the cores are shared).
        double load = 0;
        if (getloadavg(&load, 1) == 1) {
            state.counters["load"] = load;
        }
    }

private:
    void keepCopy(double seconds, long faults)
    {
        if (seconds < copy) {
            copy = seconds;
            copyFaults = faults;
        }
    }

    std::vector<char> target;
    std::vector<char> raw;
    double copy = 1e9;
    double floor = 1e9;
    long copyFaults = 0;
};

// Encoding into a packet whose buffer is already grown (a connection reusing its send packet).
template <void (*encode)(Packet&), bool longNames = false, bool stored = false>
void encodeInto(benchmark::State& state)
{
    Packet packet;
    Packet expected;
    encodeMixed<longNames>(expected);
    References references;
    double best = 1e9;
    long faults = 0;
    for (auto _ : state) {
        packet.getData().clear();
        const long faultsBefore = packetBenchPageFaults();
        const auto start = Clock::now();
        encode(packet);
        benchmark::DoNotOptimize(packet.getData().data());
        benchmark::ClobberMemory();
        const double seconds = secondsSince(start);
        const long iterationFaults = packetBenchPageFaults() - faultsBefore;
        state.SetIterationTime(seconds);
        if (seconds < best) {
            best = seconds;
            faults = iterationFaults;
        }
        references.timeCopy(packet.getData());
        references.timeStore<longNames, stored>();
    }
    // Every encoder writes the bytes of encoding value by value.
    if (packet.getData() != expected.getData()) {
        state.SkipWithError("the bytes differ from encoding value by value");
    }
    references.report(state, packet.getData(), best, faults);
}

void packetEncode(benchmark::State& state) { encodeInto<encodeMixed<false>>(state); }
BENCHMARK(packetEncode)->UseManualTime()->Unit(benchmark::kMillisecond);

void packetEncodeRecord(benchmark::State& state) { encodeInto<encodeMixedRecords>(state); }
BENCHMARK(packetEncodeRecord)->UseManualTime()->Unit(benchmark::kMillisecond);

void packetEncodeWriter(benchmark::State& state) { encodeInto<encodeMixedWriter<false>>(state); }
BENCHMARK(packetEncodeWriter)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same records with names too long for one block, value by value and through a writer.
void packetEncodeLongNames(benchmark::State& state) { encodeInto<encodeMixed<true>, true>(state); }
BENCHMARK(packetEncodeLongNames)->UseManualTime()->Unit(benchmark::kMillisecond);

void packetEncodeWriterLongNames(benchmark::State& state) { encodeInto<encodeMixedWriter<true>, true>(state); }
BENCHMARK(packetEncodeWriterLongNames)->UseManualTime()->Unit(benchmark::kMillisecond);

// The stored records, made before the first timed iteration; the packet's bytes must be those
// of the values worked out in the loop. The floor reads the stored records too.
template <void (*encode)(Packet&), bool longNames = false>
void encodeStoredInto(benchmark::State& state)
{
    storedRecords<longNames>();
    encodeInto<encode, longNames, true>(state);
}

void packetEncodeStored(benchmark::State& state) { encodeStoredInto<encodeStored<false>>(state); }
BENCHMARK(packetEncodeStored)->UseManualTime()->Unit(benchmark::kMillisecond);

void packetEncodeRecordStored(benchmark::State& state) { encodeStoredInto<encodeStoredRecords>(state); }
BENCHMARK(packetEncodeRecordStored)->UseManualTime()->Unit(benchmark::kMillisecond);

void packetEncodeWriterStored(benchmark::State& state) { encodeStoredInto<encodeStoredWriter<false>>(state); }
BENCHMARK(packetEncodeWriterStored)->UseManualTime()->Unit(benchmark::kMillisecond);

void packetEncodeStoredLongNames(benchmark::State& state) { encodeStoredInto<encodeStored<true>, true>(state); }
BENCHMARK(packetEncodeStoredLongNames)->UseManualTime()->Unit(benchmark::kMillisecond);

void packetEncodeWriterStoredLongNames(benchmark::State& state)
{
    encodeStoredInto<encodeStoredWriter<true>, true>(state);
}
BENCHMARK(packetEncodeWriterStoredLongNames)->UseManualTime()->Unit(benchmark::kMillisecond);

// ...and into a new packet each time (a save), which adds the vector's growth and, where the
// allocator hands out pages never touched, the first touch of each; that dominates on machines
// with slow page faults. The copy goes into a new buffer as well. An allocator that reuses the
// pages freed by the iteration before hands out none: the fault counts show which happened.
template <void (*encode)(Packet&)>
void encodeFresh(benchmark::State& state)
{
    PacketBuffer bytes;
    References references;
    double best = 1e9;
    long faults = 0;
    for (auto _ : state) {
        const long faultsBefore = packetBenchPageFaults();
        const auto start = Clock::now();
        Packet packet;
        encode(packet);
        benchmark::DoNotOptimize(packet.getData().data());
        benchmark::ClobberMemory();
        const double seconds = secondsSince(start);
        const long iterationFaults = packetBenchPageFaults() - faultsBefore;
        state.SetIterationTime(seconds);
        if (seconds < best) {
            best = seconds;
            faults = iterationFaults;
        }
        references.timeCopy(packet.getData(), true);
        references.timeStore();
        if (bytes.empty()) {
            bytes = packet.getData();
        }
    }
    references.report(state, bytes, best, faults);
}

void packetEncodeFresh(benchmark::State& state) { encodeFresh<encodeMixed<false>>(state); }
BENCHMARK(packetEncodeFresh)->UseManualTime()->Unit(benchmark::kMillisecond);

void packetEncodeWriterFresh(benchmark::State& state) { encodeFresh<encodeMixedWriter<false>>(state); }
BENCHMARK(packetEncodeWriterFresh)->UseManualTime()->Unit(benchmark::kMillisecond);

template <std::uint64_t (*decode)(Packet&)>
void decodeFrom(benchmark::State& state)
{
    Packet source;
    encodeMixed<false>(source);
    Packet expected = source;
    const std::uint64_t expectedSum = decodeMixed(expected);
    References references;
    double best = 1e9;
    long faults = 0;
    Packet packet;
    for (auto _ : state) {
        // A fresh packet around the same bytes: a copy of them would be timed as decoding
        // through the caches it evicts.
        packet = Packet();
        packet.getData().swap(source.getData());
        const long faultsBefore = packetBenchPageFaults();
        const auto start = Clock::now();
        const std::uint64_t sum = decode(packet);
        benchmark::DoNotOptimize(sum);
        const double seconds = secondsSince(start);
        const long iterationFaults = packetBenchPageFaults() - faultsBefore;
        state.SetIterationTime(seconds);
        if (seconds < best) {
            best = seconds;
            faults = iterationFaults;
        }
        source.getData().swap(packet.getData());
        references.timeCopy(source.getData());
        references.timeLoad(source.getData());
        if (!packet.isValid() || sum != expectedSum) {
            state.SkipWithError("the values differ from decoding value by value");
            break;
        }
    }
    references.report(state, source.getData(), best, faults);
}

void packetDecode(benchmark::State& state) { decodeFrom<decodeMixed>(state); }
BENCHMARK(packetDecode)->UseManualTime()->Unit(benchmark::kMillisecond);

void packetDecodeRecord(benchmark::State& state) { decodeFrom<decodeMixedRecords>(state); }
BENCHMARK(packetDecodeRecord)->UseManualTime()->Unit(benchmark::kMillisecond);

void packetDecodeReader(benchmark::State& state) { decodeFrom<decodeMixedReader>(state); }
BENCHMARK(packetDecodeReader)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
