#include "Brennix/World/Quest/Objective/Player/AccumulateInfluence.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/World.h"

namespace brennix::world::quest::objective {

void AccumulateInfluence::addToListeners() { getWorld().getPlayerManager().getListeners().add(*this); }

void AccumulateInfluence::removeFromListeners() { getWorld().getPlayerManager().getListeners().remove(*this); }

void AccumulateInfluence::onMessage(const PlayerGainedInfluenceFromCombatMessage& message)
{
    if (&message.getEntity() == &getPlayer()) {
        setAccumulated(getAccumulated() + message.getInfluence());
    }
}

double AccumulateInfluence::getAmountPerTurn() const
{
    const resource::Resources& totals = getPlayer().getResources();
    return resource::get<resource::InfluencePerTurn>(totals);
}

} // namespace brennix::world::quest::objective
