#include "Brennix/JoinAddress.h"

#include "Brennix/GUI/Menu/DirectConnectHUD.h"

#include <arpa/inet.h>

#include <array>

namespace brennix {

namespace {

constexpr std::size_t maxHostNameLength = 253;

bool isHostName(const std::string& text)
{
    if (text.empty() || text.size() > maxHostNameLength) {
        return false;
    }
    std::size_t labelStart = 0;
    for (std::size_t index = 0; index <= text.size(); ++index) {
        if (index == text.size() || text[index] == '.') {
            const std::size_t length = index - labelStart;
            if (length == 0 || length > 63 || text[labelStart] == '-' || text[index - 1] == '-') {
                return false;
            }
            labelStart = index + 1;
            continue;
        }
        const char character = text[index];
        const bool allowed = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
                             (character >= '0' && character <= '9') || character == '-';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

bool isIPv6Address(const std::string& text)
{
    std::array<unsigned char, 16> bytes{};
    return inet_pton(AF_INET6, text.c_str(), bytes.data()) == 1;
}

} // namespace

std::optional<JoinAddress> JoinAddress::parse(const std::string& text)
{
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    const std::optional<std::uint16_t> port = gui::menu::DirectConnectHUD::parsePort(text.substr(colon + 1));
    if (!port) {
        return std::nullopt;
    }
    std::string host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
        if (!isIPv6Address(host)) {
            return std::nullopt;
        }
    } else if (!isHostName(host)) {
        return std::nullopt;
    }
    return JoinAddress{host, *port};
}

} // namespace brennix
