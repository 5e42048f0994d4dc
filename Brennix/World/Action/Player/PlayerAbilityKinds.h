#pragma once

// The player abilities and the teleports, one line each: KIND(Class, "factoryKey"), in the order
// the factory registers them (a key keeps its place). Every class is in a header of its own, which
// the registering source includes; the forward declarations, the listener's handler and the
// factory's key come from here.

#define BRENNIX_PLAYER_ABILITY_KINDS(KIND)                                                                             \
    KIND(GenericPlayerAbility, "genericPlayerAbility")                                                                 \
    KIND(OrbitalScan, "orbitalScan")                                                                                   \
    KIND(ActivateLumveyGate, "activateLumveyGate")                                                                     \
    KIND(ZevurovInspection, "zevurovInspection")                                                                       \
    KIND(PowerSurge, "powerSurge")                                                                                     \
    KIND(PurchasePopulation, "purchasePopulation")                                                                     \
    KIND(LumveyRedoubt, "lumveyRedoubt")                                                                               \
    KIND(LitanyOfTheDizivuzuvaviv, "litanyOfTheDizivuzuvaviv")                                                         \
    KIND(OrbitalBombardment, "orbitalBombardment")                                                                     \
    KIND(LumveyArtillery, "lumveyArtillery")                                                                           \
    KIND(ConvertWildlife, "convertWildlife")                                                                           \
    KIND(ForTheKethravelon, "forTheKethravelon")                                                                       \
    KIND(InstallSupportSystem, "installSupportSystem")                                                                 \
    KIND(SubvertCity, "subvertCity")                                                                                   \
    KIND(IconOfDespair, "iconOfDespair")                                                                               \
    KIND(IconOfExcess, "iconOfExcess")                                                                                 \
    KIND(IconOfFlame, "iconOfFlame")                                                                                   \
    KIND(IconOfVengeance, "iconOfVengeance")                                                                           \
    KIND(IconOfWrath, "iconOfWrath")                                                                                   \
    KIND(MarkOfOskrel, "markOfOskrel")                                                                                 \
    KIND(MarkOfGlaust, "markOfGlaust")                                                                                 \
    KIND(MarkOfYsmereth, "markOfYsmereth")                                                                             \
    KIND(MarkOfQuoravex, "markOfQuoravex")                                                                             \
    KIND(Teleport, "teleport")                                                                                         \
    KIND(Skeddo, "skeddo")                                                                                             \
    KIND(DimensionalKey, "dimensionalKey")                                                                             \
    KIND(GateOfInfinity, "gateOfInfinity")                                                                             \
    KIND(HuntersFromHyperspace, "huntersFromHyperspace")                                                               \
    KIND(DimensionalCorridor, "dimensionalCorridor")                                                                   \
    KIND(OrbitalDeployment, "orbitalDeployment")                                                                       \
    KIND(SubterraneanAssault, "subterraneanAssault")                                                                   \
    KIND(LumveyTravel, "lumveyTravel")
