#include "Brennix/Network/PlayerName.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Ferun/Core/Limits.h"

#include <algorithm>
#include <cstddef>

namespace brennix::network {

namespace {

bool isBlank(char character) { return character == ' ' || character == '\t'; }

bool isContinuationByte(char character) { return (static_cast<unsigned char>(character) & 0xC0u) == 0x80u; }

// The first characters of the text, at most count of them.
std::string firstCharacters(const std::string& text, std::size_t count)
{
    std::size_t end = 0;
    for (std::size_t characters = 0; end < text.size() && characters < count; ++characters) {
        ++end;
        while (end < text.size() && isContinuationByte(text[end])) {
            ++end;
        }
    }
    return text.substr(0, end);
}

std::size_t countCharacters(const std::string& text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !isContinuationByte(c); }));
}

std::string trimEnd(std::string text)
{
    while (!text.empty() && isBlank(text.back())) {
        text.pop_back();
    }
    return text;
}

char lowerASCII(char character)
{
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

} // namespace

std::string PlayerName::bound(const std::string& name)
{
    std::size_t begin = 0;
    while (begin < name.size() && isBlank(name[begin])) {
        ++begin;
    }
    // Cut, a blank the cut leaves at the end goes too.
    return trimEnd(firstCharacters(trimEnd(name.substr(begin)), ferun::core::limits::maxPlayerNameCharacters));
}

bool PlayerName::isSameName(const std::string& first, const std::string& second)
{
    return first.size() == second.size() &&
           std::equal(first.begin(), first.end(), second.begin(),
                      [](char a, char b) { return lowerASCII(a) == lowerASCII(b); });
}

std::string PlayerName::makeUnique(const std::string& name, const world::PlayerManager& players, std::uint32_t seat)
{
    const std::string base = bound(name);
    const auto isTaken = [&](const std::string& candidate) {
        bool taken = false;
        players.forEach([&](const world::Player& player) {
            taken = taken || (player.getID() != seat && isSameName(player.getName(), candidate));
        });
        return taken;
    };
    if (base.empty() || !isTaken(base)) {
        return base;
    }
    // A game has at most a few dozen players, so a free number comes within as many tries.
    for (std::uint32_t number = 2;; ++number) {
        const std::string suffix = " (" + std::to_string(number) + ")";
        const std::size_t room = ferun::core::limits::maxPlayerNameCharacters - countCharacters(suffix);
        const std::string candidate = trimEnd(firstCharacters(base, room)) + suffix;
        if (!isTaken(candidate)) {
            return candidate;
        }
    }
}

} // namespace brennix::network
