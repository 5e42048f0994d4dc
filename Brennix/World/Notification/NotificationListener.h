#pragma once

#include "Brennix/World/Notification/NotificationMessage.h"
#include "Ferun/Core/Listener.h"

namespace brennix::world {

class BoneharrowerAppearedNotification;
class BoneharrowerDisappearedNotification;
class CityGrownNotification;
class FeatureExploredNotification;
class FeatureTypeDiscoveredNotification;
class PlayerDiscoveredNotification;
class PlayerLostNotification;
class PlayerWonEliminationNotification;
class PlayerWonQuestNotification;
class ProductionCompletedNotification;
class QuestAddedNotification;
class QuestCompletedNotification;
class QuestUpdatedNotification;
class RegionDiscoveredNotification;
class ResearchCompletedNotification;
class ResourcesGainedTileNotification;
class ResourcesGainedUnitNotification;
class TileAcquiredNotification;
class TileCapturedNotification;
class TileClearedNotification;
class UnitAttackedNotification;
class UnitCapturedNotification;
class UnitGainedTraitNotification;
class UnitKilledNotification;
class UnitTransformedNotification;
class UnitTypeDiscoveredNotification;
class UnitUsedActionOnNotification;

// Hears the notifications of every kind, each typed: a listener overrides the kinds it uses.
// Kinds that share a base still have separate handlers.
class NotificationListener : public ferun::core::Listener,
                             public SpecificNotificationListener<CityGrownNotification>,
                             public SpecificNotificationListener<PlayerDiscoveredNotification>,
                             public SpecificNotificationListener<FeatureTypeDiscoveredNotification>,
                             public SpecificNotificationListener<FeatureExploredNotification>,
                             public SpecificNotificationListener<BoneharrowerAppearedNotification>,
                             public SpecificNotificationListener<BoneharrowerDisappearedNotification>,
                             public SpecificNotificationListener<PlayerLostNotification>,
                             public SpecificNotificationListener<PlayerWonEliminationNotification>,
                             public SpecificNotificationListener<PlayerWonQuestNotification>,
                             public SpecificNotificationListener<ProductionCompletedNotification>,
                             public SpecificNotificationListener<QuestAddedNotification>,
                             public SpecificNotificationListener<QuestCompletedNotification>,
                             public SpecificNotificationListener<QuestUpdatedNotification>,
                             public SpecificNotificationListener<RegionDiscoveredNotification>,
                             public SpecificNotificationListener<ResearchCompletedNotification>,
                             public SpecificNotificationListener<ResourcesGainedTileNotification>,
                             public SpecificNotificationListener<ResourcesGainedUnitNotification>,
                             public SpecificNotificationListener<TileAcquiredNotification>,
                             public SpecificNotificationListener<TileCapturedNotification>,
                             public SpecificNotificationListener<TileClearedNotification>,
                             public SpecificNotificationListener<UnitAttackedNotification>,
                             public SpecificNotificationListener<UnitCapturedNotification>,
                             public SpecificNotificationListener<UnitGainedTraitNotification>,
                             public SpecificNotificationListener<UnitKilledNotification>,
                             public SpecificNotificationListener<UnitTransformedNotification>,
                             public SpecificNotificationListener<UnitTypeDiscoveredNotification>,
                             public SpecificNotificationListener<UnitUsedActionOnNotification> {
public:
    using SpecificNotificationListener<BoneharrowerAppearedNotification>::onMessage;
    using SpecificNotificationListener<BoneharrowerDisappearedNotification>::onMessage;
    using SpecificNotificationListener<CityGrownNotification>::onMessage;
    using SpecificNotificationListener<FeatureExploredNotification>::onMessage;
    using SpecificNotificationListener<FeatureTypeDiscoveredNotification>::onMessage;
    using SpecificNotificationListener<PlayerDiscoveredNotification>::onMessage;
    using SpecificNotificationListener<PlayerLostNotification>::onMessage;
    using SpecificNotificationListener<PlayerWonEliminationNotification>::onMessage;
    using SpecificNotificationListener<PlayerWonQuestNotification>::onMessage;
    using SpecificNotificationListener<ProductionCompletedNotification>::onMessage;
    using SpecificNotificationListener<QuestAddedNotification>::onMessage;
    using SpecificNotificationListener<QuestCompletedNotification>::onMessage;
    using SpecificNotificationListener<QuestUpdatedNotification>::onMessage;
    using SpecificNotificationListener<RegionDiscoveredNotification>::onMessage;
    using SpecificNotificationListener<ResearchCompletedNotification>::onMessage;
    using SpecificNotificationListener<ResourcesGainedTileNotification>::onMessage;
    using SpecificNotificationListener<ResourcesGainedUnitNotification>::onMessage;
    using SpecificNotificationListener<TileAcquiredNotification>::onMessage;
    using SpecificNotificationListener<TileCapturedNotification>::onMessage;
    using SpecificNotificationListener<TileClearedNotification>::onMessage;
    using SpecificNotificationListener<UnitAttackedNotification>::onMessage;
    using SpecificNotificationListener<UnitCapturedNotification>::onMessage;
    using SpecificNotificationListener<UnitGainedTraitNotification>::onMessage;
    using SpecificNotificationListener<UnitKilledNotification>::onMessage;
    using SpecificNotificationListener<UnitTransformedNotification>::onMessage;
    using SpecificNotificationListener<UnitTypeDiscoveredNotification>::onMessage;
    using SpecificNotificationListener<UnitUsedActionOnNotification>::onMessage;
};

} // namespace brennix::world
