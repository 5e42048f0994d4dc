#pragma once

#include "Ferun/Core/DefaultInitAllocator.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ferun::core {

// The bytes of a packet: a vector of char whose growth for bytes about to be written costs no
// fill. resize() and a size given on construction zero-fill new bytes as std::vector<char>
// does, so code that grows a packet and reads the new bytes sees what it always saw; a writer
// that overwrites every new byte at once grows with resizeForOverwrite() instead, which leaves
// them as they are.
//
// It reads and compares like a std::vector<char> and converts to one (a copy), so that code
// holding a packet's bytes as a plain vector (a test's expected bytes, a file) works with it
// unchanged.
class PacketBuffer : public std::vector<char, DefaultInitAllocator<char>> {
    using Base = std::vector<char, DefaultInitAllocator<char>>;

public:
    using Base::Base;
    using Base::operator=;
    PacketBuffer() = default;
    explicit PacketBuffer(size_type size) : Base(size, '\0') {}
    explicit PacketBuffer(const std::vector<char>& bytes) : Base(bytes.begin(), bytes.end()) {}

    PacketBuffer& operator=(const std::vector<char>& bytes)
    {
        assign(bytes.begin(), bytes.end());
        return *this;
    }

    operator std::vector<char>() const { return std::vector<char>(begin(), end()); }

    void resize(size_type size) { Base::resize(size, '\0'); }
    void resize(size_type size, char value) { Base::resize(size, value); }
    // Grows or shrinks to size; new bytes are left unset, for the caller to write every one.
    void resizeForOverwrite(size_type size) { Base::resize(size); }

    friend bool operator==(const PacketBuffer& left, const PacketBuffer& right)
    {
        return static_cast<const Base&>(left) == static_cast<const Base&>(right);
    }
    friend bool operator==(const PacketBuffer& left, const std::vector<char>& right)
    {
        return left.size() == right.size() && std::equal(left.begin(), left.end(), right.begin());
    }
};

} // namespace ferun::core
