#include "FaultCourier/Redactor.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <regex>

using faultcourier::Redactor;

namespace {

// The rules as regular expressions over the whole text: the reference that the scans
// must reproduce exactly. Only usable on short texts.
struct ReferenceRule {
    const char* name;
    std::function<void(std::string&)> scan;
    std::regex pattern;
    const char* replacement;
};

std::vector<ReferenceRule> makeReferenceRules()
{
    return {
        {"environment", Redactor::replaceEnvironmentBlock,
         std::regex(R"(Logging environment variables[\S\s]*Logged environment variables\.)"),
         "<redacted environment variables>"},
        {"quoted name", [](std::string& value) { Redactor::replaceQuotedNames(value); },
         std::regex(R"(name is \".+\")"), "name is <redacted>"},
        {"player name", [](std::string& value) { Redactor::replacePlayerNameEntries(value); },
         std::regex(R"(General/UserName: .+)"), "General/UserName: <redacted>"},
        {"layer", [](std::string& value) { Redactor::replaceLayerNames(value); }, std::regex(R"(layer (.) \".+\")"),
         "layer $1 <redacted>"},
        {"IPv4", [](std::string& value) { Redactor::replaceIPv4Hosts(value); },
         std::regex(R"((\d{1,3}\.\d{1,3}\.\d{1,3})\.\d{1,3}([^\d]))"), "$1.XXX$2"},
        {"IPv6", [](std::string& value) { Redactor::replaceIPv6Hosts(value); },
         std::regex(R"(([\da-f]{1,4}:[\da-f]{1,4}:[\da-f]{1,4}:[\da-f]{1,4}:[\da-f]{1,4}:[\da-f]{1,4}))"
                    R"(:[\da-f]{1,4}:[\da-f]{1,4})"),
         "$1:XXXX:XXXX"},
    };
}

void expectSameAsReference(const ReferenceRule& rule, const std::string& input)
{
    std::string scanned = input;
    rule.scan(scanned);
    EXPECT_EQ(scanned, std::regex_replace(input, rule.pattern, rule.replacement))
        << rule.name << " on \"" << input << "\"";
}

std::string redact(const std::string& documents, const std::string& userName, std::string text)
{
    return Redactor(documents, userName).redact(text);
}

} // namespace

TEST(RedactorTest, EachRuleGivesTheResultOfItsExpression)
{
    const std::vector<std::string> inputs = {
        "",
        "nothing to see here\n",
        "a Logging environment variables ...\nA=1\nLogged environment variables.\nrest",
        "Logging environment variables\nx\nLogged environment variables.\nmid\n"
        "Logging environment variables\ny\nLogged environment variables. end",
        "Logged environment variables. before Logging environment variables",
        "Logging environment variablesLogged environment variables.",
        "Logging environment variables only",
        "Player name is \"Bob\" and \"more\" then\nnext name is \"x\"",
        "name is \"\"\nname is \"\"\"\nname is \"a\r\"b\"",
        "name is \"open\nname is \"x\" name is \"y\"",
        "General/UserName: Alice\nGeneral/UserName: \nGeneral/UserName: \r\nGeneral/UserName: x",
        "General/UserName: ",
        "layer 3 \"Sky box\"\nlayer  \"a\"\nlayer x \"\"\nlayer x \"\"\"\nlayer \n \"a\"",
        "layer layer 1 \"q\" \"r\"",
        "10.0.0.1 and 192.168.100.200. and 1.2.3.4\n5.6.7.8",
        "1234.5.6.7x 1.2.3.4567x 1.2.3.4.5.6.7.8 9.9.9.9",
        "v1.14.2.11697 build 0.0.0.0:80",
        "fe80:0:0:0:202:b3ff:fe1e:8329 and FE80:0:0:0:202:B3FF:FE1E:8329 and fe80::1",
        "abcde:1:2:3:4:5:6:7 1:2:3:4:5:6:7:89abc 1:2:3:4:5:6:7: 1:2:3:4:5:6:7:8:9:a:b:c:d:e:f",
    };
    const auto rules = makeReferenceRules();
    for (const auto& rule : rules) {
        for (const auto& input : inputs) {
            expectSameAsReference(rule, input);
        }
    }

    // Random texts built from the pieces the rules look for.
    const std::vector<std::string> pieces = {
        "Logging environment variables", "Logged environment variables.", "name is \"", "General/UserName: ",
        "layer ", "\"", "\n", "\r", " ", ".", ":", "1", "22", "333", "4444", "a", "f", "g", "A", "x", "layer 1 \""};
    std::mt19937 random(1234);
    for (int round = 0; round < 3000; ++round) {
        std::string input;
        const int count = static_cast<int>(random() % 24);
        for (int piece = 0; piece < count; ++piece) {
            input += pieces[random() % pieces.size()];
        }
        for (const auto& rule : rules) {
            expectSameAsReference(rule, input);
        }
        if (HasFailure()) {
            break;
        }
    }
}

TEST(RedactorTest, RedactsARealisticLog)
{
    const std::string log = "[2026-Dec-14 05:00:00 UTC] Initializing core ...\n"
                            "[2026-Dec-14 05:00:00 UTC] /opt/game/Brennix -AUTH_PASSWORD=s3cr3t -EpicPortal \n"
                            "[2026-Dec-14 05:00:00 UTC] Logging environment variables ...\n"
                            "[2026-Dec-14 05:00:00 UTC] HOME=/home/alice\n"
                            "[2026-Dec-14 05:00:00 UTC] USER=alice\n"
                            "[2026-Dec-14 05:00:00 UTC] Logged environment variables.\n"
                            "[2026-Dec-14 05:00:00 UTC] User data path: /home/alice/Documents/Ferun/Brennix\n"
                            "[2026-Dec-14 05:00:00 UTC] Other profile: /home/bob/x\n"
                            "[2026-Dec-14 05:00:00 UTC] General/UserName: Alice Liddell\n"
                            "[2026-Dec-14 05:00:00 UTC] Player name is \"Alice Liddell\".\n"
                            "[2026-Dec-14 05:00:00 UTC] Alice joined from 192.168.1.20:6120 and fe80:0:0:0:202:b3ff:fe1e:8329\n"
                            "[2026-Dec-14 05:00:00 UTC] Malice is not a name.\n"
                            "[2026-Dec-14 05:00:00 UTC] Set environment variable: EOS_API_KEY=abc\n"
                            "[2026-Dec-14 05:00:00 UTC] Set environment variable: EOS_LOCALE=en\n";
    const std::string expected = "[2026-Dec-14 05:00:00 UTC] Initializing core ...\n"
                                 "[2026-Dec-14 05:00:00 UTC] /opt/game/Brennix -AUTH_PASSWORD=******** -EpicPortal \n"
                                 "[2026-Dec-14 05:00:00 UTC] <redacted environment variables>\n"
                                 "[2026-Dec-14 05:00:00 UTC] User data path: <redacted>/Documents/Ferun/Brennix\n"
                                 "[2026-Dec-14 05:00:00 UTC] Other profile: <redacted>/bob/x\n"
                                 "[2026-Dec-14 05:00:00 UTC] General/UserName: <redacted>\n"
                                 "[2026-Dec-14 05:00:00 UTC] Player name is <redacted>.\n"
                                 "[2026-Dec-14 05:00:00 UTC] <redacted> joined from 192.168.1.XXX:6120 and "
                                 "fe80:0:0:0:202:b3ff:XXXX:XXXX\n"
                                 "[2026-Dec-14 05:00:00 UTC] Malice is not a name.\n"
                                 "[2026-Dec-14 05:00:00 UTC] Set environment variable: EOS_API_KEY=********\n"
                                 "[2026-Dec-14 05:00:00 UTC] Set environment variable: EOS_LOCALE=en\n";
    EXPECT_EQ(redact("/home/alice/Documents", "Alice", log), expected);
}

TEST(RedactorTest, ProfilePathsAreRemovedLiterallyAndNeverTheRoot)
{
    struct Case {
        std::string documents;
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        // The profile before its parent: a path inside the profile keeps what follows it.
        {"/home/alice/Documents", "/home/alice/.cache /home/bob /usr/lib", "<redacted>/.cache <redacted>/bob /usr/lib"},
        {"/home/alice/Documents/", "/home/alice/x", "<redacted>/x"},
        {"/home/a.b(c)[d]+$^/Documents", "/home/a.b(c)[d]+$^/x /home/aXb(c)[d]+$^/y",
         "<redacted>/x <redacted>/aXb(c)[d]+$^/y"},
        // Matching is case-sensitive.
        {"/home/alice/Documents", "/HOME/ALICE/x", "/HOME/ALICE/x"},
        // A documents folder right below the root, or the root user's: the root stays.
        {"/Documents", "/usr/lib/x.so /Documents/Ferun", "/usr/lib/x.so /Documents/Ferun"},
        {"/root/Documents", "/root/Documents/Ferun /usr/lib", "<redacted>/Documents/Ferun /usr/lib"},
        {"/", "/usr/lib", "/usr/lib"},
        {"Documents", "/usr/lib", "/usr/lib"},
        // A backslash is a file name character here; the parent of the profile goes first.
        {"/home/a\\b/Documents", "/home/a\\b/x /home/a/b/y", "<redacted>/x <redacted>/a/b/y"},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(redact(entry.documents, "", entry.input), entry.expected) << entry.documents;
    }
}

TEST(RedactorTest, SecretsAndTheUserNameAreRemovedEverywhere)
{
    struct Case {
        std::string userName;
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"", "x -AUTH_PASSWORD=code y\n-AUTH_PASSWORD=\n", "x -AUTH_PASSWORD=******** y\n-AUTH_PASSWORD=\n"},
        {"", "x --AUTH_PASSWORD=code y\n--Auth_Password=c2\n", "x --AUTH_PASSWORD=******** y\n--Auth_Password=********\n"},
        // An environment block cut short still loses its secret values.
        {"", "[2026-Dec-14 05:00:00 UTC] Logging environment variables ...\n"
             "[2026-Dec-14 05:00:00 UTC] API_TOKEN=t0k3n\n"
             "[2026-Dec-14 05:00:00 UTC] PATH=/bin\n"
             "DB_PASSWORD=pw\r\n",
         "[2026-Dec-14 05:00:00 UTC] Logging environment variables ...\n"
         "[2026-Dec-14 05:00:00 UTC] API_TOKEN=********\n"
         "[2026-Dec-14 05:00:00 UTC] PATH=/bin\n"
         "DB_PASSWORD=********\r\n"},
        {"Alice", "Alice, alice, Alice_2, Alice.\n", "<redacted>, alice, Alice_2, <redacted>.\n"},
        {"J\xC3\xB6rg", "J\xC3\xB6rg J\xC3\xB6rgen", "<redacted> J\xC3\xB6rgen"},
        {"[X]", "a[X]b", "a<redacted>b"},
        // A name with a line break goes whole, before the rules that end at a line's end.
        {"Alice\nLiddell", "General/UserName: Alice\nLiddell\nname is \"Alice\nLiddell\" here\n",
         "General/UserName: <redacted>\nname is <redacted> here\n"},
        // Passwords in addresses, and the exchange code in any letter case.
        {"", "proxy http://bob:pw1@proxy:8080/x and https://example.com/a:b@c\n-auth_password=lower x\n",
         "proxy http://bob:********@proxy:8080/x and https://example.com/a:b@c\n-auth_password=******** x\n"},
        // A single letter names nobody.
        {"a", "a b a", "a b a"},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(redact("/home/alice/Documents", entry.userName, entry.input), entry.expected) << entry.input;
    }
}

TEST(RedactorTest, MegabytesOfLogGiveTheSameResultAsTheirLines)
{
    // Complete lines do not influence each other, so a large log redacts to its redacted
    // lines; the environment block spans megabytes of text between its markers.
    const std::string chunk = "[2026-Dec-14 05:00:00 UTC] Connected to 10.1.2.3:6120 as \"Alice\", "
                              "name is \"Alice\", from /home/alice/x\n"
                              "[2026-Dec-14 05:00:00 UTC] layer 2 \"Clouds\" 1:2:3:4:5:6:7:8 v1.14.2.11697\n";
    const Redactor redactor("/home/alice/Documents", "Alice");
    std::string redactedChunk = chunk;
    redactor.redact(redactedChunk);

    std::string log;
    std::string expected;
    for (int copy = 0; copy < 20000; ++copy) {
        log += chunk;
        expected += redactedChunk;
    }
    std::string environment = "Logging environment variables ...\n";
    for (int line = 0; line < 100000; ++line) {
        environment += "VARIABLE_" + std::to_string(line) + "=value\n";
    }
    environment += "Logged environment variables.\n";
    log = environment + log + environment;
    expected = "<redacted environment variables>\n";
    ASSERT_GT(log.size(), 5'000'000u);
    redactor.redact(log);
    EXPECT_EQ(log, expected);

    std::string lines;
    for (int copy = 0; copy < 20000; ++copy) {
        lines += chunk;
    }
    std::string expectedLines;
    for (int copy = 0; copy < 20000; ++copy) {
        expectedLines += redactedChunk;
    }
    redactor.redact(lines);
    EXPECT_EQ(lines, expectedLines);
    EXPECT_EQ(redactedChunk.find("alice"), std::string::npos);
}

namespace {

class Collected : public Redactor::Output {
public:
    void append(std::string_view piece) override { text.append(piece); }
    std::uint64_t size() const override { return text.size(); }
    void truncate(std::uint64_t size) override { text.resize(size); }
    std::string text;
};

} // namespace

TEST(RedactorTest, AStreamGivesTheResultOfTheWholeText)
{
    // The environment block spans pieces and chunks, is cut short or comes twice; a user name
    // with line breaks meets chunk ends; every split of the text gives the same report.
    const std::string environment = "[2026-Dec-14 05:00:00 UTC] Logging environment variables ...\n"
                                    "[2026-Dec-14 05:00:00 UTC] API_TOKEN=t0k3n\n"
                                    "[2026-Dec-14 05:00:00 UTC] HOME=/home/alice\n"
                                    "[2026-Dec-14 05:00:00 UTC] Logged environment variables.\n";
    std::string lines;
    for (int line = 0; line < 40; ++line) {
        lines += "[2026-Dec-14 05:00:00 UTC] Turn " + std::to_string(line) +
                 ": Alice\nLiddell at /home/alice/x from 10.0.0." + std::to_string(line) + " name is \"Bob\"\n";
    }
    const std::vector<std::string> texts = {
        lines + environment + lines,
        environment + lines + environment + "tail Logged environment variables. after\n" + lines,
        lines + "[2026-Dec-14 05:00:00 UTC] Logging environment variables ...\nDB_PASSWORD=pw\n" + lines,
        "x Logging environment variables Logged environment variables. y\nno line end",
        "",
    };
    const Redactor redactor("/home/alice/Documents", "Alice\nLiddell");
    for (const std::string& text : texts) {
        std::string expected = text;
        redactor.redact(expected);
        for (const std::size_t chunk : {std::size_t(1), std::size_t(50), std::size_t(333), std::size_t(65536)}) {
            for (const std::size_t piece : {std::size_t(1), std::size_t(7), std::size_t(4096)}) {
                Collected output;
                Redactor::Stream stream(redactor, output, 1 << 20, chunk);
                for (std::size_t position = 0; position < text.size(); position += piece) {
                    stream.write(std::string_view(text).substr(position, piece));
                }
                stream.finish();
                ASSERT_EQ(output.text, expected) << "chunk " << chunk << ", piece " << piece;
            }
        }
    }
    std::string first = texts[0];
    EXPECT_EQ(redactor.redact(first).find("Liddell"), std::string::npos);
}
