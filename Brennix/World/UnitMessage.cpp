#include "Brennix/World/UnitMessage.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Trait.h"
#include "Brennix/World/Unit.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

void UnitAttributeUpdatedMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encodeEntityID(&unit);
    packet.encodeEntityID(&sourceUnit);
}

void UnitHitpointsChangedMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encodeEntityID(&unit);
    packet.encode(change);
    packet.encodeEntityID(&source);
}

void UnitKilledMessage::serialize(ferun::core::Packet& packet) const { packet.encodeEntityID(&unit); }

void UnitOwnerUpdatedMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encodeEntityID(&unit);
    packet.encodeEntityID(previousOwner);
}

void UnitPlayerUpdatedMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encodeEntityID(&unit);
    packet.encodeEntityID(previousPlayer);
}

void UnitTraitAddedMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encodeEntityID(&unit);
    packet.encodeEntityID(trait);
}

} // namespace brennix::world
