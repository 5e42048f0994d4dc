#pragma once

#include <string>
#include <vector>

namespace brennix::world {

class BuildingGroup;
class City;
class FeatureType;
class NotificationManager;
class Player;
class Tile;
class Trait;
class Unit;
class Upgrade;
namespace action {
class Action;
}

// The notifications the map, the units, the cities, the modifiers, the effects and the actions
// post as their rules run, each into the world's notification list: stored there, its listeners
// hear of it at once, but for a won game, which waits in the list's queue for its next update.
// The notifications' folder defines these, as it stands above all who post them; the map, the
// lowest of those, holds the declarations. A fight's two name the attacker and the attacked unit
// with their hitpoints before the blow.
void announceBoneharrowerAppeared(NotificationManager& notifications, Unit& unit);
void announceBoneharrowerDisappeared(NotificationManager& notifications, Unit& unit);
void announceCityGrown(NotificationManager& notifications, City& city, const std::string& populationText);
void announceFeatureExplored(NotificationManager& notifications, Player& player, Tile& tile,
                             const FeatureType& featureType, const std::vector<std::string>& rewardTexts);
void announcePlayerWonElimination(NotificationManager& notifications, Player& player);
void announceProductionCompleted(NotificationManager& notifications, BuildingGroup& group,
                                 const std::string& productionName);
void announceResearchCompleted(NotificationManager& notifications, Player& player, const Upgrade& upgrade);
void announceResourcesGainedTile(NotificationManager& notifications, Player& player, Tile& tile,
                                 const std::string& resource, double amount);
void announceResourcesGainedUnit(NotificationManager& notifications, Unit& unit, const std::string& resource,
                                 double amount);
void announceTileAcquired(NotificationManager& notifications, City& city, Tile& tile);
void announceTileCaptured(NotificationManager& notifications, Tile& tile, Unit& capturer, Player* formerPlayer);
void announceTileCleared(NotificationManager& notifications, City& city, const FeatureType& featureType, Tile& tile);
void announceUnitAttacked(NotificationManager& notifications, Unit& attacker, double attackerHitpointsBefore,
                          Unit& unit, double hitpointsBefore);
void announceUnitKilled(NotificationManager& notifications, Unit& attacker, double attackerHitpointsBefore, Unit& unit,
                        double hitpointsBefore);
void announceUnitCaptured(NotificationManager& notifications, Unit& attacker, Unit& captured);
void announceUnitGainedTrait(NotificationManager& notifications, Unit& unit, const Trait& trait);
void announceUnitTransformed(NotificationManager& notifications, Unit& oldUnit, Unit& newUnit);
void announceUnitUsedActionOn(NotificationManager& notifications, Unit& actor, const action::Action& ability,
                              Unit& target);

} // namespace brennix::world
