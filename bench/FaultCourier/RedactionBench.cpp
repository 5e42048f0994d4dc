// Redaction of a 10 MB game log beside a plain copy of the same bytes (the floor for ten
// passes over the text) and beside the regular expressions on a piece small enough for them.
#include "FaultCourier/Redactor.h"

#include <benchmark/benchmark.h>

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
