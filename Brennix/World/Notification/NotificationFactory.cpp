#include "Brennix/World/Notification/NotificationFactory.h"

#include "Brennix/World/Notification/BoneharrowerAppearedNotification.h"
#include "Brennix/World/Notification/BoneharrowerDisappearedNotification.h"
#include "Brennix/World/Notification/CityGrownNotification.h"
#include "Brennix/World/Notification/FeatureExploredNotification.h"
#include "Brennix/World/Notification/FeatureTypeDiscoveredNotification.h"
#include "Brennix/World/Notification/GenericNotification.h"
#include "Brennix/World/Notification/NotificationNames.h"
#include "Brennix/World/Notification/PlayerDiscoveredNotification.h"
#include "Brennix/World/Notification/PlayerLostNotification.h"
#include "Brennix/World/Notification/PlayerWonEliminationNotification.h"
#include "Brennix/World/Notification/PlayerWonQuestNotification.h"
#include "Brennix/World/Notification/ProductionCompletedNotification.h"
#include "Brennix/World/Notification/QuestAddedNotification.h"
#include "Brennix/World/Notification/QuestCompletedNotification.h"
#include "Brennix/World/Notification/QuestUpdatedNotification.h"
#include "Brennix/World/Notification/RegionDiscoveredNotification.h"
#include "Brennix/World/Notification/ResearchCompletedNotification.h"
#include "Brennix/World/Notification/ResourcesGainedTileNotification.h"
#include "Brennix/World/Notification/ResourcesGainedUnitNotification.h"
#include "Brennix/World/Notification/TileAcquiredNotification.h"
#include "Brennix/World/Notification/TileCapturedNotification.h"
#include "Brennix/World/Notification/TileClearedNotification.h"
#include "Brennix/World/Notification/UnitAttackedNotification.h"
#include "Brennix/World/Notification/UnitCapturedNotification.h"
#include "Brennix/World/Notification/UnitGainedTraitNotification.h"
#include "Brennix/World/Notification/UnitKilledNotification.h"
#include "Brennix/World/Notification/UnitTransformedNotification.h"
#include "Brennix/World/Notification/UnitTypeDiscoveredNotification.h"
#include "Brennix/World/Notification/UnitUsedActionOnNotification.h"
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
