#include "Ferun/Core/Crypto/Base64.h"

#include <gtest/gtest.h>

using ferun::crypto::decodeBase64;
using ferun::crypto::encodeBase64;

TEST(Base64, StandardVectorsBothWays)
{
    // RFC 4648, section 10.
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(encodeBase64(plain), encoded);
        EXPECT_EQ(decodeBase64(encoded), plain);
    }
}

TEST(Base64, LongInputStaysOnOneLineAndZeroBytesSurvive)
{
    std::string bytes;
    for (int index = 0; index < 256; ++index) {
        bytes += static_cast<char>(index);
    }
    EXPECT_EQ(encodeBase64(bytes.substr(0, 100)).size(), 136u);
    const std::string encoded = encodeBase64(bytes + bytes);
    EXPECT_EQ(encoded.find('\n'), std::string::npos);
    EXPECT_EQ(decodeBase64(encoded), bytes + bytes);
}

TEST(Base64, BadInputGivesNoMoreThanItHolds)
{
    EXPECT_EQ(decodeBase64("!!!!"), "");
    EXPECT_EQ(decodeBase64("\n"), "");
    // A line break ends decoding on one line: the second line is never read.
    const std::string broken = encodeBase64(std::string(60, 'a')).insert(40, "\n");
    EXPECT_LT(decodeBase64(broken).size(), 60u);
}
