#include "Brennix/World/Upgradable.h"

#include "Brennix/World/Upgrades.h"

namespace brennix::world {

Upgradable::Upgradable(World& world) : upgrades(std::make_unique<Upgrades>(world)) {}

Upgradable::~Upgradable() = default;

} // namespace brennix::world
