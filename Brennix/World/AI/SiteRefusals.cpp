#include "Brennix/World/AI/SiteRefusals.h"

#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"

#include <algorithm>

namespace brennix::world::ai {

namespace {

// How far from a site the tests that refuse it by the tiles read them; the cities and centres
// further away come marked on the site's own facts.
constexpr std::uint32_t refusalReach = 2;

} // namespace

void SiteRefusals::clear()
{
    player = nullptr;
    tiles = nullptr;
    faction = nullptr;
    facts.clear();
    refused.clear();
}

void SiteRefusals::refresh(const Player& owner, const TileManager& map, const CitySiteSurvey::MapFacts* mapFacts)
{
    const std::size_t slots = map.getAllocatedSize();
    const bool live = owner.getWorld().isLive();
    const std::vector<std::uint64_t>& stamps = map.getModifierStamps();
    // The stamps follow the features only while the map keeps them for every slot.
    const bool readable = mapFacts != nullptr && mapFacts->facts.size() == slots && mapFacts->levels.size() == slots &&
                          stamps.size() == slots && map.getLevels().size() == slots;
    const bool same = readable && player == &owner && tiles == &map && faction == owner.findFaction() &&
                      this->live == live && facts.size() == slots && refused.size() == slots;
    forgotten = 0;
    if (!same) {
        forgotten = static_cast<std::size_t>(std::count(refused.begin(), refused.end(), std::uint8_t{1}));
        clear();
        if (!readable) {
            return;
        }
        player = &owner;
        tiles = &map;
        faction = owner.findFaction();
        this->live = live;
        refused.assign(slots, 0);
        facts.resize(slots);
    }
    const std::vector<std::uint8_t>& flags = owner.getExploredTiles();
    if (same) {
        stale.assign(slots, 0);
    }
    bool changed = false;
    for (std::size_t id = 0; id < slots; ++id) {
        Facts now;
        now.stamp = stamps[id];
        now.level = mapFacts->levels[id];
        now.map = mapFacts->facts[id];
        now.explored = id < flags.size() && flags[id] != 0;
        const Tile* tile = map.find(static_cast<std::uint32_t>(id));
        if (tile != nullptr) {
            now.city = tile->getCity() != nullptr;
            if (const Unit* unit = tile->getUnit()) {
                now.occupant = unit->findType();
            }
        }
        if (now == facts[id]) {
            continue;
        }
        facts[id] = now;
        if (!same) {
            continue;
        }
        changed = true;
        stale[id] = 1;
        // Of two tiles off the map's edge, each lies within the other's range alike; a tile on
        // the edge is no site and lies within two steps of none.
        if (tile != nullptr) {
            for (const Tile* near : tile->getNeighborsInRangeCached(refusalReach)) {
                if (near->getID() < slots) {
                    stale[near->getID()] = 1;
                }
            }
        }
    }
    if (!changed) {
        return;
    }
    for (std::size_t id = 0; id < slots; ++id) {
        if (stale[id] != 0 && refused[id] != 0) {
            refused[id] = 0;
            ++forgotten;
        }
    }
}

} // namespace brennix::world::ai
