#include "Brennix/Constants.h"

#include <csignal>

namespace brennix {

const std::string sourceBranch = "^/branches/1.14.3";
const std::string sourceRevision = "11697P";

const std::filesystem::path dataDirectory = "../../Data";

const std::string unitsPrefix = "Units/";
const std::string traitsPrefix = "Traits/";
const std::string factionsPrefix = "Factions/";
const std::string citiesPrefix = "Cities/";
const std::string buildingsPrefix = "Buildings/";
const std::string featuresPrefix = "Features/";
const std::string itemsPrefix = "Items/";
const std::string weaponsPrefix = "Weapons/";
const std::string questsPrefix = "Quests/";
const std::string upgradesPrefix = "Upgrades/";
const std::string notificationsPrefix = "Notifications/";

const std::string saveFileExtension = ".BrennixSave";
const std::string steamIDFileName = "SteamID.txt";

namespace trait {
const std::string amphibious = "Amphibious";
const std::string artefact = "Artefact";
const std::string assaultVehicle = "AssaultVehicle";
const std::string broken = "Broken";
const std::string capturable = "Capturable";
const std::string damaged = "Damaged";
const std::string flyer = "Flyer";
const std::string fortification = "Fortification";
const std::string harvestResourceFeatures = "HarvestResourceFeatures";
const std::string headquarters = "Headquarters";
const std::string hero = "Hero";
const std::string invulnerable = "Invulnerable";
const std::string jetbike = "Jetbike";
const std::string jetPack = "JetPack";
const std::string melee = "Melee";
const std::string shaken = "Shaken";
const std::string skimmer = "Skimmer";
const std::string uncommon = "Uncommon";
const std::string ossurnsImmuneToNaturalLaw = "Ossurns/ImmuneToNaturalLaw";
const std::string ossurnsInvasionBeams = "Ossurns/InvasionBeams";
const std::string ossurnsPhasedrifter = "Ossurns/Phasedrifter";
const std::string eclipseHalvorenitesBloated = "EclipseHalvorenites/Bloated";

const std::array<std::string, 65> names = {
    "Amphibious", "Animosity", "Artefact", "AssaultVehicle", "Broken", "Capturable",
    "EclipseHalvorenites/ArcaneVistrel", "EclipseHalvorenites/Bloated", "EclipseHalvorenites/ChampionOfEclipse",
    "EclipseHalvorenites/Crazed", "EclipseHalvorenites/CrystallineBody", "EclipseHalvorenites/Mechanoid",
    "EclipseHalvorenites/MutatedBeyondReason", "EclipseHalvorenites/TemporalDistortion",
    "EclipseHalvorenites/WarpFrenzy", "Damaged", "Enslaved", "Fear", "Flyer", "Fortification", "FuelledByRage",
    "Fusar", "GetsHot", "Grenade", "HarvestResourceFeatures", "Headquarters", "HeavyWeapon", "Hero", "Jetbike",
    "JetPack", "LocatorBeacon", "Melee", "Mentic", "Misfortune", "MonstrousCreature", "MoraleSoak",
    "Morvrins/InstinctiveBehaviourFeed", "Morvrins/InstinctiveBehaviourHunt", "Morvrins/InstinctiveBehaviourLurk",
    "Morvrins/SynapseLink", "Morvrins/SynapticBacklash", "Ossurns/EternityGate", "Ossurns/ImmuneToNaturalLaw",
    "Ossurns/InvasionBeams", "Ossurns/Phasedrifter", "Ossurns/Reaper", "PsychicBlock", "PsychicPower",
    "Qir/LumaveilorCountermeasures", "RapidFire", "Relentless", "Salvo", "Shaken", "Skimmer", "Skrava", "Skyfire",
    "SlowAndPurposeful", "SuperHeavy", "Swarms", "TeleportHomer", "TerminatorArmour", "Uncommon", "Vehicle",
    "Weakened", "Witchfire"};

const std::array<std::string, 6> boons = {
    "EclipseHalvorenites/ArcaneVistrel",   eclipseHalvorenitesBloated,
    "EclipseHalvorenites/CrystallineBody", "EclipseHalvorenites/Mechanoid",
    "EclipseHalvorenites/TemporalDistortion", "EclipseHalvorenites/WarpFrenzy"};
} // namespace trait

namespace action {
const std::string addBuilding = "AddBuilding";
const std::string addFeature = "AddFeature";
const std::string addUnit = "AddUnit";
const std::string appear = "Appear";
const std::string capture = "Capture";
const std::string disappear = "Disappear";
const std::string disband = "Disband";
const std::string endure = "Endure";
const std::string heal = "Heal";
const std::string holdFire = "HoldFire";
const std::string holdPosition = "HoldPosition";
const std::string idle = "Idle";
const std::string lowerGround = "LowerGround";
const std::string markTile = "MarkTile";
const std::string move = "Move";
const std::string overwatch = "Overwatch";
const std::string raiseGround = "RaiseGround";
const std::string regroup = "Regroup";
const std::string remove = "Remove";
const std::string removeFeature = "RemoveFeature";
const std::string skip = "Skip";
const std::string sleep = "Sleep";
const std::array<std::string, 33> names = {
    "AcquireTile", "Activate",  "AddBuilding",    "AddFeature",    "AddUnit",      "Appear",      "Capture",
    "ClearTile",   "DeployCity", "DeployFortress", "Die",           "Disappear",    "Disband",     "Endure",
    "FoundCity",   "Heal",      "HoldFire",       "HoldPosition",  "Idle",         "LevelUp",     "LowerGround",
    "Move",        "Overwatch", "RaiseGround",    "RazeBuilding",  "Regroup",      "Remove",      "RemoveFeature",
    "Shop",        "Skip",      "Sleep",          "WarpIn",        "WarpOut"};
} // namespace action

namespace faction {
const std::string ossurns = "Ossurns";
const std::string oravi = "Oravi";
const std::string spectator = "Spectator";
const std::string neutral = "Neutral";
} // namespace faction

namespace unit {
const std::string lumveyGate = "Oravi/LumveyGate";
const std::string enslaver = "Neutral/Enslaver";
} // namespace unit

namespace feature {
const std::string citySuffix = "City";
const std::string bedrock = "Bedrock";
} // namespace feature

namespace notification {
const std::array<std::string, 27> names = {
    "CityGrown",           "FactionDiscovered",   "FeatureExplored",      "FeatureTypeDiscovered",
    "BoneharrowerAppeared", "BoneharrowerDisappeared", "PlayerLost",       "PlayerWonElimination",
    "PlayerWonQuest",      "ProductionCompleted", "QuestAdded",           "QuestCompleted",
    "QuestUpdated",        "RegionDiscovered",    "ResearchCompleted",    "ResourcesGainedTile",
    "ResourcesGainedUnit", "TileAcquired",        "TileCaptured",         "TileCleared",
    "UnitAttacked",        "UnitCaptured",        "UnitGainedTrait",      "UnitKilled",
    "UnitTransformed",     "UnitTypeDiscovered",  "UnitUsedActionOn"};
} // namespace notification

namespace vertex {
const std::string position = "vertexPosition";
const std::string normal = "vertexNormal";
const std::string tangent = "vertexTangent";
const std::string color = "vertexColor";
const std::string textureCoordinate = "vertexTextureCoordinate";
const std::string boneIndices = "vertexBoneIndices";
const std::string boneWeights = "vertexBoneWeights";
} // namespace vertex

namespace scene {
namespace {

ferun::core::Vector normalized(ferun::core::Vector vector) { return vector.normalize(); }

} // namespace

const std::array<ferun::core::Vector, 4> sunKeyPositions = {
    normalized({0.0f, -1.0f, 1.0f}) * 10000.0f, normalized({-1.0f, 0.0f, 1.0f}) * 10000.0f,
    normalized({0.0f, 1.0f, 4.0f}) * 10000.0f, normalized({1.0f, 0.0f, 1.0f}) * 10000.0f};
const ferun::core::Vector portraitLightPosition = normalized({0.0f, -1.0f, 0.5f}) * 250.0f;
const ferun::core::Vector defaultFacing = normalized({1.0f, -1.0f, 0.0f});
} // namespace scene

namespace network {
const std::string defaultMasterServerHost = "localhost";
const std::unordered_set<char> urlUnreservedCharacters = [] {
    const std::string characters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.~!*'();:@&=+$,/?#[]%";
    return std::unordered_set<char>(characters.begin(), characters.end());
}();
} // namespace network

namespace crash {
const std::unordered_map<int, std::string> signalNames = {{SIGINT, "SIGINT"},   {SIGILL, "SIGILL"},
                                                          {SIGFPE, "SIGFPE"},   {SIGSEGV, "SIGSEGV"},
                                                          {SIGTERM, "SIGTERM"}, {SIGABRT, "SIGABRT"}};

const std::unordered_map<unsigned int, std::string> exceptionNames = {
    {0xC0000005u, "EXCEPTION_ACCESS_VIOLATION"},
    {0xC000008Cu, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {0x80000003u, "EXCEPTION_BREAKPOINT"},
    {0x80000002u, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {0xC000008Du, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {0xC000008Eu, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {0xC000008Fu, "EXCEPTION_FLT_INEXACT_RESULT"},
    {0xC0000090u, "EXCEPTION_FLT_INVALID_OPERATION"},
    {0xC0000091u, "EXCEPTION_FLT_OVERFLOW"},
    {0xC0000092u, "EXCEPTION_FLT_STACK_CHECK"},
    {0xC0000093u, "EXCEPTION_FLT_UNDERFLOW"},
    {0xC000001Du, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {0xC0000006u, "EXCEPTION_IN_PAGE_ERROR"},
    {0xC0000094u, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {0xC0000095u, "EXCEPTION_INT_OVERFLOW"},
    {0xC0000026u, "EXCEPTION_INVALID_DISPOSITION"},
    {0xC0000025u, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {0xC0000096u, "EXCEPTION_PRIV_INSTRUCTION"},
    {0x80000004u, "EXCEPTION_SINGLE_STEP"},
    {0xC00000FDu, "EXCEPTION_STACK_OVERFLOW"}};
} // namespace crash

} // namespace brennix
