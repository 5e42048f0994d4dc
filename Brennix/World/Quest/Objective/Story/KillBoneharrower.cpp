#include "Brennix/World/Quest/Objective/Story/KillBoneharrower.h"

#include "Brennix/World/Message/Boneharrower.h"
#include "Brennix/World/Message/Events.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Packet.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Feature.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

void KillBoneharrower::deserialize(ferun::core::Packet& packet)
{
    KillUnit::deserialize(packet);
    if (getWorld().getSerializerPass() == 1) {
        packet.decode(turnsLeft);
    }
}

void KillBoneharrower::serialize(ferun::core::Packet& packet) const
{
    KillUnit::serialize(packet);
    if (getWorld().getSerializerPass() == 1) {
        packet.encode(turnsLeft);
    }
}

void KillBoneharrower::addToListeners()
{
    KillUnit::addToListeners();
    FERUN_ASSERT(getWorld().getEvents().getBoneharrower());
    getWorld().getEvents().getBoneharrower()->getListeners().add(*this);
}

void KillBoneharrower::removeFromListeners()
{
    KillUnit::removeFromListeners();
    FERUN_ASSERT(getWorld().getEvents().getBoneharrower());
    getWorld().getEvents().getBoneharrower()->getListeners().remove(*this);
}

std::string KillBoneharrower::getDescription() const
{
    const std::string& name = getData().name;
    if (turnsLeft != 0) {
        return formatDescription(name + "ActiveDescription",
                                 {getUnitTypeName(), ferun::core::toString(getProgress()),
                                  ferun::core::toString(getKindData().count), ferun::core::toString(turnsLeft)});
    }
    return formatDescription(name + "InactiveDescription", {getUnitTypeName()});
}

void KillBoneharrower::onMessage(const BoneharrowerUpdatedMessage& message)
{
    const Boneharrower& event = message.getEvent();
    const double countdown = event.getCountdown();
    turnsLeft = event.getUnit() != nullptr && countdown < 0.0 ? static_cast<std::int32_t>(-countdown) : 0;
    setUpdated();
}

} // namespace brennix::world::quest::objective
