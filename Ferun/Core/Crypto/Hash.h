#pragma once

#include <string>

namespace ferun::crypto {

// The base of digests over a fixed-size value type (an array of bytes).
template<class Value>
class Hash {
public:
    virtual ~Hash() = default;

    // Feeds another digest's bytes to this one.
    virtual void process(const Hash<Value>& other) { process(getBytes(other.value)); }
    // Adds data to the digest.
    virtual void process(const std::string& data) = 0;

    const Value& getValue() const { return value; }

    // The digest's bytes as a text of exactly the value's size, zero bytes included.
    static std::string getBytes(const Value& digest)
    {
        return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
    }

protected:
    Value value{};
};

} // namespace ferun::crypto
