#include "Ferun/Core/Crypto/HMACSHA256.h"
#include "Ferun/Core/MachineIdentifier.h"
#include "Ferun/Core/LexicalCast.h"

#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>

using ferun::crypto::HMACSHA256;

namespace {

std::string fullHex(const std::string& bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const char character : bytes) {
        const auto byte = static_cast<unsigned char>(character);
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

} // namespace

TEST(HMACSHA256, KnownDigestsWithKeyAndMessageInTheirRoles)
{
    // RFC 4231, test cases 1 and 2.
    EXPECT_EQ(fullHex(HMACSHA256::getBytes(HMACSHA256(std::string(20, '\x0b'), "Hi There").getValue())),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    HMACSHA256 digest("Jefe", "what do ya want for nothing?");
    EXPECT_EQ(fullHex(HMACSHA256::getBytes(digest.getValue())),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // Swapped roles give another digest.
    EXPECT_NE(HMACSHA256("what do ya want for nothing?", "Jefe").getValue(), digest.getValue());

    // The digest is complete at construction: processing adds nothing.
    const auto before = digest.getValue();
    digest.process(std::string("more"));
    digest.process(HMACSHA256("a", "b"));
    EXPECT_EQ(digest.getValue(), before);
}

TEST(HMACSHA256, BytesKeepZeros)
{
    boost::array<unsigned char, 32> value{};
    value[5] = 0xA0;
    const std::string bytes = HMACSHA256::getBytes(value);
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(bytes[0], '\0');
    EXPECT_EQ(static_cast<unsigned char>(bytes[5]), 0xA0);
}

TEST(MachineID, StableHexOfTheDigestOfTheFixedTextUnderTheMachineId)
{
    const std::filesystem::path machineIdFile = "/etc/machine-id";
    if (!std::filesystem::exists(machineIdFile)) {
        GTEST_SKIP() << "no /etc/machine-id on this machine";
    }
    const std::string& key = ferun::crypto::getMachineIDKey();
    ASSERT_EQ(key.size(), 32u);

    std::string machineId = ferun::test::readFile(machineIdFile);
    if (!machineId.empty() && machineId.back() == '\n') {
        machineId.pop_back();
    }
    const std::string identifier = ferun::crypto::getMachineID(key);
    EXPECT_EQ(identifier, ferun::core::toHexString(HMACSHA256::getBytes(HMACSHA256(machineId, key).getValue())));
    // The same digest computed apart from our wrapper: OpenSSL's one-shot HMAC, with the
    // machine's id as the key and the fixed text as the message.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    ASSERT_NE(HMAC(EVP_sha256(), machineId.data(), static_cast<int>(machineId.size()),
                   reinterpret_cast<const unsigned char*>(key.data()), key.size(), digest, &digestLength),
              nullptr);
    EXPECT_EQ(identifier, ferun::core::toHexString(std::string(reinterpret_cast<const char*>(digest), digestLength)));
    EXPECT_GE(identifier.size(), 32u);
    EXPECT_LE(identifier.size(), 64u);
    EXPECT_EQ(identifier.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(ferun::crypto::getMachineID(key), identifier);
    EXPECT_NE(ferun::crypto::getMachineID("another fixed text"), identifier);
    // The system's own id does not show through.
    EXPECT_EQ(identifier.find(machineId), std::string::npos);
}
