#include "Brennix/World/City/Upgradable.h"

#include "Brennix/World/Type/Faction/Upgrades.h"

namespace brennix::world {

Upgradable::Upgradable(World& world) : upgrades(std::make_unique<Upgrades>(world)) {}

Upgradable::~Upgradable() = default;

} // namespace brennix::world
