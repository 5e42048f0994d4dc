#pragma once

#include "Brennix/World/Action/City/Rite.h"

namespace brennix::world::action {

// A rite the computer player weighs by construction and research buildings.
class RiteOfChange : public Rite {
public:
    explicit RiteOfChange(World& world);
};

} // namespace brennix::world::action
