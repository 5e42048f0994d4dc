#include "Brennix/World/AI/ThreatSources.h"

#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/Weapon.h"

#include <algorithm>
#include <vector>

namespace brennix::world::ai {

static_assert(ThreatSources::reach == PlayerStrategy::threatReach, "the sources answer for the threat's whole reach");

namespace {

enum ThreatAnswer : std::uint8_t { threatUnknown = 0, threatCannot = 1, threatCan = 2 };
enum ThreatSourceState : std::uint8_t { threatUnclaimed = 0, threatBeingWorkedOut = 1, threatWorkedOut = 2 };

// The axial coordinates of the tile: the column shifted by half the row, and the row.
std::int64_t threatAxialColumn(const Tile& tile) { return static_cast<std::int64_t>(tile.getAxialColumn()); }

std::int64_t threatAxialRow(const Tile& tile) { return static_cast<std::int64_t>(tile.getGridPosition().y); }

} // namespace

void ThreatSources::reset(const TileManager& tiles)
{
    count = tiles.getAllocatedSize();
    if (allocated < count) {
        sources = std::make_unique<Source[]>(count);
        allocated = count;
        generation = 1;
        return;
    }
    if (++generation <= generations) {
        return;
    }
    generation = 1;
    for (std::size_t id = 0; id < allocated; ++id) {
        Source& source = sources[id];
        for (std::atomic<std::uint16_t>& answer : source.answers) {
            answer.store(0, std::memory_order_relaxed);
        }
        source.state.store(0, std::memory_order_relaxed);
    }
}

std::uint8_t ThreatSources::readAnswer(const std::atomic<std::uint16_t>& answer) const
{
    const std::uint32_t marked = answer.load(std::memory_order_relaxed);
    return (marked >> 2U) == generation ? static_cast<std::uint8_t>(marked & 3U)
                                        : static_cast<std::uint8_t>(threatUnknown);
}

void ThreatSources::writeAnswer(std::atomic<std::uint16_t>& answer, std::uint8_t known) const
{
    answer.store(static_cast<std::uint16_t>(generation << 2U | known), std::memory_order_relaxed);
}

std::uint8_t ThreatSources::readState(const Source& source) const
{
    const std::uint32_t marked = source.state.load(std::memory_order_acquire);
    return (marked >> 2U) == generation ? static_cast<std::uint8_t>(marked & 3U)
                                        : static_cast<std::uint8_t>(threatUnclaimed);
}

std::ptrdiff_t ThreatSources::getSlot(const Tile& from, const Tile& to)
{
    const std::int64_t columns = threatAxialColumn(to) - threatAxialColumn(from);
    const std::int64_t rows = threatAxialRow(to) - threatAxialRow(from);
    constexpr auto most = static_cast<std::int64_t>(reach);
    if (columns < -most || columns > most || rows < -most || rows > most) {
        return -1;
    }
    return static_cast<std::ptrdiff_t>((columns + most) * side + rows + most);
}

bool ThreatSources::workOut(Source& source, const Tile& from, const Unit& unit)
{
    std::uint32_t marked = source.state.load(std::memory_order_acquire);
    if ((marked >> 2U) != generation &&
        source.state.compare_exchange_strong(marked, generation << 2U | threatBeingWorkedOut, std::memory_order_acquire)) {
        // Against an empty tile, what a weapon may do and how far it reaches are the same for
        // every tile: asked once, with the lines of fire traced per tile.
        struct Armed {
            const Weapon* weapon;
            Weapon::Reach reach;
        };
        std::vector<Armed> armed;
        for (const Weapon* weapon : unit.getEnabledWeapons()) {
            if (weapon->mayAttack(nullptr)) {
                armed.push_back(Armed{weapon, weapon->getReach(nullptr)});
            }
        }
        for (const Tile* to : from.getNeighborsInRangeCached(reach)) {
            const std::ptrdiff_t slot = getSlot(from, *to);
            if (to->getUnit() != nullptr || slot < 0) {
                continue;
            }
            const bool can = std::any_of(armed.begin(), armed.end(), [&](const Armed& weapon) {
                return weapon.weapon->hasLineOfFire(weapon.reach, from, nullptr, *to);
            });
            writeAnswer(source.answers[static_cast<std::size_t>(slot)], can ? threatCan : threatCannot);
        }
        source.value = unit.getCurrentValue();
        source.state.store(generation << 2U | threatWorkedOut, std::memory_order_release);
        return true;
    }
    return readState(source) == threatWorkedOut;
}

bool ThreatSources::canAttack(const Tile& from, const Unit& unit, const Tile& to, const Unit* target)
{
    const std::ptrdiff_t slot = getSlot(from, to);
    if (from.getID() >= count || slot < 0) {
        return unit.canAttack(from, target, to, false, false);
    }
    Source& source = sources[from.getID()];
    std::atomic<std::uint16_t>& answer = source.answers[static_cast<std::size_t>(slot)];
    std::uint8_t known = readAnswer(answer);
    if (known == threatUnknown && workOut(source, from, unit)) {
        known = readAnswer(answer);
    }
    // An occupied tile, a tile beyond the unit's own neighbours, or a unit another worker is
    // working out: whoever asks first stores the answer, the same for all.
    if (known == threatUnknown) {
        known = unit.canAttack(from, target, to, false, false) ? threatCan : threatCannot;
        writeAnswer(answer, known);
    }
    return known == threatCan;
}

double ThreatSources::getValue(const Tile& from, const Unit& unit) const
{
    if (from.getID() < count && readState(sources[from.getID()]) == threatWorkedOut) {
        return sources[from.getID()].value;
    }
    return unit.getCurrentValue();
}

double ThreatSources::getThreatFrom(const Tile& from, const Tile& tile, const Player& player)
{
    double threat = 0.0;
    const Unit* unit = from.getUnit();
    if (unit != nullptr && unit->getPlayer().isEnemy(player) && canAttack(from, *unit, tile, tile.getUnit())) {
        threat += getValue(from, *unit);
    }
    return threat;
}

double ThreatSources::getThreatFromEach(std::span<const Tile* const> froms, const Tile& tile, const Player& player)
{
    double threat = 0.0;
    const Unit* target = tile.getUnit();
    for (const Tile* near : froms) {
        const Unit* unit = near->getUnit();
        if (unit != nullptr && unit->getPlayer().isEnemy(player) && canAttack(*near, *unit, tile, target)) {
            threat += getValue(*near, *unit);
        }
    }
    return threat;
}

double ThreatSources::getThreat(const Tile& tile, const Player& player)
{
    double threat = 0.0;
    const Unit* target = tile.getUnit();
    for (const Tile* near : tile.getNeighborsInRangeCached(reach)) {
        const Unit* unit = near->getUnit();
        if (unit != nullptr && unit->getPlayer().isEnemy(player) && canAttack(*near, *unit, tile, target)) {
            threat += getValue(*near, *unit);
        }
    }
    return threat;
}

} // namespace brennix::world::ai
