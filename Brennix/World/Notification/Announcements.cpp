#include "Brennix/World/Map/Announcements.h"

#include "Brennix/World/Notification/BoneharrowerAppearedNotification.h"
#include "Brennix/World/Notification/BoneharrowerDisappearedNotification.h"
#include "Brennix/World/Notification/CityGrownNotification.h"
#include "Brennix/World/Notification/FeatureExploredNotification.h"
#include "Brennix/World/Notification/GenericNotification.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Notification/PlayerWonEliminationNotification.h"
#include "Brennix/World/Notification/ProductionCompletedNotification.h"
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
#include "Brennix/World/Notification/UnitUsedActionOnNotification.h"

#include <memory>
#include <utility>

namespace brennix::world {

namespace {

// Stores the notification of kind X and tells the manager's listeners at once.
template <typename X, typename... Arguments>
void announce(NotificationManager& notifications, Arguments&&... arguments)
{
    X& notification =
        notifications.add(std::make_unique<GenericNotification<X>>(std::forward<Arguments>(arguments)...));
    notifications.getListeners().send(NotificationOccuredMessage<X>(notification));
}

} // namespace

void announceBoneharrowerAppeared(NotificationManager& notifications, Unit& unit)
{
    announce<BoneharrowerAppearedNotification>(notifications, unit);
}

void announceBoneharrowerDisappeared(NotificationManager& notifications, Unit& unit)
{
    announce<BoneharrowerDisappearedNotification>(notifications, unit);
}

void announceCityGrown(NotificationManager& notifications, City& city, const std::string& populationText)
{
    announce<CityGrownNotification>(notifications, city, populationText);
}

void announceFeatureExplored(NotificationManager& notifications, Player& player, Tile& tile,
                             const FeatureType& featureType, const std::vector<std::string>& rewardTexts)
{
    announce<FeatureExploredNotification>(notifications, player, tile, featureType, rewardTexts);
}

void announcePlayerWonElimination(NotificationManager& notifications, Player& player)
{
    notifications.enqueue(std::make_unique<GenericNotification<PlayerWonEliminationNotification>>(player));
}

void announceProductionCompleted(NotificationManager& notifications, BuildingGroup& group,
                                 const std::string& productionName)
{
    announce<ProductionCompletedNotification>(notifications, group, productionName);
}

void announceResearchCompleted(NotificationManager& notifications, Player& player, const Upgrade& upgrade)
{
    announce<ResearchCompletedNotification>(notifications, player, upgrade);
}

void announceResourcesGainedTile(NotificationManager& notifications, Player& player, Tile& tile,
                                 const std::string& resource, double amount)
{
    announce<ResourcesGainedTileNotification>(notifications, player, tile, resource, amount);
}

void announceResourcesGainedUnit(NotificationManager& notifications, Unit& unit, const std::string& resource,
                                 double amount)
{
    announce<ResourcesGainedUnitNotification>(notifications, unit, resource, amount);
}

void announceTileAcquired(NotificationManager& notifications, City& city, Tile& tile)
{
    announce<TileAcquiredNotification>(notifications, city, tile);
}

void announceTileCaptured(NotificationManager& notifications, Tile& tile, Unit& capturer, Player* formerPlayer)
{
    announce<TileCapturedNotification>(notifications, tile, capturer, formerPlayer);
}

void announceTileCleared(NotificationManager& notifications, City& city, const FeatureType& featureType, Tile& tile)
{
    announce<TileClearedNotification>(notifications, city, featureType, tile);
}

void announceUnitAttacked(NotificationManager& notifications, Unit& attacker, double attackerHitpointsBefore,
                          Unit& unit, double hitpointsBefore)
{
    announce<UnitAttackedNotification>(notifications, attacker, attackerHitpointsBefore, unit, hitpointsBefore);
}

void announceUnitKilled(NotificationManager& notifications, Unit& attacker, double attackerHitpointsBefore, Unit& unit,
                        double hitpointsBefore)
{
    announce<UnitKilledNotification>(notifications, attacker, attackerHitpointsBefore, unit, hitpointsBefore);
}

void announceUnitCaptured(NotificationManager& notifications, Unit& attacker, Unit& captured)
{
    announce<UnitCapturedNotification>(notifications, attacker, captured);
}

void announceUnitGainedTrait(NotificationManager& notifications, Unit& unit, const Trait& trait)
{
    announce<UnitGainedTraitNotification>(notifications, unit, trait);
}

void announceUnitTransformed(NotificationManager& notifications, Unit& oldUnit, Unit& newUnit)
{
    announce<UnitTransformedNotification>(notifications, oldUnit, newUnit);
}

void announceUnitUsedActionOn(NotificationManager& notifications, Unit& actor, const action::Action& ability,
                              Unit& target)
{
    announce<UnitUsedActionOnNotification>(notifications, actor, ability, target);
}

} // namespace brennix::world
