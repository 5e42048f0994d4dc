#include "Ferun/Core/Crypto/Base64.h"

#include <openssl/bio.h>
#include <openssl/evp.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace ferun::crypto {

namespace {

struct ChainDeleter {
    void operator()(BIO* chain) const { BIO_free_all(chain); }
};
using Chain = std::unique_ptr<BIO, ChainDeleter>;

// OpenSSL counts bytes in ints.
constexpr std::size_t maxStep = static_cast<std::size_t>(std::numeric_limits<int>::max()) / 4 * 3;

} // namespace

std::string encodeBase64(const std::string& bytes)
{
    BIO* filter = BIO_new(BIO_f_base64());
    BIO* memory = BIO_new(BIO_s_mem());
    if (filter == nullptr || memory == nullptr) {
        BIO_free(filter);
        BIO_free(memory);
        return {};
    }
    BIO_set_flags(filter, BIO_FLAGS_BASE64_NO_NL);
    const Chain chain(BIO_push(filter, memory));
    for (std::size_t offset = 0; offset < bytes.size();) {
        const std::size_t step = std::min(maxStep, bytes.size() - offset);
        const int written = BIO_write(chain.get(), bytes.data() + offset, static_cast<int>(step));
        if (written <= 0) {
            return {};
        }
        offset += static_cast<std::size_t>(written);
    }
    if (BIO_flush(chain.get()) != 1) {
        return {};
    }
    char* data = nullptr;
    const long length = BIO_get_mem_data(memory, &data);
    return length > 0 ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

std::string decodeBase64(const std::string& text)
{
    if (text.empty() || text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return {};
    }
    BIO* filter = BIO_new(BIO_f_base64());
    BIO* memory = BIO_new_mem_buf(text.data(), static_cast<int>(text.size()));
    if (filter == nullptr || memory == nullptr) {
        BIO_free(filter);
        BIO_free(memory);
        return {};
    }
    BIO_set_flags(filter, BIO_FLAGS_BASE64_NO_NL);
    const Chain chain(BIO_push(filter, memory));
    std::string result(text.size(), '\0');
    const int length = BIO_read(chain.get(), result.data(), static_cast<int>(result.size()));
    if (length <= 0) {
        return {};
    }
    result.resize(static_cast<std::size_t>(length));
    return result;
}

} // namespace ferun::crypto
