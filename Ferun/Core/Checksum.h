#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace ferun::core {

// An accumulator of a checksum over bytes, strings and whole files.
class Checksum {
public:
    virtual ~Checksum() = default;

    // The checksum of everything processed.
    virtual std::uint32_t value() const = 0;
    virtual void process(const std::string& text) = 0;
    virtual void process(const void* data, std::uint64_t size) = 0;
    virtual void reset(std::uint32_t initial) = 0;

    // Adds a whole file, streamed through a small buffer. A file that cannot be opened is only
    // logged and leaves the accumulator as it was.
    void processFile(const std::filesystem::path& path);

protected:
    Checksum() = default;
    Checksum(const Checksum&) = default;
    Checksum& operator=(const Checksum&) = default;
};

} // namespace ferun::core
