// Redaction of a 10 MB game log beside a plain copy of the same bytes (the floor for ten
// passes over the text) and beside the regular expressions on a piece small enough for them;
// the crash reporter's streamed redaction of a 100 MB log file with its peak memory, beside
// the whole file redacted in memory and a plain copy of the file.
#include "FaultCourier/Redactor.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

std::string makeLog(std::size_t size)
{
    std::string log = "[2026-Dec-14 05:00:00 UTC] Logging environment variables ...\n"
                      "[2026-Dec-14 05:00:00 UTC] HOME=/home/alice\n"
                      "[2026-Dec-14 05:00:00 UTC] Logged environment variables.\n";
    const std::string lines[] = {
        "[2026-Dec-14 05:00:00 UTC] Loading /home/alice/Documents/Ferun/Brennix/Saves/auto.sav ...\n",
        "[2026-Dec-14 05:00:00 UTC] [Client] 192.168.1.20:6120 connected, player name is \"Alice\"\n",
        "[2026-Dec-14 05:00:00 UTC] layer 2 \"Clouds\" created with 4096 vertices in 0.0021 s\n",
        "[2026-Dec-14 05:00:00 UTC] Turn 118: faction 3 moves 14 units; path cache 81% (deadbeef)\n",
        "[2026-Dec-14 05:00:00 UTC] [UPnP] fe80:0:0:0:202:b3ff:fe1e:8329 mapped port 6120\n",
    };
    for (std::size_t line = 0; log.size() < size; ++line) {
        log += lines[line % std::size(lines)];
    }
    return log;
}

const std::string& tenMegabyteLog()
{
    static const std::string log = makeLog(10 * 1024 * 1024);
    return log;
}

void BM_RedactTenMegabyteLog(benchmark::State& state)
{
    const faultcourier::Redactor redactor("/home/alice/Documents", "Alice");
    for (auto _ : state) {
        std::string text = tenMegabyteLog();
        redactor.redact(text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * tenMegabyteLog().size()));
}
BENCHMARK(BM_RedactTenMegabyteLog)->Unit(benchmark::kMillisecond);

void BM_CopyTenMegabyteLogTenTimes(benchmark::State& state)
{
    for (auto _ : state) {
        std::string text = tenMegabyteLog();
        for (int pass = 0; pass < 10; ++pass) {
            std::string copy = text;
            text.swap(copy);
        }
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * tenMegabyteLog().size()));
}
BENCHMARK(BM_CopyTenMegabyteLogTenTimes)->Unit(benchmark::kMillisecond);

// The expressions on 64 KiB: their cost per byte, and the size at which they stop working.
void BM_RegexRulesOn64KiB(benchmark::State& state)
{
    const std::string piece = makeLog(64 * 1024).substr(200);
    const std::regex rules[] = {std::regex(R"(name is \".+\")"), std::regex(R"(General/UserName: .+)"),
                                std::regex(R"(layer (.) \".+\")"),
                                std::regex(R"((\d{1,3}\.\d{1,3}\.\d{1,3})\.\d{1,3}([^\d]))")};
    const char* replacements[] = {"name is <redacted>", "General/UserName: <redacted>", "layer $1 <redacted>",
                                  "$1.XXX$2"};
    for (auto _ : state) {
        std::string text = piece;
        for (std::size_t rule = 0; rule < std::size(rules); ++rule) {
            text = std::regex_replace(text, rules[rule], replacements[rule]);
        }
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * piece.size()));
}
BENCHMARK(BM_RegexRulesOn64KiB)->Unit(benchmark::kMillisecond);

void BM_ScanRulesOn64KiB(benchmark::State& state)
{
    const std::string piece = makeLog(64 * 1024).substr(200);
    using faultcourier::Redactor;
    for (auto _ : state) {
        std::string text = piece;
        Redactor::replaceQuotedNames(text);
        Redactor::replacePlayerNameEntries(text);
        Redactor::replaceLayerNames(text);
        Redactor::replaceIPv4Hosts(text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * piece.size()));
}
BENCHMARK(BM_ScanRulesOn64KiB)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Resident memory in KiB: the current figure and the peak since the last reset.
long readStatusKiB(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    long value = 0;
    char line[256];
    while (status != nullptr && std::fgets(line, sizeof(line), status) != nullptr) {
        if (std::strncmp(line, field, std::strlen(field)) == 0) {
            value = std::atol(line + std::strlen(field));
        }
    }
    if (status != nullptr) {
        std::fclose(status);
    }
    return value;
}

void resetPeakMemory()
{
    if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
}

const std::filesystem::path& largeLogFile(std::size_t megabytes)
{
    static std::filesystem::path path;
    if (path.empty()) {
        path = std::filesystem::temp_directory_path() / ("ferun_bench_log_" + std::to_string(::getpid()) + ".log");
        std::ofstream(path, std::ios::binary) << makeLog(megabytes * 1024 * 1024);
    }
    return path;
}

// The crash reporter's path: log file to redacted file as a stream. Its peak memory above
// the start stays at the window, whatever the size of the log; beside it the whole-text
// redaction of the same file read into memory, and a plain copy of the file.
void BM_RedactLogFileAsAStream(benchmark::State& state)
{
    const std::filesystem::path& input = largeLogFile(static_cast<std::size_t>(state.range(0)));
    const std::filesystem::path output = input.string() + ".redacted";
    const faultcourier::Redactor redactor("/home/alice/Documents", "Alice");
    long peak = 0;
    for (auto _ : state) {
        resetPeakMemory();
        const long start = readStatusKiB("VmRSS:");
        redactor.redactFiles({input}, output);
        peak = std::max(peak, readStatusKiB("VmHWM:") - start);
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(input)));
    std::filesystem::remove(output);
}
BENCHMARK(BM_RedactLogFileAsAStream)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_RedactLogFileInMemory(benchmark::State& state)
{
    const std::filesystem::path& input = largeLogFile(static_cast<std::size_t>(state.range(0)));
    const faultcourier::Redactor redactor("/home/alice/Documents", "Alice");
    long peak = 0;
    for (auto _ : state) {
        resetPeakMemory();
        const long start = readStatusKiB("VmRSS:");
        std::ifstream stream(input, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        redactor.redact(text);
        std::ofstream(input.string() + ".redacted", std::ios::binary) << text;
        peak = std::max(peak, readStatusKiB("VmHWM:") - start);
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(input)));
    std::filesystem::remove(input.string() + ".redacted");
}
BENCHMARK(BM_RedactLogFileInMemory)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_CopyLogFile(benchmark::State& state)
{
    const std::filesystem::path& input = largeLogFile(static_cast<std::size_t>(state.range(0)));
    const std::filesystem::path output = input.string() + ".copy";
    for (auto _ : state) {
        std::filesystem::copy_file(input, output, std::filesystem::copy_options::overwrite_existing);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(input)));
    std::filesystem::remove(output);
}
BENCHMARK(BM_CopyLogFile)->Arg(100)->Unit(benchmark::kMillisecond);

// The log file goes when the program ends.
struct LogFileRemover {
    ~LogFileRemover()
    {
        std::error_code error;
        std::filesystem::remove(std::filesystem::temp_directory_path() /
                                    ("ferun_bench_log_" + std::to_string(::getpid()) + ".log"),
                                error);
    }
} logFileRemover;

} // namespace
