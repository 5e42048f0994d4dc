#pragma once

#include "Brennix/World/Quest/Objective/Story/SurviveInvasion.h"

namespace brennix::world::quest::objective {

// An invasion under texts of its own.
class SurviveAgainstAll : public SurviveInvasion {
public:
    using SurviveInvasion::SurviveInvasion;
};

} // namespace brennix::world::quest::objective
