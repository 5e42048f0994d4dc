#pragma once

#include "Brennix/World/Action/City/Rite.h"

namespace brennix::world::action {

// A rite the computer player weighs by influence and loyalty buildings.
class RiteOfUnholyPleasure : public Rite {
public:
    explicit RiteOfUnholyPleasure(World& world);
};

} // namespace brennix::world::action
