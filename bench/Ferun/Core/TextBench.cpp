#include "Ferun/Core/MarkdownParser.h"
#include "Ferun/Core/UTF32String.h"

#include <benchmark/benchmark.h>
#include <boost/locale/encoding_utf.hpp>
#include <md4c.h>

#include <string>

namespace {

// The text repeated up to the size. A function of its own, not a lambda: the compiler tries to
// work out a lambda's result as a constant and spends seconds on the loop before it gives up.
std::string repeatedText(const std::string& text, std::size_t size)
{
    std::string repeated;
    while (repeated.size() < size) {
        repeated += text;
    }
    return repeated;
}

// Patch notes as they are written: headings, lists, emphasis, code and links, repeated to 1 MiB.
const std::string& markdownDocument()
{
    static const std::string document = [] {
        const std::string section = "# Version 1.14\n\n"
                                    "## Balance\n\n"
                                    "Archers now cost **40** gold instead of *45*, and the `<Tower>` range grows "
                                    "by one tile. See [the forum](https://example.org/notes) for details.\n\n"
                                    "- Faster path finding on large maps\n"
                                    "- Fixed a crash when loading a save from *an older version*\n"
                                    "- Mods can set `speed` and `armor`\n\n"
                                    "> Saves from 1.12 load; saves from 1.10 do not.\n\n"
                                    "    map = load(\"Islands\");\n    map.seed = 42;\n\n"
                                    "---\n\n";
        std::string text = repeatedText(section, 1U << 20);
        text.resize(1U << 20);
        return text;
    }();
    return document;
}

void markdownConversion(benchmark::State& state)
{
    const std::string& document = markdownDocument();
    const ferun::core::MarkdownParser parser;
    for (auto _ : state) {
        benchmark::DoNotOptimize(parser.parse(document));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
    state.counters["outputRatio"] = static_cast<double>(parser.parse(document).size()) / static_cast<double>(document.size());
}
BENCHMARK(markdownConversion)->Unit(benchmark::kMillisecond);

void markdownConversionUntrusted(benchmark::State& state)
{
    const std::string& document = markdownDocument();
    const ferun::core::MarkdownParser parser;
    for (auto _ : state) {
        benchmark::DoNotOptimize(parser.parseUntrusted(document));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
}
BENCHMARK(markdownConversionUntrusted)->Unit(benchmark::kMillisecond);

// The Markdown parser alone with callbacks that do nothing: the floor of the conversion.
int ignoreBlock(MD_BLOCKTYPE, void*, void*) { return 0; }
int ignoreSpan(MD_SPANTYPE, void*, void*) { return 0; }
int ignoreText(MD_TEXTTYPE, const MD_CHAR*, MD_SIZE, void*) { return 0; }

void markdownParserAlone(benchmark::State& state)
{
    const std::string& document = markdownDocument();
    const MD_PARSER parser = {0, 0, ignoreBlock, ignoreBlock, ignoreSpan, ignoreSpan, ignoreText, nullptr, nullptr};
    for (auto _ : state) {
        benchmark::DoNotOptimize(md_parse(document.data(), static_cast<MD_SIZE>(document.size()), &parser, nullptr));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
}
BENCHMARK(markdownParserAlone)->Unit(benchmark::kMillisecond);

// 64 MiB of text: argument 0 is plain ASCII, 1 a mix of one- to four-byte characters as
// translated captions have them.
const std::string& utf8Text(std::int64_t kind)
{
    static const std::string ascii =
        repeatedText("Archers now cost 40 gold instead of 45, and the tower range grows by one tile.\n", 64U << 20);
    static const std::string mixed =
        repeatedText("Bogenschützen kosten 40 Gold; Стрелки стоят 40 золота; 弓兵は40ゴールド 🏹.\n", 64U << 20);
    return kind == 0 ? ascii : mixed;
}

// The output buffers are kept between iterations: a fresh 256 MiB buffer per run would
// measure the page faults of the machine, not the decoding.
void decodeUTF8(benchmark::State& state)
{
    const std::string& text = utf8Text(state.range(0));
    std::u32string decoded(text.size(), U'\0'); // touched once, before the clock runs
    for (auto _ : state) {
        decoded.clear();
        ferun::core::UTF32String::appendUTF8(decoded, text.data(), text.size());
        benchmark::DoNotOptimize(decoded.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(decodeUTF8)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor: every byte widened to one code point, no decoding at all.
void widenBytes(benchmark::State& state)
{
    const std::string& text = utf8Text(state.range(0));
    std::u32string widened(text.size(), U'\0');
    for (auto _ : state) {
        char32_t* out = widened.data();
        for (const char byte : text) {
            *out++ = static_cast<unsigned char>(byte);
        }
        benchmark::DoNotOptimize(widened.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(widenBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The library skip conversion our decoder replaces; it makes a new string each time.
void decodeUTF8Library(benchmark::State& state)
{
    const std::string& text = utf8Text(state.range(0));
    for (auto _ : state) {
        const std::u32string decoded = boost::locale::conv::utf_to_utf<char32_t>(text, boost::locale::conv::skip);
        benchmark::DoNotOptimize(decoded.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(decodeUTF8Library)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
