#pragma once

#include "Brennix/World/Quest/Objective/Map/KillCamp.h"

namespace brennix::world::quest::objective {

// When the camp falls by the removal of a camp unit, a unit of the player's rises where that
// unit stood (token: the player's token followed by "Deceiver").
class KillCampWithDeceiver : public KillCamp {
public:
    using KillCamp::KillCamp;

    void onMessage(const UnitRemovedMessage& message) override;
    using KillCamp::onMessage;
};

} // namespace brennix::world::quest::objective
