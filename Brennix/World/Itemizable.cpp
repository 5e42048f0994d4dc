#include "Brennix/World/Itemizable.h"

#include "Brennix/World/Items.h"

namespace brennix::world {

Itemizable::Itemizable(World& world) : items(std::make_unique<Items>(world, *this)) {}

Itemizable::~Itemizable() = default;

void Itemizable::releaseItems() { items.reset(); }

} // namespace brennix::world
