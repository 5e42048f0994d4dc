#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace brennix::world {

class Player;
class Tile;
class TileManager;
class Unit;

namespace ai {

// What the units on the map threaten during one pass of the computer players: a unit's current
// value, and whether it could attack a tile within the threat's reach from where it stands.
// Neither depends on the player who asks, and the world stands still while a pass runs, so every
// player's records read the same answers, each worked out once. The first question about a tile
// near a unit works out the unit's answers for all the empty tiles within its reach at once: its
// weapons' qualification, accuracy and range against an empty tile are the same for each of them,
// and only the line of fire is traced per tile. A tile with a unit on it is answered when first
// asked. Workers may ask at the same time; one that finds another working out a unit asks the unit
// itself meanwhile. Every answer is the one the unit gives, so every threat is the same sum, added
// in the same order, as asking the units directly.
class ThreatSources {
public:
    // How far from a tile the threat looks.
    static constexpr std::uint32_t reach = 3;
    // The passes whose answers the sources tell apart; every so many resets, they are cleared.
    static constexpr std::uint32_t generations = 0x3FFF;

    // Forgets every answer and makes room for the map's tiles; never while a pass asks.
    void reset(const TileManager& tiles);
    // The current values of the player's enemy units within reach of the tile that can attack it,
    // added up in the order of the tile's neighbours (PlayerStrategy::getThreat).
    double getThreat(const Tile& tile, const Player& player);
    // The same over the listed tiles alone, in their order: every tile within reach of the tile
    // with an enemy unit on it, in the order of the tile's neighbours.
    double getThreatFromEach(std::span<const Tile* const> froms, const Tile& tile, const Player& player);
    // The same where the tile with the unit is the only one with an enemy unit within reach.
    double getThreatFrom(const Tile& from, const Tile& tile, const Player& player);

private:
    // The tiles within reach of a unit's, by their offset from it in the map's axial coordinates.
    static constexpr std::uint32_t side = 2 * reach + 1;

    // Each answer and state carries the pass it belongs to in its upper bits: one of another pass
    // reads as unknown, so a reset has nothing to clear but every so many passes.
    struct alignas(64) Source {
        // By offset: cannot attack (1), can attack (2); else unknown.
        std::array<std::atomic<std::uint16_t>, side * side> answers{};
        // Being worked out (1), known (2): the value and the empty tiles' answers; else unclaimed.
        std::atomic<std::uint32_t> state{0};
        double value = 0.0;
    };

    // An answer or a state of this pass (unknown, unclaimed when of another).
    std::uint8_t readAnswer(const std::atomic<std::uint16_t>& answer) const;
    void writeAnswer(std::atomic<std::uint16_t>& answer, std::uint8_t known) const;
    std::uint8_t readState(const Source& source) const;
    // The offset's place in a source's answers; none beyond reach.
    static std::ptrdiff_t getSlot(const Tile& from, const Tile& to);
    bool canAttack(const Tile& from, const Unit& unit, const Tile& to, const Unit* target);
    double getValue(const Tile& from, const Unit& unit) const;
    // Claims the source of the tile on first contact and works it out; false when another worker
    // has it, or had it.
    bool workOut(Source& source, const Tile& from, const Unit& unit);

    // By tile id.
    std::unique_ptr<Source[]> sources;
    std::size_t count = 0;
    std::size_t allocated = 0;
    // The pass's mark, from 1; 0 is no pass's.
    std::uint32_t generation = 0;
};

} // namespace ai
} // namespace brennix::world
