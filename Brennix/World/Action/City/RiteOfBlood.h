#pragma once

#include "Brennix/World/Action/City/Rite.h"

namespace brennix::world::action {

// A rite the computer player weighs by the city's unit production buildings.
class RiteOfBlood : public Rite {
public:
    explicit RiteOfBlood(World& world);
};

} // namespace brennix::world::action
