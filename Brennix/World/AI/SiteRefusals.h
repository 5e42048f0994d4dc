#pragma once

#include "Brennix/World/Map/CitySiteSurvey.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brennix::world {

class Player;
class TileManager;
class UnitType;

namespace ai {

// The explored tiles that one player's last pass of the tile records found to be no city site by
// the tiles alone (CitySiteSurvey::score's refusedByTiles), kept from pass to pass so that the
// next pass scores again only the tiles whose refusal may no longer hold. Those tests read the
// site's own facts of the map (height, wire weed, deposit, the cities within two steps and the
// centres within four, as the map's facts mark them from the cities' side), its features (a
// tomb), the type of the unit on it and its city, and the facts and heights of the tiles within
// two steps and whether the player explored them; of the player, its faction and whether the
// world is live. Refresh compares each tile's with those of the last pass and forgets the
// refusals of the tiles within two steps of any that differ, the tile itself included. Features
// are followed by the map's modifier stamps, which move with every change of a tile's features.
// Without the map's facts, or with a different player, faction, map or liveness, it forgets
// them all, as does clear (a map made or loaded).
//
// Between refresh and the next, the workers setting a pass's records each read and keep the
// refusals of their own tiles only.
class SiteRefusals {
public:
    // What the tests read of one tile.
    struct Facts {
        std::uint64_t stamp = 0;
        const UnitType* occupant = nullptr;
        std::uint32_t level = 0;
        std::uint8_t map = 0;
        bool city = false;
        bool explored = false;

        bool operator==(const Facts&) const = default;
    };

    void clear();
    // Reads the facts of every tile of the player's map, forgets what they no longer vouch for
    // and keeps them for the next refresh; the map's facts are those of the pass (none: nothing
    // is kept).
    void refresh(const Player& player, const TileManager& tiles, const CitySiteSurvey::MapFacts* mapFacts);
    // Whether the tile in the slot is known to be refused by the tiles alone.
    bool isRefused(std::uint32_t id) const { return id < refused.size() && refused[id] != 0; }
    // What the score of the tile in the slot found, for the next passes.
    void keep(std::uint32_t id, bool refusedByTiles)
    {
        if (id < refused.size()) {
            refused[id] = refusedByTiles ? 1 : 0;
        }
    }
    // How many refusals the last refresh forgot.
    std::size_t getForgotten() const { return forgotten; }

private:
    const Player* player = nullptr;
    const TileManager* tiles = nullptr;
    const void* faction = nullptr;
    bool live = false;
    std::vector<Facts> facts;
    std::vector<std::uint8_t> refused;
    std::vector<std::uint8_t> stale;
    std::size_t forgotten = 0;
};

} // namespace ai
} // namespace brennix::world
