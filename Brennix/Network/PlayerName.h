#pragma once

#include <cstdint>
#include <string>

namespace brennix::world {
class PlayerManager;
}

namespace brennix::network {

// The rules of a seat's name as the host gives it: what a peer asks for loses the characters
// nobody sees (format characters such as zero-width spaces and joiners, the bidirectional
// overrides and isolates, and the other default-ignorable ones), is trimmed of blanks at either
// end and cut to the characters a seat shows; an empty result is no name. A name that would look
// like another player's on screen is told apart by a number, as "Ann (2)", so nobody joins or
// renames as someone else and every line of the chat names one player: names are compared after
// full case folding through Unicode's confusable skeleton (ICU's spoof checker), so "HOSTY",
// "Hosty" with a Cyrillic "о", full-width "Ｈｏｓｔｙ" and "Ho" + "sty" around a zero-width space
// are all "Hosty".
class PlayerName {
public:
    // Without unseen characters, each blank of another kind (a no-break space) a plain one,
    // trimmed and cut at maxPlayerNameCharacters, on a character's boundary. Bytes that are no
    // UTF-8 are dropped.
    static std::string bound(const std::string& name);
    // The bound name, or the first of "name (2)", "name (3)", ... that no player but the seat's
    // own holds; each fits the bound, the name cut to make room for its number.
    static std::string makeUnique(const std::string& name, const world::PlayerManager& players, std::uint32_t seat);
    // Equal as names: the same skeleton.
    static bool isSameName(const std::string& first, const std::string& second);
    // What names are compared by (UTF-8): the visible characters, case-folded in their
    // compatibility forms, each mapped to the one it is confused with.
    static std::string getSkeleton(const std::string& name);
};

} // namespace brennix::network
