// Redaction of a crash report: any text, any documents folder and user name must come out
// without a crash, every scan must give what its regular expression gives, and the stream
// must give what the whole text gives.
#include "FaultCourier/Redactor.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

template <typename Scan>
void compare(const std::string& text, Scan scan, const std::regex& pattern, const char* replacement)
{
    std::string scanned = text;
    scan(scanned);
    check(scanned == std::regex_replace(text, pattern, replacement));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The first two lines choose the documents folder and the user name.
    const std::size_t firstEnd = input.find('\n');
    const std::size_t secondEnd = firstEnd == std::string::npos ? std::string::npos : input.find('\n', firstEnd + 1);
    const std::string documents = input.substr(0, firstEnd);
    const std::string userName =
        firstEnd == std::string::npos ? std::string() : input.substr(firstEnd + 1, secondEnd - firstEnd - 1);
    std::string text = secondEnd == std::string::npos ? input : input.substr(secondEnd + 1);

    using faultcourier::Redactor;
    const Redactor redactor(documents, userName);
    std::string redacted = text;
    redactor.redact(redacted);

    // The stream gives the same report whatever the pieces and chunks.
    struct Collected : Redactor::Output {
        void append(std::string_view piece) override { text.append(piece); }
        std::uint64_t size() const override { return text.size(); }
        void truncate(std::uint64_t size) override { text.resize(size); }
        std::string text;
    } output;
    const std::size_t piece = 1 + size % 13;
    Redactor::Stream stream(redactor, output, text.size() + 1, 1 + size % 97);
    for (std::size_t position = 0; position < text.size(); position += piece) {
        stream.write(std::string_view(text).substr(position, piece));
    }
    stream.finish();
    check(output.text == redacted);

    // The reference expressions recurse once per character; keep their texts short.
    if (text.size() <= 512) {
        static const std::regex quotedName(R"(name is \".+\")");
        static const std::regex playerName(R"(General/UserName: .+)");
        static const std::regex layer(R"(layer (.) \".+\")");
        static const std::regex ipv4(R"((\d{1,3}\.\d{1,3}\.\d{1,3})\.\d{1,3}([^\d]))");
        static const std::regex ipv6(R"(([\da-f]{1,4}:[\da-f]{1,4}:[\da-f]{1,4}:[\da-f]{1,4}:[\da-f]{1,4}:)"
                                     R"([\da-f]{1,4}):[\da-f]{1,4}:[\da-f]{1,4})");
        static const std::regex environment(R"(Logging environment variables[\S\s]*Logged environment variables\.)");
        // Through a shared scratch buffer, as a whole redaction runs them.
        std::string scratch;
        compare(text, [&](std::string& value) { Redactor::replaceQuotedNames(value, &scratch); }, quotedName,
                "name is <redacted>");
        compare(text, [&](std::string& value) { Redactor::replacePlayerNameEntries(value, &scratch); }, playerName,
                "General/UserName: <redacted>");
        compare(text, [&](std::string& value) { Redactor::replaceLayerNames(value, &scratch); }, layer,
                "layer $1 <redacted>");
        compare(text, [&](std::string& value) { Redactor::replaceIPv4Hosts(value, &scratch); }, ipv4, "$1.XXX$2");
        compare(text, [&](std::string& value) { Redactor::replaceIPv6Hosts(value, &scratch); }, ipv6,
                "$1:XXXX:XXXX");
        compare(text, Redactor::replaceEnvironmentBlock, environment, "<redacted environment variables>");
    }
    return 0;
}
