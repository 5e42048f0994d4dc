#pragma once

#include "Brennix/World/Actor.h"

namespace brennix::world {

// A city of a player. Its tiles, buildings, population and resources join with the economy.
class City : public Actor {
public:
    using Actor::Actor;
};

} // namespace brennix::world
