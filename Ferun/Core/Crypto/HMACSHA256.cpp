#include "Ferun/Core/Crypto/HMACSHA256.h"

#include "Ferun/Core/Exception.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <limits>

namespace ferun::crypto {

HMACSHA256::HMACSHA256(const std::string& key, const std::string& message)
{
    FERUN_ASSERT(key.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max()));
    unsigned int length = 0;
    const unsigned char* result =
        HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
             message.size(), value.data(), &length);
    FERUN_ASSERT(result != nullptr && length == value.size());
}

void HMACSHA256::process(const std::string&) {}

} // namespace ferun::crypto
