#pragma once

#include "Brennix/World/Actor.h"

namespace brennix::world {

// The buildings of one type in one city, acting together. Its buildings, production and
// resources join with the economy.
class BuildingGroup : public Actor {
public:
    using Actor::Actor;
};

} // namespace brennix::world
