#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace ferun::network {

// One flag per byte value: whether the byte may stand for itself in an address.
using ByteSet = std::array<bool, 256>;

namespace detail {

constexpr ByteSet makeURLCharacters()
{
    ByteSet set{};
    // Unreserved and reserved characters of an address, and the percent sign so that an
    // address escaped once passes through a second escaping unchanged.
    constexpr std::string_view allowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~"
                                         ":/?#[]@!$&'()*+,;="
                                         "%";
    for (const char character : allowed) {
        set[static_cast<unsigned char>(character)] = true;
    }
    return set;
}

} // namespace detail

// The 85 bytes that stand for themselves in an escaped address. A constant, so it exists
// before any static object could build a request.
inline constexpr ByteSet urlCharacters = detail::makeURLCharacters();

// Every byte outside the allowed set becomes a percent sign and two lower-case hex digits.
std::string escapeURL(std::string_view text, const ByteSet& allowed);

// One HTTP request: what WebTransfer::send needs to perform it.
class WebRequest {
public:
    enum class Method : std::int32_t { GET = 0, POST = 1, HEAD = 2 };

    explicit WebRequest(std::string_view address);

    // The whole file, read as bytes; empty when the file cannot be read.
    void setBodyFromFile(const std::filesystem::path& path);

    std::string url;
    std::vector<std::uint8_t> body;
    // When set, a POST sends this file as its body, read while it is sent, so an upload of
    // any size takes no memory; a file that cannot be read sends an empty body.
    std::filesystem::path bodyFile;
    // The most bytes of the reply's body kept; the rest is counted and dropped as it
    // arrives (see WebTransfer::getResponseSize).
    std::uint64_t maxResponseSize = std::numeric_limits<std::uint64_t>::max();
    Method method = Method::GET;
    bool verifyPeer = true;
    // A report server that accepts the connection and then never answers (or an upload
    // that stalls) must not keep a blocked caller waiting for ever.
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds timeout{120000};
};

} // namespace ferun::network
