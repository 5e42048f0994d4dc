#include "Ferun/Core/SecretMasker.h"

#include <algorithm>
#include <array>

namespace ferun::core {

namespace {

char toUpper(char character)
{
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

std::string toUpper(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char character) { return toUpper(character); });
    return upper;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return toUpper(a) == toUpper(b); });
}

// The part starts with a character that has no case ('-'), so candidates are found with a
// plain search and only they are compared.
std::size_t findIgnoringCase(std::string_view text, std::string_view part, std::size_t from)
{
    for (std::size_t position = text.find(part.front(), from); position != std::string_view::npos;
         position = text.find(part.front(), position + 1)) {
        if (startsWithIgnoringCase(text.substr(position), part)) {
            return position;
        }
    }
    return std::string_view::npos;
}

bool isBlank(char character) { return character == ' ' || character == '\t' || character == '\n' || character == '\r'; }

// Launchers write switches with one dash or two: "--AUTH_PASSWORD=" is the same switch (and
// so, for masking, is any run of dashes before it). The argument from its last leading dash.
std::string_view withoutExtraDash(std::string_view argument)
{
    while (argument.size() >= 2 && argument[0] == '-' && argument[1] == '-') {
        argument.remove_prefix(1);
    }
    return argument;
}

// The bare switch: "-AUTH_PASSWORD" or "--AUTH_PASSWORD", with or without the "=".
bool isBareSwitch(std::string_view argument)
{
    argument = withoutExtraDash(argument);
    const std::string_view name = SecretMasker::authPasswordSwitch.substr(0, SecretMasker::authPasswordSwitch.size() - 1);
    return (argument.size() == name.size() || argument.size() == name.size() + 1) &&
           startsWithIgnoringCase(SecretMasker::authPasswordSwitch, argument);
}

bool isSchemeCharacter(char character)
{
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9') || character == '+' || character == '-' || character == '.';
}

} // namespace

bool SecretMasker::isSecretName(std::string_view name)
{
    static constexpr std::array<std::string_view, 11> markers = {"PASSWORD", "PASSWD", "PASSPHRASE", "SECRET",
                                                                 "TOKEN",    "KEY",    "CREDENTIAL", "AUTH",
                                                                 "COOKIE",   "PRIVATE", "SESSION"};
    const std::string upper = toUpper(name);
    if (std::any_of(markers.begin(), markers.end(),
                    [&upper](std::string_view marker) { return upper.find(marker) != std::string::npos; })) {
        return true;
    }
    // A personal access token is "PAT" as a word of its own: GH_PAT, but not PATH.
    static constexpr std::string_view separators = "_-.";
    std::size_t begin = 0;
    while (begin <= upper.size()) {
        const std::size_t end = std::min(upper.find_first_of(separators, begin), upper.size());
        if (std::string_view(upper).substr(begin, end - begin) == "PAT") {
            return true;
        }
        begin = end + 1;
    }
    return false;
}

std::string SecretMasker::maskValue(std::string_view name, std::string_view value)
{
    if (value.empty()) {
        return std::string(value);
    }
    if (isSecretName(name)) {
        return std::string(mask);
    }
    return maskAddressPasswords(value);
}

std::string SecretMasker::maskAddressPasswords(std::string_view text)
{
    std::string result;
    std::size_t copied = 0;
    for (std::size_t scheme = text.find("://"); scheme != std::string_view::npos; scheme = text.find("://", scheme + 3)) {
        if (scheme == 0 || !isSchemeCharacter(text[scheme - 1])) {
            continue;
        }
        // The authority runs to the first '/', '?', '#' or blank; its user information
        // ends at its last '@'.
        const std::size_t authority = scheme + 3;
        std::size_t authorityEnd = authority;
        while (authorityEnd < text.size() && text[authorityEnd] != '/' && text[authorityEnd] != '?' &&
               text[authorityEnd] != '#' && !isBlank(text[authorityEnd])) {
            ++authorityEnd;
        }
        const std::size_t at = text.substr(authority, authorityEnd - authority).rfind('@');
        if (at == std::string_view::npos) {
            continue;
        }
        const std::size_t colon = text.substr(authority, at).find(':');
        if (colon == std::string_view::npos || colon + 1 == at) {
            continue;
        }
        result.append(text.substr(copied, authority + colon + 1 - copied));
        result.append(mask);
        copied = authority + at;
    }
    result.append(text.substr(copied));
    return result;
}

std::string SecretMasker::joinMaskedArguments(const std::vector<std::string>& arguments)
{
    std::string result;
    bool maskNext = false;
    for (const std::string& argument : arguments) {
        if (maskNext) {
            result.append(mask);
            maskNext = false;
        } else if (isBareSwitch(argument)) {
            result.append(argument);
            maskNext = true;
        } else if (startsWithIgnoringCase(withoutExtraDash(argument), authPasswordSwitch)) {
            const std::size_t extraDash = argument.size() - withoutExtraDash(argument).size();
            result.append(argument, 0, extraDash + authPasswordSwitch.size());
            result.append(mask);
        } else {
            result.append(argument);
        }
        result += ' ';
    }
    return result;
}

std::string SecretMasker::maskArguments(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t found = findIgnoringCase(text, authPasswordSwitch, position);
        if (found == std::string_view::npos) {
            result.append(text.substr(position));
            break;
        }
        const std::size_t valueBegin = found + authPasswordSwitch.size();
        result.append(text.substr(position, valueBegin - position));
        std::size_t valueEnd = valueBegin;
        while (valueEnd < text.size() && !isBlank(text[valueEnd])) {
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
