#pragma once

#include "Ferun/Core/Crypto/Hash.h"

#include <boost/array.hpp>

#include <string>

namespace ferun::crypto {

// HMAC-SHA256 of a message under a key, both raw bytes, computed at construction.
class HMACSHA256 : public Hash<boost::array<unsigned char, 32>> {
public:
    HMACSHA256(const std::string& key, const std::string& message);

    // The whole digest is made at construction; nothing can be added afterwards.
    void process(const std::string& data) override;
    using Hash::process;
};

} // namespace ferun::crypto
