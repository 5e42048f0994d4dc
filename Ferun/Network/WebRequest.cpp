#include "Ferun/Network/WebRequest.h"

#include <fstream>

namespace ferun::network {

std::string escapeURL(std::string_view text, const ByteSet& allowed)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string result;
    result.reserve(text.size());
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (allowed[byte]) {
            result += character;
        } else {
            result += '%';
            result += hexDigits[byte >> 4];
            result += hexDigits[byte & 0x0F];
        }
    }
    return result;
}

WebRequest::WebRequest(std::string_view address) : url(escapeURL(address, urlCharacters)) {}

void WebRequest::setBodyFromFile(const std::filesystem::path& path)
{
    body.clear();
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return;
    }
    // istream::read turns a failing read (a directory, an I/O error) into the bad state
    // instead of an exception.
    std::vector<std::uint8_t> content;
    char buffer[65536];
    while (stream.read(buffer, sizeof(buffer)) || stream.gcount() > 0) {
        content.insert(content.end(), buffer, buffer + stream.gcount());
    }
    if (stream.bad()) {
        return;
    }
    body = std::move(content);
}

} // namespace ferun::network
