#include "Brennix/World/Item.h"

#include "Brennix/World/Action/Actions.h"

namespace brennix::world {

Item::Item(World& world) : Entity(world), actions(std::make_unique<action::Actions>(world)) {}

Item::~Item() = default;

void Item::processTurn() { actions->updateCooldowns(); }

} // namespace brennix::world
