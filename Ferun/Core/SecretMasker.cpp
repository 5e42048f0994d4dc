#include "Ferun/Core/SecretMasker.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace ferun::core {

bool SecretMasker::isSecretName(std::string_view name)
{
    static constexpr std::array<std::string_view, 10> markers = {
        "PASSWORD", "PASSWD", "PASSPHRASE", "SECRET", "TOKEN", "KEY", "CREDENTIAL", "AUTH", "COOKIE", "PRIVATE"};
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char character) { return static_cast<char>(std::toupper(character)); });
    return std::any_of(markers.begin(), markers.end(),
                       [&upper](std::string_view marker) { return upper.find(marker) != std::string::npos; });
}

std::string SecretMasker::maskValue(std::string_view name, std::string_view value)
{
    if (value.empty() || !isSecretName(name)) {
        return std::string(value);
    }
    return std::string(mask);
}

std::string SecretMasker::maskArguments(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t found = text.find(authPasswordSwitch, position);
        if (found == std::string_view::npos) {
            result.append(text.substr(position));
            break;
        }
        const std::size_t valueBegin = found + authPasswordSwitch.size();
        result.append(text.substr(position, valueBegin - position));
        std::size_t valueEnd = valueBegin;
        while (valueEnd < text.size() && text[valueEnd] != ' ' && text[valueEnd] != '\t' && text[valueEnd] != '\n' &&
               text[valueEnd] != '\r') {
            ++valueEnd;
        }
        if (valueEnd > valueBegin) {
            result.append(mask);
        }
        position = valueEnd;
    }
    return result;
}

} // namespace ferun::core
