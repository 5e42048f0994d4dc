#include "Brennix/World/AI/UnitAgent.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit.h"
#include "Brennix/World/UnitManager.h"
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
        Unit* unit = nullptr;
        std::size_t index = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (next >= units.size()) {
                return;
            }
            index = next++;
            unit = units[index];
        }
        seedForItem(index);
        processUnit(*unit);
    }
}

void UnitAgent::reset()
{
    units.clear();
    next = 0;
}

} // namespace brennix::world::ai
