#include "Ferun/Core/CRC32.h"
#include "Ferun/Core/Compressor.h"
#include "Support/Timing.h"

#include <benchmark/benchmark.h>

#include <boost/crc.hpp>

#include <zlib.h>

#include <chrono>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

using ferun::bench::secondsSince;

// Puts our figure beside the peer's in MB/s and their ratio (ours / peer).
void report(benchmark::State& state, std::size_t bytes, double ours, double peer)
{
    const double megabytes = static_cast<double>(bytes) * static_cast<double>(state.iterations()) / 1e6;
    state.counters["ours_MBps"] = megabytes / ours;
    state.counters["zlib_MBps"] = megabytes / peer;
    state.counters["ratio"] = peer / ours;
}

// Map layers as a world packet holds them: runs of terrain ids, smooth heights, some noise.
std::vector<char> makeWorldLike(std::size_t size)
{
    std::vector<char> data(size);
    std::mt19937 random(42);
    std::size_t i = 0;
    while (i < size) {
        const std::size_t run = 1 + random() % 64;
        const char terrain = static_cast<char>(random() % 12);
        for (std::size_t j = 0; j < run && i < size; ++j, ++i) {
            switch (i % 4) {
            case 0: data[i] = terrain; break;
            case 1: data[i] = static_cast<char>(100 + (i / 4096) % 20 + random() % 3); break;
            case 2: data[i] = static_cast<char>(random() % 8 == 0 ? random() : 0); break;
            default: data[i] = static_cast<char>(random()); break;
            }
        }
    }
    return data;
}

void crc32BesideZlib(benchmark::State& state)
{
    std::vector<char> data(64 << 20);
    std::mt19937 random(1);
    for (char& c : data) {
        c = static_cast<char>(random());
    }
    double ours = 0.0;
    double peer = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        ferun::core::CRC32 crc;
        crc.process(data.data(), data.size());
        benchmark::DoNotOptimize(crc.value());
        ours += secondsSince(start);

        start = Clock::now();
        benchmark::DoNotOptimize(crc32_z(0, reinterpret_cast<const Bytef*>(data.data()), data.size()));
        peer += secondsSince(start);
    }
    report(state, data.size(), ours, peer);
}
BENCHMARK(crc32BesideZlib)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Why CRC32 hands its bytes to zlib: the byte-wise 256-entry table and Boost's CRC beside zlib's
// own, on the same buffer.
void crc32TableFormsBesideZlib(benchmark::State& state)
{
    std::vector<char> data(64 << 20);
    std::mt19937 random(1);
    for (char& c : data) {
        c = static_cast<char>(random());
    }
    std::uint32_t table[256];
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 1) != 0 ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        }
        table[i] = value;
    }
    double byteTable = 0.0;
    double boostCRC = 0.0;
    double peer = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        std::uint32_t crc = 0xFFFFFFFFu;
        for (const char c : data) {
            crc = (crc >> 8) ^ table[(crc ^ static_cast<unsigned char>(c)) & 0xFF];
        }
        benchmark::DoNotOptimize(~crc);
        byteTable += secondsSince(start);

        start = Clock::now();
        boost::crc_32_type boostAccumulator;
        boostAccumulator.process_bytes(data.data(), data.size());
        benchmark::DoNotOptimize(boostAccumulator.checksum());
        boostCRC += secondsSince(start);

        start = Clock::now();
        benchmark::DoNotOptimize(crc32_z(0, reinterpret_cast<const Bytef*>(data.data()), data.size()));
        peer += secondsSince(start);
    }
    const double megabytes = static_cast<double>(data.size()) * static_cast<double>(state.iterations()) / 1e6;
    state.counters["table_MBps"] = megabytes / byteTable;
    state.counters["boost_MBps"] = megabytes / boostCRC;
    state.counters["zlib_MBps"] = megabytes / peer;
}
BENCHMARK(crc32TableFormsBesideZlib)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void compressBesideZlib(benchmark::State& state)
{
    const std::vector<char> data = makeWorldLike(20 << 20);
    const ferun::core::Compressor compressor;
    double ours = 0.0;
    double peer = 0.0;
    std::size_t packedSize = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const std::vector<char> packed = compressor.compressData(data.data(), data.size());
        benchmark::DoNotOptimize(packed.data());
        ours += secondsSince(start);
        packedSize = packed.size();

        // The bare loop: one deflate call into a fresh buffer of the bound size.
        start = Clock::now();
        std::vector<char> out(compressBound(data.size()));
        z_stream stream{};
        deflateInit(&stream, Z_DEFAULT_COMPRESSION);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        stream.avail_in = static_cast<uInt>(data.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        benchmark::DoNotOptimize(deflate(&stream, Z_FINISH));
        deflateEnd(&stream);
        peer += secondsSince(start);
    }
    report(state, data.size(), ours, peer);
    state.counters["packed_fraction"] = static_cast<double>(packedSize) / static_cast<double>(data.size());
}
BENCHMARK(compressBesideZlib)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void uncompressBesideZlib(benchmark::State& state)
{
    const std::vector<char> data = makeWorldLike(20 << 20);
    const ferun::core::Compressor compressor;
    const std::vector<char> packed = compressor.compressData(data.data(), data.size());
    double ours = 0.0;
    double peer = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        const std::vector<char> unpacked = compressor.uncompressData(packed.data(), packed.size());
        benchmark::DoNotOptimize(unpacked.data());
        ours += secondsSince(start);

        // The bare loop: one inflate call into a fresh buffer of the known size. Fresh, because
        // ours returns a new vector too; a buffer reused between rounds would time page faults
        // on one side only.
        start = Clock::now();
        std::vector<char> out(data.size());
        z_stream stream{};
        inflateInit(&stream);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
        stream.avail_in = static_cast<uInt>(packed.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        benchmark::DoNotOptimize(inflate(&stream, Z_FINISH));
        inflateEnd(&stream);
        peer += secondsSince(start);
    }
    report(state, data.size(), ours, peer);
}
BENCHMARK(uncompressBesideZlib)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
