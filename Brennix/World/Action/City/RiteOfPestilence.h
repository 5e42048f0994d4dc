#pragma once

#include "Brennix/World/Action/City/Rite.h"

namespace brennix::world::action {

// A rite the computer player weighs by food buildings and, twice, the headquarters.
class RiteOfPestilence : public Rite {
public:
    explicit RiteOfPestilence(World& world);
};

} // namespace brennix::world::action
