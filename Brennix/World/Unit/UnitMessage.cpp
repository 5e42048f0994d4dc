#include "Brennix/World/Unit/UnitMessage.h"

#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

Unit& UnitAttributeUpdatedMessage::getSourceUnit() const
{
    FERUN_ASSERT(sourceUnit);
    return *sourceUnit;
}

void UnitAttributeUpdatedMessage::serialize(ferun::core::Packet& packet) const
{
    EntityMessage<Unit, UnitListener>::serialize(packet);
    packet.encodeEntityID(sourceUnit);
}

void UnitAttributeUpdatedMessage::deserialize(ferun::core::Packet& packet)
{
    EntityMessage<Unit, UnitListener>::deserialize(packet);
    std::uint32_t id = 0;
    packet.decode(id);
    if (!packet.isValid()) {
        return;
    }
    sourceUnit = unitManagerOf(getWorld()).find(id);
    FERUN_ASSERT_MSG(sourceUnit, ferun::core::toString(id));
}

void UnitOwnerUpdatedMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encodeEntityID(&unit);
    encodePlayerID(packet, previousOwner);
}

void UnitPlayerUpdatedMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encodeEntityID(&unit);
    encodePlayerID(packet, previousPlayer);
}

void UnitTraitAddedMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encodeEntityID(&unit);
    packet.encodeEntityID(trait);
}

} // namespace brennix::world
