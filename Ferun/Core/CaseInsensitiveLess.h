#pragma once

#include <cctype>
#include <cstddef>
#include <string>

namespace ferun::core {

// Orders keys so that keys differing only in letter case are one key, as the platforms' lobby
// data does. Bytes compare as unsigned after folding each with toupper and then tolower, and
// the end of the left text counts as its terminating zero byte, so "ab" comes before "abc".
struct CaseInsensitiveLess {
    bool operator()(const std::string& left, const std::string& right) const
    {
        const std::size_t count = left.size() < right.size() ? left.size() : right.size();
        for (std::size_t index = 0; index < count; ++index) {
            const int a = fold(static_cast<unsigned char>(left[index]));
            const int b = fold(static_cast<unsigned char>(right[index]));
            if (a != b) {
                return a < b;
            }
        }
        return left.size() < right.size();
    }

    static int fold(unsigned char byte) { return std::tolower(std::toupper(byte)); }
};

} // namespace ferun::core
