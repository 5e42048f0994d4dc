#pragma once

#include <cstdint>
#include <string>

namespace brennix::world {
class PlayerManager;
}

namespace brennix::network {

// The rules of a seat's name as the host gives it: what a peer asks for is trimmed of blanks at
// either end and cut to the characters a seat shows; an empty result is no name; and a name that
// another player of the game holds already (letter case aside) is told apart by a number, as
// "Ann (2)", so nobody joins or renames as someone else and every line of the chat names one
// player.
class PlayerName {
public:
    // Trimmed and cut at maxPlayerNameCharacters, on a character's boundary.
    static std::string bound(const std::string& name);
    // The bound name, or the first of "name (2)", "name (3)", ... that no player but the seat's
    // own holds; each fits the bound, the name cut to make room for its number.
    static std::string makeUnique(const std::string& name, const world::PlayerManager& players, std::uint32_t seat);
    // Equal as names: the same bytes once ASCII letters are taken without their case.
    static bool isSameName(const std::string& first, const std::string& second);
};

} // namespace brennix::network
