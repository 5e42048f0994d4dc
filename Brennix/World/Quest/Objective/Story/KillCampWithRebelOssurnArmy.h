#pragma once

#include "Brennix/World/Quest/Objective/Map/KillCamp.h"

namespace brennix::world::quest::objective {

// A camp of its own story: the camp's rules, its own description texts.
class KillCampWithRebelOssurnArmy : public KillCamp {
public:
    using KillCamp::KillCamp;
};

} // namespace brennix::world::quest::objective
