#include "Ferun/Network/WebRequest.h"

#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>

using ferun::network::escapeURL;
using ferun::network::urlCharacters;
using ferun::network::WebRequest;

TEST(WebRequestTest, EscapesEveryByteOutsideTheAddressCharacters)
{
    struct Case {
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"https://reports.example/a b", "https://reports.example/a%20b"},
        {"https://reports.example/a%20b", "https://reports.example/a%20b"},
        {"caf\xC3\xA9", "caf%c3%a9"},
        {"tab\there", "tab%09here"},
        {std::string("nul\0byte", 8), "nul%00byte"},
        {"quote\"<>\\^`{|}", "quote%22%3c%3e%5c%5e%60%7b%7c%7d"},
        {"\x7F\xFF", "%7f%ff"},
        {":/?#[]@!$&'()*+,;=-._~%", ":/?#[]@!$&'()*+,;=-._~%"},
        {"", ""},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(escapeURL(entry.input, urlCharacters), entry.expected) << entry.input;
        EXPECT_EQ(WebRequest(entry.input).url, entry.expected);
        // Escaping what is already escaped changes nothing.
        EXPECT_EQ(escapeURL(entry.expected, urlCharacters), entry.expected);
    }
}

TEST(WebRequestTest, AddressCharactersAreTheUnreservedAndReservedSetAndThePercentSign)
{
    EXPECT_EQ(std::count(urlCharacters.begin(), urlCharacters.end(), true), 85);
    for (int byte = 0; byte < 256; ++byte) {
        const std::string single(1, static_cast<char>(byte));
        const std::string escaped = escapeURL(single, urlCharacters);
        EXPECT_TRUE(escaped == single || escaped.size() == 3) << byte;
    }
}

TEST(WebRequestTest, DefaultsAndBodyFromFile)
{
    WebRequest request("http://127.0.0.1/");
    EXPECT_EQ(request.method, WebRequest::Method::GET);
    EXPECT_TRUE(request.verifyPeer);
    EXPECT_TRUE(request.body.empty());

    ferun::test::TempDirectory directory;
    const std::string content("line\r\nwith\0nul\n", 15);
    ferun::test::writeFile(directory / "report.log", content);
    request.setBodyFromFile(directory / "report.log");
    EXPECT_EQ(std::string(request.body.begin(), request.body.end()), content);

    // A file that cannot be read leaves an empty body, not the previous one.
    request.setBodyFromFile(directory / "missing.log");
    EXPECT_TRUE(request.body.empty());
    request.setBodyFromFile(directory.getPath());
    EXPECT_TRUE(request.body.empty());
}
