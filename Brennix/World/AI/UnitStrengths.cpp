#include "Brennix/World/AI/UnitStrengths.h"

#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"

#include <bit>

namespace brennix::world::ai {

namespace {

thread_local UnitStrengths* openStrengths = nullptr;

} // namespace

UnitStrengths::Scope::Scope(UnitStrengths& strengths) : previous(openStrengths) { openStrengths = &strengths; }

UnitStrengths::Scope::~Scope() { openStrengths = previous; }

void UnitStrengths::reset(const UnitManager& units)
{
    count = units.getAllocatedSize();
    if (allocated < count) {
        // Room for a few more, so that a growing army does not make a new table every pass.
        allocated = count + count / 4 + 16;
        entries = std::make_unique<Entry[]>(allocated);
    }
    if (++generation != 0) {
        return;
    }
    // Once in four billion passes: the marks start again.
    generation = 1;
    for (std::size_t id = 0; id < allocated; ++id) {
        entries[id].generation.store(0, std::memory_order_relaxed);
    }
}

double UnitStrengths::get(const Unit& unit)
{
    const std::uint32_t id = unit.getID();
    if (id >= count) {
        return unit.getCurrentValueWithCargo();
    }
    Entry& entry = entries[id];
    if (entry.generation.load(std::memory_order_acquire) == generation) {
        return std::bit_cast<double>(entry.bits.load(std::memory_order_relaxed));
    }
    const double strength = unit.getCurrentValueWithCargo();
    entry.bits.store(std::bit_cast<std::uint64_t>(strength), std::memory_order_relaxed);
    entry.generation.store(generation, std::memory_order_release);
    return strength;
}

double UnitStrengths::of(const Unit& unit)
{
    return openStrengths != nullptr ? openStrengths->get(unit) : unit.getCurrentValueWithCargo();
}

} // namespace brennix::world::ai
