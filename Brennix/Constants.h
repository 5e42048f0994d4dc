#pragma once

#include "Ferun/Core/Vector.h"

#include <array>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>

// The game's fixed names and numbers, each defined once. Rules look traits, actions and
// notifications up by these exact, case-sensitive names. Built into the world's library, which
// the rules live in; the application and the presentation read them from there.
namespace brennix {

// Build identification, put into the running version record at start-up.
extern const std::string sourceBranch;
extern const std::string sourceRevision;

// The data root, relative to the program's own directory.
extern const std::filesystem::path dataDirectory;

// Sub-directories of the world types and the key prefixes of their texts and icons.
extern const std::string unitsPrefix;
extern const std::string traitsPrefix;
extern const std::string factionsPrefix;
extern const std::string citiesPrefix;
extern const std::string buildingsPrefix;
extern const std::string featuresPrefix;
extern const std::string itemsPrefix;
extern const std::string weaponsPrefix;
extern const std::string questsPrefix;
extern const std::string upgradesPrefix;
extern const std::string notificationsPrefix;

extern const std::string saveFileExtension;
extern const std::string steamIDFileName;

namespace trait {
extern const std::string amphibious;
extern const std::string artefact;
extern const std::string assaultVehicle;
extern const std::string broken;
extern const std::string capturable;
extern const std::string damaged;
extern const std::string flyer;
extern const std::string fortification;
extern const std::string harvestResourceFeatures;
extern const std::string headquarters;
extern const std::string hero;
extern const std::string invulnerable;
extern const std::string jetbike;
extern const std::string jetPack;
extern const std::string melee;
extern const std::string shaken;
extern const std::string skimmer;
extern const std::string uncommon;
extern const std::string ossurnsImmuneToNaturalLaw;
extern const std::string ossurnsInvasionBeams;
extern const std::string ossurnsPhasedrifter;
extern const std::string eclipseHalvorenitesBloated;
// Every trait name the rules test, in alphabetical order of the source list.
extern const std::array<std::string, 65> names;
// The traits the random-boon effect and the missing-boon condition draw on.
extern const std::array<std::string, 6> boons;
} // namespace trait

namespace action {
extern const std::string addBuilding;
extern const std::string addFeature;
extern const std::string addUnit;
extern const std::string appear;
extern const std::string capture;
extern const std::string disappear;
extern const std::string disband;
extern const std::string endure;
extern const std::string heal;
extern const std::string holdFire;
extern const std::string holdPosition;
extern const std::string idle;
extern const std::string lowerGround;
extern const std::string markTile;
extern const std::string move;
extern const std::string overwatch;
extern const std::string raiseGround;
extern const std::string regroup;
extern const std::string remove;
extern const std::string removeFeature;
extern const std::string skip;
extern const std::string sleep;
extern const std::array<std::string, 33> names;
} // namespace action

namespace faction {
// The faction whose cities stand only on its tombs.
extern const std::string ossurns;
// The faction whose cities stand only on its gates.
extern const std::string oravi;
// Players of it watch and are placed nowhere.
extern const std::string spectator;
// The neutral player's: the wilds and the world's hazards, no seat's choice.
extern const std::string neutral;
} // namespace faction

namespace unit {
// The gate structure that the map generator places and a gate faction settles on.
extern const std::string lumveyGate;
// The guards of generated artefacts.
extern const std::string enslaver;
} // namespace unit

namespace feature {
// A city's marker is the feature type named after its faction with this suffix.
extern const std::string citySuffix;
// What a biomass faction's city leaves under itself.
extern const std::string bedrock;
} // namespace feature

namespace notification {
extern const std::array<std::string, 27> names;
} // namespace notification

namespace vertex {
extern const std::string position;
extern const std::string normal;
extern const std::string tangent;
extern const std::string color;
extern const std::string textureCoordinate;
extern const std::string boneIndices;
extern const std::string boneWeights;
} // namespace vertex

namespace scene {
constexpr int groundSamplesPerTile = 32;
constexpr float groundSampleSpacingX = 256.0f / groundSamplesPerTile;
constexpr float groundSampleSpacingY = 222.0f / groundSamplesPerTile;
// The day cycle moves the sun through these four positions in order.
extern const std::array<ferun::core::Vector, 4> sunKeyPositions;
extern const ferun::core::Vector portraitLightPosition;
// A unit's facing before it has one of its own.
extern const ferun::core::Vector defaultFacing;
} // namespace scene

namespace network {
// No master server is reachable from here; the host name is a setting with this default.
extern const std::string defaultMasterServerHost;
// Characters that URL escaping keeps as they are; every other byte is percent-encoded.
extern const std::unordered_set<char> urlUnreservedCharacters;
} // namespace network

namespace crash {
// Names of the crash signals by this platform's own signal numbers.
extern const std::unordered_map<int, std::string> signalNames;
// Names of the structured-exception codes a crash may report.
extern const std::unordered_map<unsigned int, std::string> exceptionNames;
} // namespace crash

} // namespace brennix
