#pragma once

// The type names of the notification kinds: each kind's getName, the key of its texts and icon,
// and the key under which the factory re-creates it from a save.
namespace brennix::world::notification_names {

inline constexpr const char* boneharrowerAppeared = "BoneharrowerAppeared";
inline constexpr const char* boneharrowerDisappeared = "BoneharrowerDisappeared";
inline constexpr const char* cityGrown = "CityGrown";
inline constexpr const char* featureExplored = "FeatureExplored";
inline constexpr const char* featureTypeDiscovered = "FeatureTypeDiscovered";
// The kind of PlayerDiscoveredNotification: a faction is what the player learns of.
inline constexpr const char* factionDiscovered = "FactionDiscovered";
inline constexpr const char* playerLost = "PlayerLost";
inline constexpr const char* playerWonElimination = "PlayerWonElimination";
inline constexpr const char* playerWonQuest = "PlayerWonQuest";
inline constexpr const char* productionCompleted = "ProductionCompleted";
inline constexpr const char* questAdded = "QuestAdded";
inline constexpr const char* questCompleted = "QuestCompleted";
inline constexpr const char* questUpdated = "QuestUpdated";
inline constexpr const char* regionDiscovered = "RegionDiscovered";
inline constexpr const char* researchCompleted = "ResearchCompleted";
inline constexpr const char* resourcesGainedTile = "ResourcesGainedTile";
inline constexpr const char* resourcesGainedUnit = "ResourcesGainedUnit";
inline constexpr const char* tileAcquired = "TileAcquired";
inline constexpr const char* tileCaptured = "TileCaptured";
inline constexpr const char* tileCleared = "TileCleared";
inline constexpr const char* unitAttacked = "UnitAttacked";
inline constexpr const char* unitCaptured = "UnitCaptured";
inline constexpr const char* unitGainedTrait = "UnitGainedTrait";
inline constexpr const char* unitKilled = "UnitKilled";
inline constexpr const char* unitTransformed = "UnitTransformed";
inline constexpr const char* unitTypeDiscovered = "UnitTypeDiscovered";
inline constexpr const char* unitUsedActionOn = "UnitUsedActionOn";

} // namespace brennix::world::notification_names
