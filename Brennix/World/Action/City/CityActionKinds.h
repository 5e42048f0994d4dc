#pragma once

// Settling, tiles, tactics, rites, prayers, production and deployment, one line each:
// KIND(Class, "factoryKey"), in the order the factory registers them (a key keeps its place).
// Every class is in a header of its own, which the registering source includes; the forward
// declarations, the listener's handler and the factory's key come from here.

#define BRENNIX_CITY_ACTION_KINDS(KIND)                                                                                \
    KIND(FoundCity, "foundCity")                                                                                       \
    KIND(DeployCity, "deployCity")                                                                                     \
    KIND(AcquireTile, "acquireTile")                                                                                   \
    KIND(ClearTile, "clearTile")                                                                                       \
    KIND(ClearTileUnitAbility, "clearTileUnitAbility")                                                                 \
    KIND(Shop, "shop")                                                                                                 \
    KIND(LevelUp, "levelUp")                                                                                           \
    KIND(Tactic, "tactic")                                                                                             \
    KIND(PurchaseEnergy, "purchaseEnergy")                                                                             \
    KIND(PurchaseFood, "purchaseFood")                                                                                 \
    KIND(PurchaseOre, "purchaseOre")                                                                                   \
    KIND(PurchaseResearch, "purchaseResearch")                                                                         \
    KIND(SoulHunger, "soulHunger")                                                                                     \
    KIND(IthmereiArrivals, "ithmereiArrivals")                                                                         \
    KIND(TranscendentBliss, "transcendentBliss")                                                                       \
    KIND(Rite, "rite")                                                                                                 \
    KIND(RiteOfBlood, "riteOfBlood")                                                                                   \
    KIND(RiteOfChange, "riteOfChange")                                                                                 \
    KIND(RiteOfPestilence, "riteOfPestilence")                                                                         \
    KIND(RiteOfUnholyPleasure, "riteOfUnholyPleasure")                                                                 \
    KIND(Canticle, "canticle")                                                                                         \
    KIND(Praxival, "praxival")                                                                                         \
    KIND(ConstructBuilding, "constructBuilding")                                                                       \
    KIND(ConstructFeature, "constructFeature")                                                                         \
    KIND(ConstructFortification, "constructFortification")                                                             \
    KIND(ConstructPlayerAction, "constructPlayerAction")                                                               \
    KIND(ProduceUnit, "produceUnit")                                                                                   \
    KIND(RapidRise, "rapidRise")                                                                                       \
    KIND(ReclaimUnit, "reclaimUnit")                                                                                   \
    KIND(RushProduction, "rushProduction")                                                                             \
    KIND(SetRallyPoint, "setRallyPoint")                                                                               \
    KIND(SpawnUnits, "spawnUnits")                                                                                     \
    KIND(DeployUnit, "deployUnit")                                                                                     \
    KIND(DeployFortress, "deployFortress")                                                                             \
    KIND(DeployOstrigMacroCannon, "deployOstrigMacroCannon")
