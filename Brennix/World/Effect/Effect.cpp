#include "Brennix/World/Type/Effect.h"

#include "Brennix/World/Type/Unit/Weapon.h"

namespace brennix::world {

void Effect::deserialize(ferun::core::Packet&) {}

void Effect::serialize(ferun::core::Packet&) const {}

void Effect::affect(Unit&, const ModifierParameters&) const {}

void Effect::affect(Traitable&, const ModifierParameters&) const {}

void Effect::affect(Tile&, const ModifierParameters&) const {}

void Effect::affect(Player&, const ModifierParameters&) const {}

void Effect::modify(Attribute&, const ModifierParameters&) const {}

std::unique_ptr<Weapon> Effect::createWeapon(const ModifierParameters&) const { return nullptr; }

} // namespace brennix::world
