#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace ferun::video {

// The whitespace-separated numbers and names of an element's text, read as a stream would:
// the first token that is not what was asked for fails the read and every later one, so a
// list ends at the first word that is not a number. Numbers are read in the C locale, and
// infinities and NaNs are no numbers.
class TextReader {
public:
    explicit TextReader(std::string_view text) : text(text) {}

    bool readName(std::string& name)
    {
        const std::string_view token = next();
        if (token.empty()) {
            failed = true;
            return false;
        }
        name.assign(token);
        return true;
    }

    template<class T>
    bool read(T& value)
    {
        const std::string_view token = next();
        T parsed{};
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), parsed);
        bool good = !token.empty() && error == std::errc() && end == token.data() + token.size();
        if constexpr (std::is_floating_point_v<T>) {
            good = good && std::isfinite(parsed);
        }
        if (!good) {
            failed = true;
            return false;
        }
        value = parsed;
        return true;
    }

    // Tokens are at least one character and a separator: what a text can hold at most.
    std::size_t getCapacity() const { return text.size() / 2 + 1; }

private:
    std::string_view next()
    {
        if (failed) {
            return {};
        }
        const std::size_t start = text.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos) {
            text = {};
            return {};
        }
        const std::size_t end = std::min(text.find_first_of(" \t\r\n", start), text.size());
        const std::string_view token = text.substr(start, end - start);
        text.remove_prefix(end);
        return token;
    }

    std::string_view text;
    bool failed = false;
};

} // namespace ferun::video
