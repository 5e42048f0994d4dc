#include "Brennix/World/AI/UnitAgent.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"

namespace brennix::world::ai {

void UnitAgent::gather()
{
    getWorld().getUnitManager().forEach([this](Unit& unit) {
        const Player& player = unit.getPlayer();
        if (player.isComputer() && player.canAct() && isEligible(unit)) {
            units.push_back(&unit);
        }
    });
}

void UnitAgent::process(unsigned)
{
    for (;;) {
        const std::size_t index = next.fetch_add(1, std::memory_order_relaxed);
        if (index >= units.size()) {
            return;
        }
        Unit* unit = units[index];
        seedForItem(index);
        processUnit(*unit);
    }
}

void UnitAgent::reset()
{
    units.clear();
    next.store(0, std::memory_order_relaxed);
}

} // namespace brennix::world::ai
