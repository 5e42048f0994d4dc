#include "Brennix/World/Unit/Cargo.h"

#include "Brennix/World/Entity/EntityPointers.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"

#include <algorithm>

namespace brennix::world {

Cargo::~Cargo()
{
    if (!isWorldLive(*world) || isWorldTemporary(*world)) {
        return;
    }
    for (Unit* unit : slots) {
        if (unit == nullptr) {
            continue;
        }
        if (isWorldAuthoritative(*world)) {
            unitManagerOf(*world).remove(*unit);
        }
        unit->setTransport(nullptr);
        unit->setUpdated();
    }
}

void Cargo::add(Unit& unit)
{
    const auto free = std::find(slots.begin(), slots.end(), nullptr);
    if (free == slots.end()) {
        const UnitType* type = unit.findType();
        throw ferun::core::Exception("No free cargo slot to add unit \"" + (type ? type->getName() : std::string()) +
                                     "\"");
    }
    *free = &unit;
}

void Cargo::remove(Unit& unit)
{
    const auto found = std::find(slots.begin(), slots.end(), &unit);
    if (found != slots.end()) {
        *found = nullptr;
    }
}

void Cargo::move(Unit& unit, unsigned fromSlot, unsigned toSlot)
{
    if (fromSlot >= slots.size()) {
        FERUN_LOG_WARNING("Invalid fromSlot \"" + std::to_string(fromSlot) + "\".");
        return;
    }
    if (slots[fromSlot] != &unit) {
        return;
    }
    if (toSlot >= slots.size()) {
        FERUN_LOG_WARNING("Invalid toSlot \"" + std::to_string(toSlot) + "\".");
        return;
    }
    slots[fromSlot] = slots[toSlot];
    slots[toSlot] = &unit;
    FERUN_ASSERT(unit.getTransport());
    unit.getTransport()->setUpdated();
}

bool Cargo::contains(const Unit& unit) const { return std::find(slots.begin(), slots.end(), &unit) != slots.end(); }

int Cargo::getUsedSlots() const
{
    int used = 0;
    for (const Unit* unit : slots) {
        if (unit != nullptr) {
            used += static_cast<int>(unit->getCargoSlotsRequired());
        }
    }
    return used;
}

int Cargo::getFreeSlots() const { return static_cast<int>(slots.size()) - getUsedSlots(); }

void Cargo::serialize(ferun::core::Packet& packet) const { serializeEntityPointers(packet, slots); }

void Cargo::deserialize(ferun::core::Packet& packet)
{
    slots = deserializeEntityPointers<Unit>(packet, unitManagerOf(*world));
}

} // namespace brennix::world
