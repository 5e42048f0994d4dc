#include "Brennix/World/NotificationFactory.h"

#include "Brennix/World/BoneharrowerAppearedNotification.h"
#include "Brennix/World/BoneharrowerDisappearedNotification.h"
#include "Brennix/World/CityGrownNotification.h"
#include "Brennix/World/FeatureExploredNotification.h"
#include "Brennix/World/FeatureTypeDiscoveredNotification.h"
#include "Brennix/World/GenericNotification.h"
#include "Brennix/World/NotificationNames.h"
#include "Brennix/World/PlayerDiscoveredNotification.h"
#include "Brennix/World/PlayerLostNotification.h"
#include "Brennix/World/PlayerWonEliminationNotification.h"
#include "Brennix/World/PlayerWonQuestNotification.h"
#include "Brennix/World/ProductionCompletedNotification.h"
#include "Brennix/World/QuestAddedNotification.h"
#include "Brennix/World/QuestCompletedNotification.h"
#include "Brennix/World/QuestUpdatedNotification.h"
#include "Brennix/World/RegionDiscoveredNotification.h"
#include "Brennix/World/ResearchCompletedNotification.h"
#include "Brennix/World/ResourcesGainedTileNotification.h"
#include "Brennix/World/ResourcesGainedUnitNotification.h"
#include "Brennix/World/TileAcquiredNotification.h"
#include "Brennix/World/TileCapturedNotification.h"
#include "Brennix/World/TileClearedNotification.h"
#include "Brennix/World/UnitAttackedNotification.h"
#include "Brennix/World/UnitCapturedNotification.h"
#include "Brennix/World/UnitGainedTraitNotification.h"
#include "Brennix/World/UnitKilledNotification.h"
#include "Brennix/World/UnitTransformedNotification.h"
#include "Brennix/World/UnitTypeDiscoveredNotification.h"
#include "Brennix/World/UnitUsedActionOnNotification.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

#include <string>

namespace brennix::world {

namespace names = notification_names;

template <typename X>
void NotificationOccuredMessage<X>::serialize(ferun::core::Packet& packet) const
{
    const X& notification = this->getNotification();
    packet.encode(notification.getID());
    notification.serialize(packet);
}

template <typename X>
void NotificationOccuredMessage<X>::deserialize(ferun::core::Packet& packet)
{
    std::uint32_t id = 0;
    packet.decode(id);
    if (!packet.isValid()) {
        return;
    }
    if (id == ferun::core::Entity::noID || id > ferun::core::limits::maxEntityID) {
        packet.invalidate("Corrupt notification ID " + ferun::core::toString(id) + ".");
        return;
    }
    auto notification = std::make_unique<GenericNotification<X>>(this->getWorld());
    notification->deserialize(packet);
    if (!packet.isValid()) {
        return;
    }
    X* stored = notification.get();
    storeReceivedNotification(this->getWorld(), std::move(notification), id);
    this->setNotification(stored);
}

template class NotificationOccuredMessage<BoneharrowerAppearedNotification>;
template class NotificationOccuredMessage<BoneharrowerDisappearedNotification>;
template class NotificationOccuredMessage<CityGrownNotification>;
template class NotificationOccuredMessage<FeatureExploredNotification>;
template class NotificationOccuredMessage<FeatureTypeDiscoveredNotification>;
template class NotificationOccuredMessage<PlayerDiscoveredNotification>;
template class NotificationOccuredMessage<PlayerLostNotification>;
template class NotificationOccuredMessage<PlayerWonEliminationNotification>;
template class NotificationOccuredMessage<PlayerWonQuestNotification>;
template class NotificationOccuredMessage<ProductionCompletedNotification>;
template class NotificationOccuredMessage<QuestAddedNotification>;
template class NotificationOccuredMessage<QuestCompletedNotification>;
template class NotificationOccuredMessage<QuestUpdatedNotification>;
template class NotificationOccuredMessage<RegionDiscoveredNotification>;
template class NotificationOccuredMessage<ResearchCompletedNotification>;
template class NotificationOccuredMessage<ResourcesGainedTileNotification>;
template class NotificationOccuredMessage<ResourcesGainedUnitNotification>;
template class NotificationOccuredMessage<TileAcquiredNotification>;
template class NotificationOccuredMessage<TileCapturedNotification>;
template class NotificationOccuredMessage<TileClearedNotification>;
template class NotificationOccuredMessage<UnitAttackedNotification>;
template class NotificationOccuredMessage<UnitCapturedNotification>;
template class NotificationOccuredMessage<UnitGainedTraitNotification>;
template class NotificationOccuredMessage<UnitKilledNotification>;
template class NotificationOccuredMessage<UnitTransformedNotification>;
template class NotificationOccuredMessage<UnitTypeDiscoveredNotification>;
template class NotificationOccuredMessage<UnitUsedActionOnNotification>;

NotificationFactory::NotificationFactory(World& world) : world(world)
{
    add<GenericNotification<CityGrownNotification>>(names::cityGrown);
    add<GenericNotification<FeatureExploredNotification>>(names::featureExplored);
    add<GenericNotification<FeatureTypeDiscoveredNotification>>(names::featureTypeDiscovered);
    add<GenericNotification<BoneharrowerAppearedNotification>>(names::boneharrowerAppeared);
    add<GenericNotification<BoneharrowerDisappearedNotification>>(names::boneharrowerDisappeared);
    add<GenericNotification<PlayerDiscoveredNotification>>(names::factionDiscovered);
    add<GenericNotification<PlayerLostNotification>>(names::playerLost);
    add<GenericNotification<PlayerWonEliminationNotification>>(names::playerWonElimination);
    add<GenericNotification<PlayerWonQuestNotification>>(names::playerWonQuest);
    add<GenericNotification<ProductionCompletedNotification>>(names::productionCompleted);
    add<GenericNotification<QuestAddedNotification>>(names::questAdded);
    add<GenericNotification<QuestCompletedNotification>>(names::questCompleted);
    add<GenericNotification<QuestUpdatedNotification>>(names::questUpdated);
    add<GenericNotification<RegionDiscoveredNotification>>(names::regionDiscovered);
    add<GenericNotification<ResearchCompletedNotification>>(names::researchCompleted);
    add<GenericNotification<ResourcesGainedTileNotification>>(names::resourcesGainedTile);
    add<GenericNotification<ResourcesGainedUnitNotification>>(names::resourcesGainedUnit);
    add<GenericNotification<TileAcquiredNotification>>(names::tileAcquired);
    add<GenericNotification<TileCapturedNotification>>(names::tileCaptured);
    add<GenericNotification<TileClearedNotification>>(names::tileCleared);
    add<GenericNotification<UnitAttackedNotification>>(names::unitAttacked);
    add<GenericNotification<UnitCapturedNotification>>(names::unitCaptured);
    add<GenericNotification<UnitGainedTraitNotification>>(names::unitGainedTrait);
    add<GenericNotification<UnitKilledNotification>>(names::unitKilled);
    add<GenericNotification<UnitTransformedNotification>>(names::unitTransformed);
    add<GenericNotification<UnitTypeDiscoveredNotification>>(names::unitTypeDiscovered);
    add<GenericNotification<UnitUsedActionOnNotification>>(names::unitUsedActionOn);
}

NotificationFactory::~NotificationFactory() = default;

std::unique_ptr<Notification> NotificationFactory::deserialize(ferun::core::Packet& packet, World& target) const
{
    std::string name;
    packet.decode(name);
    std::unique_ptr<Notification> notification = Factory::create(name, target);
    if (notification == nullptr) {
        FERUN_THROW("Invalid notification: \"" + name + "\".");
    }
    return notification;
}

void NotificationFactory::serializeType(ferun::core::Packet& packet, const Notification& notification) const
{
    packet.encode(notification.getName());
}

} // namespace brennix::world
