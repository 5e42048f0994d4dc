#include "Brennix/GUI/UserStatsController.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingListener.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityListener.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/City/Research.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureListener.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Brennix/World/Notification/FeatureExploredNotification.h"
#include "Brennix/World/Notification/GenericNotification.h"
#include "Brennix/World/Notification/PlayerWonEliminationNotification.h"
#include "Brennix/World/Notification/PlayerWonQuestNotification.h"
#include "Brennix/World/Notification/ResearchCompletedNotification.h"
#include "Brennix/World/Notification/TileAcquiredNotification.h"
#include "Brennix/World/Notification/TileCapturedNotification.h"
#include "Brennix/World/Notification/TileClearedNotification.h"
#include "Brennix/World/Notification/UnitAttackedNotification.h"
#include "Brennix/World/Notification/UnitGainedTraitNotification.h"
#include "Brennix/World/Notification/UnitKilledNotification.h"
#include "Brennix/World/Notification/UnitTransformedNotification.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Statistics.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Unit/ItemTypeManager.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Type/Unit/WeaponType.h"
#include "Brennix/World/Type/Unit/WeaponTypeManager.h"
#include "Brennix/World/Unit/Cargo.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemListener.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/OrderMessage.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"

#include "Brennix/GUI/Support/ScriptedPlatform.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace bw = brennix::world;
using brennix::gui::UserStatsController;
using brennix::test::DataDirectory;
using brennix::test::ScriptedPlatform;
using brennix::test::TestMap;
using brennix::test::TestWorld;

// Every identifier the controller's triggers may send: its achievements and its statistics.
const std::vector<std::string>& allIdentifiers()
{
    static const std::vector<std::string> identifiers = {
        // The world's messages.
        "QirCoop", "StartMultiplayerCompStomp", "GhollariInfluence", "StirringRhetoricArmorByPlayer",
        // The notifications and the fights.
        "HolySites", "RuinsExploredByPlayer", "ResearchTechnology", "ResearchAllTechnologies", "AcquireTile",
        "CaptureOutpost", "GhollariOutposts", "ClearTile", "Bloated", "TransformEclipseCultistIntoEclipseSpawn",
        "TransformEclipseCultistIntoMorthavelsir", "CanonicallyFaster", "GravitonAttack", "GhollariDisembarkDamage",
        "BigFipShield", "SiphonVigour", "MorvrinsKilled", "MorvrinsKilledByPlayer", "EclipseCultistsKilled",
        "EclipseCultistsKilledByPlayer", "UnitsKilledByPlayer", "RingBearer", "AttackWithFlashHobsWithoutMoving",
        "UnitsKilledWtihFlamerByPlayer", "SupportingFireByPlayer", "QirMeleeKill", "TreadbornSiblings", "BugOnBug",
        "DozeruKills", "SorvanesAssault", "LinkedFire", "AdValsennetAvenger", "PrioressWitchHunt", "KillKnightCrusader",
        "SteamCooking", "SaintMiravelleHeroKillsByPlayer", "OstrigMacroCannonKillMaxRange", "LuminaryKill",
        "SkulvaOverwatchHeroKill", "SporeMineKillsByPlayer", "KillEnslavedUnit", "DestroyFortificationWithGnashengine",
        "CarvossitCrownKillMentic", "ArcspindleKillFlyer", "AdValsennetSacredRites",
        "KillGuardsmenWithImmortalsFromRange", "KillVhor", "DestroyBrallethDevilLair", "FreeEnslavedUnit",
        "KillBoneharrower", "KillShroudedNeophyteHybrids", "KillSkeshHounds", "IAmSkesh", "AversionToLight",
        "HighDisciplerKillGruntar", "VantigoreAircraft", "BattlesuitsKill", "DestroyEnemyCity", "EliminateFaction",
        // The entities' messages and the orders.
        "UseRapidRise", "ReclaimUnit", "ConstructBuilding", "ConstructHQAdjacentBuildings", "Utopia",
        "DevelopCityLoyalty", "StartBrannockhelderEdict", "FoundCity", "FoundSecondCity", "Bedrock", "BuyItem",
        "ExploreMap", "ReachMaxSkrava", "OravineMaxCities", "MaxCanticle", "AuxiliariesConvertedByPlayer",
        "IconsOfEclipse", "SupportSystemsInstalledByPlayer", "PowerSurgeResearch", "DeployChapterTactic",
        "AttainMaxUnitLevel", "ScoutLevel", "OstlanvarieLevel", "CarrackTransport", "EliminateNatives", "ProduceUnit",
        "RecruitHero", "ProduceAvatarOfSarnek", "BattlesuitsCount", "ExaltedStrike", "LaurelsOfCommand", "MindWar",
        "DriveMeCloser", "VantigoreStomp", "WarShout", "FullTantalus", "CaptureArtefact", "ConstructCorlanskGunrigs",
        "VoidShieldGeneratorMaintain", "CultistSacrifice", "DronesCreatedByPlayer", "Incursion", "WarpTalonsBlind",
        "BattleFocus", "ScorpionTarrenvastor", "DisembarkUnitFromTrackbarge", "EnterDifficultTerrainWithBrashkeldScions",
        "DirgeCrawler", "DorvinaksReprogrammedByPlayer", "ExecuteCoward", "UnitsRepairedByTorvasPlayer",
        "ActsOfFaithPerformedByPlayer", "NovaElectromagneticShockwave", "WhirlingDeath",
        // The victories.
        "FinishMultiplayerGameAgainstHuman", "PvP", "MultiplayerGamesWonByPlayer", "WinHeroMultiplayer",
        "FinishHotseatGame", "WinAsPelto", "WinAsTorvas", "WinAsBrannockhelder", "WinAsEclipseHalvorenites",
        "WinAsGhollari", "WinAsOravine", "OravineMaxGates", "WinAsOssurns", "WinAsZubs", "WinAsAdValsennet",
        "WinAsHalvorenites", "WinAsQir", "QirCommander", "WinAsMorvrins", "WinAsAll", "FinishTorvasStory",
        "FinishBrannockhelderStory", "FinishEclipseHalvorenitesStory", "FinishGhollariStory", "FinishOravineStory",
        "FinishOssurnsStory", "FinishZubsStory", "FinishAdValsennetStory", "FinishHalvorenitesStory", "FinishQirStory",
        "FinishMorvrinsStory", "OraviAlliance", "ThereIsNoWar", "GhollariPoison", "GlottraxWin", "WinVs10",
        "WinMediumDifficulty", "WinHardDifficulty", "WinVeryHardDifficulty", "WinUltraHardDifficulty",
        "WinImpossibleDifficulty", "ImpossibleStory", "ImpossibleCogMendants", "ImpossibleNoBrokenMorale",
        "ImpossiblePurge", "ImpossibleOneCity", "WinImpossibleHugeAgainstBrannockhelder", "WinOravineVsEclipse",
    };
    return identifiers;
}

// The statistics among them: the platform holds each, so that an addition is recorded.
const std::vector<std::string>& allStatistics()
{
    static const std::vector<std::string> statistics = {
        "StirringRhetoricArmorByPlayer", "RuinsExploredByPlayer", "MorvrinsKilled", "MorvrinsKilledByPlayer",
        "EclipseCultistsKilled", "EclipseCultistsKilledByPlayer", "UnitsKilledByPlayer", "UnitsKilledWtihFlamerByPlayer",
        "SupportingFireByPlayer", "SaintMiravelleHeroKillsByPlayer", "SporeMineKillsByPlayer",
        "AuxiliariesConvertedByPlayer", "SupportSystemsInstalledByPlayer", "DronesCreatedByPlayer",
        "DorvinaksReprogrammedByPlayer", "UnitsRepairedByTorvasPlayer", "ActsOfFaithPerformedByPlayer",
        "MultiplayerGamesWonByPlayer"};
    return statistics;
}

// The types the triggers name, as small as each trigger needs them: the factions, units, traits,
// weapons, buildings and upgrades of the game's story, written beside the map's own types.
void writeTriggerTypes(const DataDirectory& data)
{
    for (const char* faction : {"Ghollari", "Torvaskelandrites", "Qir", "Halvorenites", "EclipseHalvorenites",
                                "VowsOfValsennet"}) {
        data.write(std::string("Factions/") + faction + ".xml", "<faction influence=\"1\" requisitions=\"1\"/>");
    }
    const std::string body = "<modifiers><modifier><effects><hitpointsMax add=\"10\"/><movementMax add=\"3\"/>"
                             "<cargoSlotsRequired add=\"1\"/><moraleMax add=\"10\"/>";
    const auto unit = [&](const std::string& name, const std::string& effects = "", const std::string& rest = "") {
        data.write("Units/" + name + ".xml", "<unit>" + body + effects + "</effects></modifier></modifiers>" +
                                                 "<weapons><weapon name=\"Rifle\"/></weapons>" + rest + "</unit>");
    };
    const std::string move = "<actions><move/></actions>";
    for (const char* name :
         {"Ghollari/Dozeru", "Ghollari/Hellion", "Torvaskelandrites/KnightCrusader", "Brannockhelder/KelvorsenBattleTank",
          "Torvaskelandrites/FulguriteSparkCantorer", "Torvaskelandrites/TreadbornBreacher",
          "Torvaskelandrites/TreadbornDestroyer", "EclipseHalvorenites/GreaterCopperstingerOfOskrel",
          "Neutral/BrallethDevil", "Oravi/Sorvane", "Oravi/Solkavrin", "VowsOfValsennet/AvengerStrikeFighter",
          "VowsOfValsennet/Prioress", "VowsOfValsennet/PellarisKnightLancer", "VowsOfValsennet/Trellavine",
          "Halvorenites/OstrigMacroCannon", "Qir/Luminary", "Qir/Warrior", "Morvrins/Skulva", "Morvrins/SporeMine",
          "EclipseHalvorenites/Gnashengine", "EclipseHalvorenites/CarvossitCrown", "Ossurns/Arcspindle",
          "Brannockhelder/Guardsman", "Ossurns/Immortal", "Neutral/BrallethDevilLair", "Neutral/NeophyteHybrid",
          "Neutral/SkeshHound", "Neutral/Umbra", "Zubs/Gruntar", "Brannockhelder/HighDiscipler",
          "Morvrins/ScythedVantigore", "Halvorenites/Warstrider", "Brannockhelder/Burrowkin", "Zubs/FlashHobs",
          "EclipseHalvorenites/EclipseCultist", "Halvorenites/Trackbarge",
          "Zubs/Boy", "Morvrins/Gorsmaul", "Oravi/Scorpion", "Oravi/Tarrenvastor", "Brannockhelder/BrashkeldScion",
          "EclipseHalvorenites/WarpTalon", "Brannockhelder/VoidShieldGenerator", "Qir/Commander", "Qir/CorlanskGunrig",
          "Torvaskelandrites/CorvanelVanguard", "Morvrins/Chitterin", "Morvrins/Glottrax"}) {
        unit(name, "", move);
    }
    // Transports of one seat.
    for (const char* name : {"Ghollari/Tantalus", "Brannockhelder/Carrack", "EclipseHalvorenites/EclipseCrawler"}) {
        unit(name, "<cargoSlots add=\"1\"/>", move);
    }
    // Levels up to 2.
    for (const char* name : {"Halvorenites/Scout", "Qir/Ostlanvarie"}) {
        unit(name, "<levelMax add=\"2\"/>", move);
    }
    for (const char* trait :
         {"Ghollari/RaidersTacticsDamage", "Zubs/TinkriForceField", "Torvaskelandrites/SiphonedVigour",
          "Oravi/SorvanesAssaultPassive", "Oravi/LinkedFire", "VowsOfValsennet/AvengingZeal", "Mentic", "SuperHeavy",
          "VowsOfValsennet/OathOfFaith", "Shrouded", "Flame", "Qir/SupportSystems", "Torvaskelandrites/CanticlesOfTheCorvandel",
          "Blind", "EclipseHalvorenites/ReservoirOfAbyssalEnergy", "EclipseHalvorenites/RiteOfChange"}) {
        data.write(std::string("Traits/") + trait + ".xml", "<trait/>");
    }
    // A rhetoric worth 3.7 armour to the unit below it.
    data.write("Traits/VowsOfValsennet/StirringRhetoric.xml",
               "<trait><modifiers><modifier><effects><armor add=\"3.7\"/></effects></modifier></modifiers></trait>");
    data.write("Weapons/OstrigMacroCannon.xml",
               "<weapon><modifiers><modifier><effects><rangeMax add=\"3\"/><damage add=\"5\"/></effects></modifier>"
               "</modifiers></weapon>");
    data.write("Buildings/Torvaskelandrites/Research.xml",
               "<building><modifiers><modifier><effects><slotsRequired base=\"2\"/></effects></modifier></modifiers>"
               "</building>");
    data.write("Buildings/Torvaskelandrites/Hall.xml",
               "<building><modifiers><modifier><effects><slotsRequired base=\"10\"/></effects></modifier></modifiers>"
               "</building>");
    data.write("Upgrades/EclipseHalvorenites/OurLivesForTheGods.xml", "<upgrade/>");
    // Building kinds enough for a city of fourteen groups, taking no slots.
    for (int kind = 1; kind <= 14; ++kind) {
        data.write("Buildings/Qir/Hall" + std::to_string(kind) + ".xml", "<building/>");
    }
    data.write("Features/HolySite.xml", "<feature category=\"HolySite\" explorable=\"1\"/>");
    data.write("Traits/Plated.xml",
               "<trait><modifiers><modifier><effects><armor add=\"20\"/></effects></modifier></modifiers></trait>");
}

} // namespace

// A small map of its own with the controlled human player, a computer enemy, a computer ally
// and the wilds, over the types above; each case places what its trigger looks at and sends the
// message, on the controller's handler, that the world would send.
class UserStatsTriggers : public testing::Test {
public:
    static void SetUpTestSuite()
    {
        data = std::make_unique<DataDirectory>();
        writeTriggerTypes(*data);
        game = TestMap::makeWorld(*data);
        bw::World& world = game->get();
        map = std::make_unique<TestMap>(world, 14, 10);
        me = &map->addPlayer("Alpha");
        foe = &map->addPlayer("Beta", true);
        friendly = &map->addPlayer("Beta", true);
        wilds = &map->addPlayer("Neutral", true);
        wilds->setNeutral(true);
        me->setTeam(1);
        friendly->setTeam(1);
        foe->setTeam(2);
        map->finish();
        world.setControlledPlayer(me);
        // Seven difficulties, and five sizes of the map's dimensions.
        const auto options = [](const std::string& element, const std::string& option) {
            std::string text = "<" + element + ">";
            for (int index = 0; index < (element == "sizes" ? 5 : 7); ++index) {
                text += "<option " + option + "/>";
            }
            return brennix::test::parseXML(text + "</" + element + ">");
        };
        const auto difficulties = options("difficulties", "levelModifier=\"0\" loyaltyModifier=\"0\"");
        world.getWorldParameters().getDifficulties().deserializeNode(*difficulties.begin());
        const auto sizes = options("sizes", "dimension=\"14 10\" recommendedPlayers=\"2\"");
        world.getWorldParameters().getSizes().deserializeNode(*sizes.begin());
        world.getWorldParameters().getSizes().setActiveByID(0);
        for (bw::Player* player : {me, foe, friendly}) {
            player->setDifficulty(1);
        }
    }

    static void TearDownTestSuite()
    {
        map.reset();
        game.reset();
        data.reset();
    }

    static bw::World& world() { return game->get(); }

    static inline std::unique_ptr<DataDirectory> data;
    static inline std::unique_ptr<TestWorld> game;
    static inline std::unique_ptr<TestMap> map;
    static inline bw::Player* me = nullptr;
    static inline bw::Player* foe = nullptr;
    static inline bw::Player* friendly = nullptr;
    static inline bw::Player* wilds = nullptr;
};

namespace {

using brennix::test::grantAction;
using brennix::test::setPreviewOrder;

} // namespace

// Each case sets up what one trigger looks at and sends the message the world would send; what
// the platform records must be exactly the case's. Every identifier of the controller's tables
// must come from some case: one that none sends fails the test by its name.
TEST_F(UserStatsTriggers, EveryAchievementAndStatisticHasAPathThatSendsItUnderItsConditions)
{
    bw::World& game = world();
    bw::parameter::WorldParameters& parameters = game.getWorldParameters();
    ScriptedPlatform platform;
    for (const std::string name : {"WinAsTorvas", "WinAsAdValsennet", "WinAsOravine", "WinAsBrannockhelder",
                                    "WinAsEclipseHalvorenites", "WinAsGhollari", "WinAsOssurns", "WinAsZubs",
                                    "WinAsHalvorenites", "WinAsQir", "WinAsMorvrins"}) {
        platform.sdk->addAchievement(name, true);
    }
    UserStatsController controller(game, &platform.distribution);
    // The handlers are called here as the world's lists would call them: the controller hears
    // nothing else.
    parameters.achievementsEnabled = false;
    controller.refreshRegistration();
    ASSERT_FALSE(controller.isRegistered());

    const bw::Faction* alpha = me->findFaction();
    const auto faction = [&game](const std::string& name) { return &game.getFactionManager().get(name); };
    std::vector<bw::Unit*> placed;
    const auto placeOn = [&](bw::Tile& at, bw::Player& owner, const std::string& type,
                             std::initializer_list<std::string> traits = {}) -> bw::Unit& {
        // Made as the game makes units: armed and with its type's actions.
        bw::Unit& unit = *game.getUnitManager().add(
            std::make_unique<bw::Unit>(game.getUnitTypeManager().get(type), owner, at, nullptr));
        for (const std::string& name : traits) {
            map->addTrait(unit, name);
        }
        unit.setActionPoints(1.0);
        placed.push_back(&unit);
        return unit;
    };
    const auto place = [&](int column, int row, bw::Player& owner, const std::string& type,
                           std::initializer_list<std::string> traits = {}) -> bw::Unit& {
        return placeOn(map->tile(column, row), owner, type, traits);
    };
    const auto trait = [&game](bw::Traitable& holder, const std::string& type) -> bw::Trait& {
        return holder.getTraits().add(std::make_unique<bw::Trait>(game, game.getTraitTypeManager().get(type), nullptr));
    };
    const auto attacked = [&](bw::Unit& attacker, bw::Unit& defender, double before, double after) {
        defender.setHitpoints(after);
        bw::GenericNotification<bw::UnitAttackedNotification> notification(attacker, attacker.getHitpoints(), defender,
                                                                            before);
        controller.onMessage(bw::NotificationOccuredMessage<bw::UnitAttackedNotification>(notification));
    };
    const auto killed = [&](bw::Unit& attacker, bw::Unit& victim) {
        const double before = victim.getHitpoints();
        victim.setHitpoints(0.0);
        bw::GenericNotification<bw::UnitKilledNotification> notification(attacker, attacker.getHitpoints(), victim,
                                                                          before);
        controller.onMessage(bw::NotificationOccuredMessage<bw::UnitKilledNotification>(notification));
    };
    const auto unitEnded = [&](bw::Unit& unit, const std::string& xml, bw::Tile* target) {
        setPreviewOrder(unit, grantAction(unit, xml), target);
        controller.onMessage(bw::UnitOrderEndedMessage(unit, game));
    };
    const auto unitBegun = [&](bw::Unit& unit, const std::string& xml, bw::Tile& target) {
        setPreviewOrder(unit, grantAction(unit, xml), &target);
        controller.onMessage(bw::UnitOrderBegunMessage(unit, game));
    };
    const auto playerEnded = [&](bw::Player& player, const std::string& xml, bw::Tile* target) {
        setPreviewOrder(player, grantAction(player, xml), target);
        controller.onMessage(bw::PlayerOrderEndedMessage(player, game));
    };
    const auto victory = [&](bw::Player& winner, bool quest) {
        if (quest) {
            bw::GenericNotification<bw::PlayerWonQuestNotification> won(winner);
            controller.onMessage(bw::NotificationOccuredMessage<bw::PlayerWonQuestNotification>(won));
        } else {
            bw::GenericNotification<bw::PlayerWonEliminationNotification> won(winner);
            controller.onMessage(bw::NotificationOccuredMessage<bw::PlayerWonEliminationNotification>(won));
        }
    };
    const auto tile = [](int column, int row) -> bw::Tile& { return map->tile(column, row); };
    const auto build = [&game](bw::City& owner, const std::string& type, bw::Tile& at) -> bw::Building& {
        bw::Building& building = *game.getBuildingManager().add(
            std::make_unique<bw::Building>(game.getBuildingTypeManager().get(type), at, owner, true));
        owner.addBuilding(building);
        return building;
    };

    bw::City& city = *game.getCityManager().add(std::make_unique<bw::City>(*me, tile(2, 2)));
    city.found();
    bw::City* second = nullptr;

    // The seats of the victories: everyone but the wilds, with the flags each case gives them.
    std::vector<bw::Player*> seats = {me, foe, friendly};
    for (int extra = 0; extra < 10; ++extra) {
        bw::Player& seat = map->addPlayer("Beta", true);
        seats.push_back(&seat);
    }
    bw::Player& champion = *seats.back();
    struct Seat {
        std::string faction = "Beta";
        bool human = false;
        bool computer = false;
        std::int32_t team = 0;
        std::uint32_t difficulty = 1;
    };
    // The seats by index (the rest sit out), the winner being the controlled player.
    const auto arrange = [&](const std::vector<std::pair<std::size_t, Seat>>& filled) {
        for (bw::Player* seat : seats) {
            seat->setFaction(faction("Beta"));
            seat->setHuman(false);
            seat->setComputer(false);
            seat->setTeam(0);
            seat->setDifficulty(1);
        }
        for (const auto& [index, seat] : filled) {
            bw::Player& player = *seats[index];
            player.setFaction(faction(seat.faction));
            player.setHuman(seat.human);
            player.setComputer(seat.computer);
            player.setTeam(seat.team);
            player.setDifficulty(seat.difficulty);
        }
    };
    const auto restore = [&] {
        arrange({});
        me->setFaction(alpha);
        me->setHuman(true);
        me->setTeam(1);
        foe->setComputer(true);
        foe->setTeam(2);
        friendly->setComputer(true);
        friendly->setTeam(1);
        for (bw::Player* player : {me, foe, friendly}) {
            player->setDifficulty(1);
        }
        game.setControlledPlayer(me);
        parameters.multiplayer = false;
        parameters.getSizes().setActiveByID(0);
    };
    restore();
    const std::size_t championIndex = seats.size() - 1;
    const Seat human{.human = true};
    const Seat computer{.computer = true};

    // A kill by a new unit of the controlled player of a new unit of the enemy two tiles away,
    // both gone afterwards.
    const auto duel = [&](const std::string& attacker, std::initializer_list<std::string> traits,
                          const std::string& victim, std::initializer_list<std::string> victimTraits) {
        killed(place(6, 6, *me, attacker, traits), place(8, 6, *foe, victim, victimTraits));
        for (int unit = 0; unit < 2; ++unit) {
            game.getUnitManager().remove(*placed.back());
            placed.pop_back();
        }
        game.getUnitManager().update(0.0);
    };

    struct Case {
        std::string name;
        std::function<void()> send;
        // Achievements by name, additions to statistics as the name and the statistic's new value.
        std::vector<std::string> sent;
    };
    const std::vector<Case> cases = {
        // -- The world's messages -------------------------------------------------------------
        {"a network game of two human Qir against a computer team",
         [&] {
             arrange({{0, {.faction = "Qir", .human = true, .team = 1}},
                      {2, {.faction = "Qir", .human = true, .team = 1}},
                      {1, {.computer = true, .team = 2}},
                      {3, {.computer = true, .team = 2}}});
             // The seats that sit out play in the enemy team.
             for (std::size_t index = 4; index < seats.size(); ++index) {
                 seats[index]->setTeam(2);
             }
             parameters.multiplayer = true;
             controller.onMessage(bw::SendingCreationMessagesCompleteMessage(game));
         },
         // Once for each Qir of the team, the controlled player among them.
         {"QirCoop", "QirCoop", "StartMultiplayerCompStomp"}},
        {"a turn of the Ghollari after a thousand influence",
         [&] {
             me->setFaction(faction("Ghollari"));
             me->getStatistics().onMessage(bw::PlayerResourcesChangedMessage(*me, game, 1000.0, "Influence"));
             controller.onMessage(bw::TurnStartedMessage(game));
         },
         {"GhollariInfluence"}},
        {"a turn of the Vows with two units under the rhetoric, each worth 3.7 armour",
         [&] {
             me->setFaction(faction("VowsOfValsennet"));
             for (const int column : {5, 7}) {
                 trait(tile(column, 5), "VowsOfValsennet/StirringRhetoric");
                 place(column, 5, *me, "VowsOfValsennet/Prioress");
             }
             controller.onMessage(bw::TurnStartedMessage(game));
             for (const int column : {5, 7}) {
                 tile(column, 5).getTraits().remove(*tile(column, 5).getTraits().find("VowsOfValsennet/StirringRhetoric"));
             }
         },
         {"StirringRhetoricArmorByPlayer 6"}},

        // -- Notifications ------------------------------------------------------------------------
        {"the last holy site explored by the Vows, the one on the explored tile left aside",
         [&] {
             me->setFaction(faction("VowsOfValsennet"));
             bw::Feature& seen = map->addFeature(9, 1, "HolySite");
             seen.setExplored(0.0);
             map->addFeature(10, 1, "HolySite");
             bw::GenericNotification<bw::FeatureExploredNotification> explored(
                 *me, tile(10, 1), game.getFeatureTypeManager().get("HolySite"), std::vector<std::string>{});
             controller.onMessage(bw::NotificationOccuredMessage<bw::FeatureExploredNotification>(explored));
         },
         {"HolySites", "RuinsExploredByPlayer 1"}},
        {"the last technology researched",
         [&] {
             ASSERT_GE(me->getResearch().getResearched().size(), me->getResearch().getResearchableCount());
             bw::GenericNotification<bw::ResearchCompletedNotification> completed(
                 *me, *game.getUpgradeManager().getAll().front());
             controller.onMessage(bw::NotificationOccuredMessage<bw::ResearchCompletedNotification>(completed));
         },
         {"ResearchTechnology", "ResearchAllTechnologies"}},
        {"a tile acquired, a feature cleared",
         [&] {
             bw::GenericNotification<bw::TileAcquiredNotification> acquired(city, tile(3, 2));
             controller.onMessage(bw::NotificationOccuredMessage<bw::TileAcquiredNotification>(acquired));
             bw::GenericNotification<bw::TileClearedNotification> cleared(
                 city, game.getFeatureTypeManager().get("Forest"), tile(3, 2));
             controller.onMessage(bw::NotificationOccuredMessage<bw::TileClearedNotification>(cleared));
         },
         {"AcquireTile", "ClearTile"}},
        {"an outpost captured by the Ghollari, who hold every outpost",
         [&] {
             me->setFaction(faction("Ghollari"));
             bw::GenericNotification<bw::TileCapturedNotification> captured(tile(6, 6), place(6, 6, *me, "Ghollari/Hellion"),
                                                                           foe);
             controller.onMessage(bw::NotificationOccuredMessage<bw::TileCapturedNotification>(captured));
         },
         {"CaptureOutpost", "GhollariOutposts"}},
        {"a unit bloated, a cultist turned spawn and another turned morthavelsir",
         [&] {
             bw::Unit& cultist = place(6, 6, *me, "EclipseHalvorenites/EclipseCultist");
             bw::GenericNotification<bw::UnitGainedTraitNotification> bloated(
                 cultist, trait(cultist, "EclipseHalvorenites/Bloated"));
             controller.onMessage(bw::NotificationOccuredMessage<bw::UnitGainedTraitNotification>(bloated));
             for (const char* next : {"EclipseHalvorenites/EclipseSpawn", "EclipseHalvorenites/Morthavelsir"}) {
                 bw::GenericNotification<bw::UnitTransformedNotification> transformed(cultist, place(7, 6, *me, next));
                 controller.onMessage(bw::NotificationOccuredMessage<bw::UnitTransformedNotification>(transformed));
                 game.getUnitManager().remove(*placed.back());
                 placed.pop_back();
                 game.getUnitManager().update(0.0);
             }
         },
         {"Bloated", "TransformEclipseCultistIntoEclipseSpawn", "TransformEclipseCultistIntoMorthavelsir"}},

        // -- Hits ----------------------------------------------------------------------------------
        {"a knight crusader's hit on a battle tank, killing nobody",
         [&] {
             attacked(place(6, 6, *me, "Torvaskelandrites/KnightCrusader"),
                      place(7, 6, *foe, "Brannockhelder/KelvorsenBattleTank"), 10.0, 9.0);
         },
         {"CanonicallyFaster"}},
        {"a graviton weapon's hit on armour of 20",
         [&] {
             bw::Unit& gunner = place(6, 6, *me, "Ghollari/Hellion");
             trait(*gunner.getEnabledWeapons().front(), "Graviton");
             attacked(gunner, place(7, 6, *foe, "Ghollari/Hellion", {"Plated"}), 10.0, 9.0);
         },
         {"GravitonAttack"}},
        {"raiders' tactics dealing 20 damage to a group",
         [&] {
             attacked(place(6, 6, *me, "Ghollari/Hellion", {"Ghollari/RaidersTacticsDamage"}),
                      place(7, 6, *foe, "Ghollari/Hellion"), 30.0, 10.0);
         },
         {"GhollariDisembarkDamage"}},
        {"a shot at the controlled player's unit under a force field, and at a siphoning cantorer",
         [&] {
             trait(tile(6, 6), "Zubs/TinkriForceField");
             bw::Unit& shooter = place(8, 6, *foe, "Ghollari/Hellion");
             attacked(shooter, place(6, 6, *me, "Ghollari/Hellion"), 10.0, 9.0);
             attacked(shooter, place(7, 6, *me, "Torvaskelandrites/FulguriteSparkCantorer", {"Torvaskelandrites/SiphonedVigour"}),
                      10.0, 9.0);
             tile(6, 6).getTraits().remove(*tile(6, 6).getTraits().find("Zubs/TinkriForceField"));
         },
         {"BigFipShield", "SiphonVigour"}},
        {"a Morvrin and a cultist killed by another player, then by the controlled player",
         [&] {
             bw::Unit& other = place(6, 6, *foe, "Ghollari/Hellion");
             attacked(other, place(7, 6, *friendly, "Morvrins/Chitterin"), 10.0, 0.0);
             attacked(other, place(7, 7, *friendly, "EclipseHalvorenites/EclipseCultist"), 10.0, 0.0);
             bw::Unit& own = place(8, 6, *me, "Ghollari/Hellion");
             attacked(own, place(9, 6, *foe, "Morvrins/Chitterin"), 10.0, 0.0);
             attacked(own, place(9, 7, *foe, "EclipseHalvorenites/EclipseCultist"), 10.0, 0.0);
         },
         {"MorvrinsKilled 1", "EclipseCultistsKilled 1", "MorvrinsKilled 2", "MorvrinsKilledByPlayer 1",
          "EclipseCultistsKilled 2", "EclipseCultistsKilledByPlayer 1", "UnitsKilledByPlayer 1", "UnitsKilledByPlayer 2"}},
        {"a burrowkin killing a hero, unmoved flash hobs killing",
         [&] {
             attacked(place(6, 6, *me, "Brannockhelder/Burrowkin"), place(7, 6, *foe, "Ghollari/Hellion", {"Hero"}), 10.0,
                      0.0);
             attacked(place(6, 7, *me, "Zubs/FlashHobs"), place(7, 7, *foe, "Ghollari/Hellion"), 10.0, 0.0);
         },
         {"UnitsKilledByPlayer 1", "UnitsKilledByPlayer 2", "RingBearer", "AttackWithFlashHobsWithoutMoving"}},

        // -- Kills ---------------------------------------------------------------------------------
        {"a kill with a flamer",
         [&] {
             bw::Unit& burner = place(6, 6, *me, "Ghollari/Hellion");
             bw::Weapon& flamer = *burner.getEnabledWeapons().front();
             trait(flamer, "Flame");
             burner.addAttackWeapon(flamer);
             killed(burner, place(7, 6, *foe, "Ghollari/Hellion"));
             burner.clearAttackWeapons();
         },
         {"UnitsKilledByPlayer 1", "UnitsKilledWtihFlamerByPlayer 1"}},
        {"a Qir reaction kill beside an ally, and a Qir melee kill",
         [&] {
             bw::Unit& watcher = place(6, 6, *me, "Qir/Warrior");
             bw::Unit& victim = place(7, 6, *foe, "Ghollari/Hellion");
             place(8, 6, *friendly, "Ghollari/Hellion");
             watcher.addOverwatchTarget(victim);
             killed(watcher, victim);
             watcher.clearOverwatchTargets();
             bw::Unit& brawler = place(6, 8, *me, "Qir/Warrior");
             trait(*brawler.getEnabledWeapons().front(), "Melee");
             killed(brawler, place(7, 8, *foe, "Ghollari/Hellion"));
         },
         {"UnitsKilledByPlayer 1", "UnitsKilledByPlayer 2", "SupportingFireByPlayer 1", "QirMeleeKill"}},
        {"the attackers' own kills",
         [&] {
             duel("Torvaskelandrites/TreadbornBreacher", {}, "Torvaskelandrites/TreadbornDestroyer", {});
             duel("EclipseHalvorenites/GreaterCopperstingerOfOskrel", {}, "Neutral/BrallethDevil", {});
             duel("Oravi/Solkavrin", {"Oravi/LinkedFire"}, "Ghollari/Hellion", {});
             duel("VowsOfValsennet/AvengerStrikeFighter", {"VowsOfValsennet/AvengingZeal"}, "Ghollari/Hellion", {});
             duel("VowsOfValsennet/Prioress", {}, "Ghollari/Hellion", {"Mentic"});
             duel("VowsOfValsennet/PellarisKnightLancer", {}, "Torvaskelandrites/KnightCrusader", {});
             duel("VowsOfValsennet/SaintMiravelle", {}, "Ghollari/Hellion", {"Hero"});
             duel("Qir/Luminary", {}, "Ghollari/Hellion", {});
             duel("Morvrins/SporeMine", {}, "Ghollari/Hellion", {});
         },
         {"UnitsKilledByPlayer 1", "UnitsKilledByPlayer 2", "UnitsKilledByPlayer 3", "UnitsKilledByPlayer 4",
          "UnitsKilledByPlayer 5", "UnitsKilledByPlayer 6", "UnitsKilledByPlayer 7", "UnitsKilledByPlayer 8",
          "UnitsKilledByPlayer 9", "TreadbornSiblings", "BugOnBug", "LinkedFire", "AdValsennetAvenger",
          "PrioressWitchHunt", "KillKnightCrusader", "SaintMiravelleHeroKillsByPlayer 1", "LuminaryKill",
          "SporeMineKillsByPlayer 1"}},
        {"a dozeru's second kill of the turn",
         [&] {
             bw::Unit& dozeru = place(6, 6, *me, "Ghollari/Dozeru");
             killed(dozeru, place(7, 6, *foe, "Ghollari/Hellion"));
             killed(dozeru, place(7, 7, *foe, "Ghollari/Hellion"));
         },
         {"UnitsKilledByPlayer 1", "UnitsKilledByPlayer 2", "DozeruKills"}},
        {"a sorvane's kill among four allies within three tiles",
         [&] {
             bw::Unit& sorvane = place(6, 6, *me, "Oravi/Sorvane", {"Oravi/SorvanesAssaultPassive"});
             for (const int column : {4, 5, 8}) {
                 place(column, 5, *me, "Ghollari/Hellion");
             }
             place(6, 4, *friendly, "Ghollari/Hellion");
             killed(sorvane, place(7, 6, *foe, "Ghollari/Hellion"));
         },
         {"UnitsKilledByPlayer 1", "SorvanesAssault"}},
        {"a trellavine's kill of a loaded transport",
         [&] {
             bw::Unit& transport = place(7, 6, *foe, "Ghollari/Tantalus");
             transport.getCargo().setSlotCount(1);
             transport.getCargo().add(place(9, 9, *foe, "Ghollari/Hellion"));
             killed(place(6, 6, *me, "VowsOfValsennet/Trellavine"), transport);
             transport.getCargo().remove(*placed.back());
         },
         {"UnitsKilledByPlayer 1", "SteamCooking"}},
        {"a macro cannon's kill at its longest range, and one a tile nearer",
         [&] {
             const std::int32_t range = game.getWeaponTypeManager().get("OstrigMacroCannon").getRangeMax();
             ASSERT_GT(range, 1);
             ASSERT_LT(range, 10);
             bw::Unit& cannon = place(1, 6, *me, "Halvorenites/OstrigMacroCannon");
             ASSERT_EQ(tile(1, 6).getDistance(tile(1 + range, 6)), static_cast<std::uint32_t>(range));
             killed(cannon, place(1 + range, 6, *foe, "Ghollari/Hellion"));
             killed(cannon, place(range, 6, *foe, "Ghollari/Hellion"));
         },
         {"UnitsKilledByPlayer 1", "UnitsKilledByPlayer 2", "OstrigMacroCannonKillMaxRange"}},
        {"a skulva's reaction kill of a hero",
         [&] {
             bw::Unit& skulva = place(6, 6, *me, "Morvrins/Skulva");
             bw::Unit& hero = place(7, 6, *foe, "Ghollari/Hellion", {"Hero"});
             skulva.addOverwatchTarget(hero);
             killed(skulva, hero);
             skulva.clearOverwatchTargets();
         },
         {"UnitsKilledByPlayer 1", "SkulvaOverwatchHeroKill"}},
        {"kills of victims of marked kinds",
         [&] {
             me->setFaction(faction("VowsOfValsennet"));
             duel("Ghollari/Hellion", {}, "Ghollari/Hellion", {"Enslaved"});
             duel("EclipseHalvorenites/Gnashengine", {}, "Ghollari/Hellion", {"Fortification"});
             duel("EclipseHalvorenites/CarvossitCrown", {}, "Ghollari/Hellion", {"Mentic"});
             duel("Ossurns/Arcspindle", {}, "Ghollari/Hellion", {"SuperHeavy", "Flyer"});
             duel("Ghollari/Hellion", {"VowsOfValsennet/OathOfFaith"}, "Ghollari/Hellion", {});
             duel("Ossurns/Immortal", {}, "Brannockhelder/Guardsman", {});
             duel("Ghollari/Hellion", {}, "Ossurns/TranscendentVhor", {});
             duel("Ghollari/Hellion", {}, "Neutral/BrallethDevilLair", {});
             duel("Ghollari/Hellion", {}, "Neutral/Boneharrower", {});
             duel("Ghollari/Hellion", {}, "Neutral/NeophyteHybrid", {"Shrouded"});
             duel("Neutral/SkeshHound", {}, "Neutral/SkeshHound", {});
             duel("Brannockhelder/HighDiscipler", {}, "Zubs/Gruntar", {});
             duel("Ghollari/Hellion", {"Flyer"}, "Morvrins/ScythedVantigore", {});
             duel("Ghollari/Hellion", {"Qir/SupportSystems"}, "Halvorenites/Warstrider", {});
         },
         {"UnitsKilledByPlayer 1", "UnitsKilledByPlayer 2", "UnitsKilledByPlayer 3", "UnitsKilledByPlayer 4",
          "UnitsKilledByPlayer 5", "UnitsKilledByPlayer 6", "UnitsKilledByPlayer 7", "UnitsKilledByPlayer 8",
          "UnitsKilledByPlayer 9", "UnitsKilledByPlayer 10", "UnitsKilledByPlayer 11", "UnitsKilledByPlayer 12",
          "UnitsKilledByPlayer 13", "UnitsKilledByPlayer 14", "MorvrinsKilled 1", "MorvrinsKilledByPlayer 1",
          "KillEnslavedUnit", "DestroyFortificationWithGnashengine",
          "CarvossitCrownKillMentic", "ArcspindleKillFlyer", "AdValsennetSacredRites",
          "KillGuardsmenWithImmortalsFromRange", "KillVhor", "DestroyBrallethDevilLair", "KillBoneharrower",
          "KillShroudedNeophyteHybrids", "KillSkeshHounds", "IAmSkesh", "HighDisciplerKillGruntar",
          "VantigoreAircraft", "BattlesuitsKill"}},
        {"an enslaver that holds a unit killed, and an umbra killed with a burning weapon",
         [&] {
             bw::Unit& hunter = place(6, 6, *me, "Ghollari/Hellion");
             bw::Unit& enslaver = place(7, 6, *wilds, "Neutral/Enslaver");
             bw::action::Action& enslavement = grantAction(enslaver, "<enslavement/>");
             bw::Unit& thrall = place(9, 9, *foe, "Ghollari/Hellion");
             bw::Trait& bond = trait(thrall, "Enslaved");
             enslavement.addTrait(bond);
             killed(hunter, enslaver);
             enslavement.removeTrait(bond);
             thrall.getTraits().remove(bond);
             trait(*hunter.getEnabledWeapons().front(), "Flame");
             killed(hunter, place(7, 7, *wilds, "Neutral/Umbra"));
         },
         {"UnitsKilledByPlayer 1", "UnitsKilledByPlayer 2", "FreeEnslavedUnit", "AversionToLight"}},
        {"the last city of a faction destroyed",
         [&] { killed(place(6, 6, *me, "Ghollari/Hellion"), place(7, 6, *foe, "Beta/Headquarters")); },
         {"UnitsKilledByPlayer 1", "DestroyEnemyCity", "EliminateFaction"}},

        // -- The entities' messages -------------------------------------------------------------
        {"a rapid rise and a reclaim carried out",
         [&] {
             bw::BuildingGroup& group = *city.getBuildingGroups().front();
             for (const char* xml : {"<rapidRise/>", "<reclaimUnit/>"}) {
                 controller.onMessage(bw::BuildingGroupOrderExecutedMessage(group, bw::Order(grantAction(group, xml), nullptr), game));
             }
         },
         {"UseRapidRise", "ReclaimUnit"}},
        {"a building constructed",
         [&] { controller.onMessage(bw::BuildingConstructedMessage(city.getHeadquartersBuilding(), game)); },
         {"ConstructBuilding"}},
        {"a Torvas building that fills twenty slots around the headquarters",
         [&] {
             me->setFaction(faction("Torvaskelandrites"));
             bw::Tile& centre = *city.getHeadquartersBuilding().findTile();
             build(city, "Torvaskelandrites/Hall", centre);
             bw::Tile* beside = centre.getNeighborsInRangeCached(1).front();
             controller.onMessage(bw::BuildingConstructedMessage(build(city, "Torvaskelandrites/Hall", *beside), game));
         },
         {"ConstructBuilding", "ConstructHQAdjacentBuildings"}},
        {"the first city founded, then a second",
         [&] {
             controller.onMessage(bw::CityFoundedMessage(city, game));
             second = game.getCityManager().add(std::make_unique<bw::City>(*me, tile(10, 5)));
             second->found();
             controller.onMessage(bw::CityFoundedMessage(*second, game));
         },
         {"FoundCity", "FoundCity", "FoundSecondCity"}},
        {"a Qir building that makes fourteen groups of one building each",
         [&] {
             me->setFaction(faction("Qir"));
             ASSERT_NE(second, nullptr);
             bw::Building* last = nullptr;
             for (int kind = 1; second->getBuildingGroups().size() < 14; ++kind) {
                 last = &build(*second, "Qir/Hall" + std::to_string(kind), tile(10, 5));
             }
             ASSERT_NE(last, nullptr);
             controller.onMessage(bw::BuildingConstructedMessage(*last, game));
         },
         {"ConstructBuilding", "Utopia"}},
        {"a city of 25 loyalty, and a Brannockhelder edict begun",
         [&] {
             double& loyalty =
                 bw::resource::get<bw::resource::Loyalty>(static_cast<bw::resource::Resources&>(city.getResources()));
             const double kept = loyalty;
             loyalty = 25.0;
             controller.onMessage(bw::CityUpdatedMessage(city, game));
             loyalty = kept;
             me->setFaction(faction("Brannockhelder"));
             setPreviewOrder(city, grantAction(city, "<tactic/>"), nullptr);
             controller.onMessage(bw::CityOrderBegunMessage(city, game));
         },
         {"DevelopCityLoyalty", "StartBrannockhelderEdict"}},
        {"bedrock on the last high tile",
         [&] {
             game.getTileManager().forEach([](bw::Tile& each) { each.setLevel(1); });
             tile(12, 8).setLevel(2);
             controller.onMessage(bw::FeatureAddedMessage(map->addFeature(12, 8, "Bedrock"), game));
             game.getTileManager().forEach([](bw::Tile& each) { each.setLevel(2); });
         },
         {"Bedrock"}},
        {"an item that comes to a unit of the controlled player",
         [&] {
             bw::Unit& bearer = place(6, 6, *me, "Ghollari/Hellion");
             bw::Item item(*game.getItemTypeManager().getAll().front());
             item.setHolder(&bearer);
             controller.onMessage(bw::ItemAddedMessage(item, game));
         },
         {"BuyItem"}},
        {"the Zubs' update with the map explored and the Skrava at its top",
         [&] {
             me->setFaction(faction("Zubs"));
             const double kept = me->getResources().getInfluence();
             me->getResources().setInfluence(50.0, false);
             me->updateSkrava();
             controller.onMessage(bw::PlayerUpdatedMessage(*me, game));
             me->getResources().setInfluence(0.0, false);
             me->updateSkrava();
             me->getResources().setInfluence(kept, false);
         },
         {"ExploreMap", "ReachMaxSkrava"}},
        {"another player's redoubt when every Oravi city had its gate",
         [&] {
             const auto cities = [&] {
                 return foe->getStatistics().getUnitsAdded().count("Oravi/Headquarters") != 0
                            ? foe->getStatistics().getUnitsAdded().at("Oravi/Headquarters")
                            : 0u;
             };
             ASSERT_EQ(cities(), 0u);
             bw::Unit& headquarters = place(12, 1, *foe, "Oravi/Headquarters");
             if (cities() == 0) {
                 foe->getStatistics().onMessage(bw::UnitAddedMessage(headquarters, game));
             }
             ASSERT_EQ(cities(), 1u);
             playerEnded(*foe, "<lumveyRedoubt/>", &tile(12, 3));
         },
         {"OravineMaxCities"}},
        {"a canticle sung by ten units",
         [&] {
             for (int column = 3; column < 13; ++column) {
                 place(column, 8, *me, "Ghollari/Hellion", {"Torvaskelandrites/CanticlesOfTheCorvandel"});
             }
             playerEnded(*me, "<canticle/>", nullptr);
         },
         {"MaxCanticle"}},
        {"wildlife converted, an icon raised, a support system installed",
         [&] {
             for (const char* xml : {"<convertWildlife/>", "<iconOfFlame/>", "<installSupportSystem/>"}) {
                 playerEnded(*me, xml, &tile(6, 6));
             }
         },
         {"AuxiliariesConvertedByPlayer 1", "IconsOfEclipse", "SupportSystemsInstalledByPlayer 1"}},
        {"a power surge on four slots of research",
         [&] {
             build(city, "Torvaskelandrites/Research", tile(11, 8));
             build(city, "Torvaskelandrites/Research", tile(11, 8));
             playerEnded(*me, "<powerSurge/>", &tile(11, 8));
         },
         {"PowerSurgeResearch"}},
        {"a Halvorenites tactic",
         [&] {
             me->setFaction(faction("Halvorenites"));
             playerEnded(*me, "<tactic/>", nullptr);
         },
         {"DeployChapterTactic"}},
        {"a scout and an ostlanvarie at their highest level",
         [&] {
             for (const char* type : {"Halvorenites/Scout", "Qir/Ostlanvarie"}) {
                 bw::Unit& veteran = place(6, 6, *me, type);
                 veteran.setExperience(bw::Unit::getExperienceForLevel(2.0), nullptr);
                 ASSERT_GE(veteran.getLevel(), veteran.getLevelMax());
                 controller.onMessage(bw::UnitUpdatedMessage(veteran, game));
                 game.getUnitManager().remove(veteran);
                 placed.pop_back();
                 game.getUnitManager().update(0.0);
             }
         },
         {"AttainMaxUnitLevel", "AttainMaxUnitLevel", "ScoutLevel", "OstlanvarieLevel"}},
        {"a carrack carrying a disciplinarian who knows its aura",
         [&] {
             bw::Unit& carrack = place(6, 6, *me, "Brannockhelder/Carrack");
             carrack.getCargo().setSlotCount(1);
             bw::Unit& discipler = place(9, 9, *me, "Brannockhelder/HighDiscipler");
             grantAction(discipler, "<auraOfDiscipline/>").setRank(0);
             carrack.getCargo().add(discipler);
             controller.onMessage(bw::UnitUpdatedMessage(carrack, game));
             carrack.getCargo().remove(discipler);
         },
         {"CarrackTransport"}},
        {"the last native gone",
         [&] { controller.onMessage(bw::UnitRemovedMessage(place(12, 1, *wilds, "Neutral/SkeshHound"), game)); },
         {"EliminateNatives"}},
        {"a hero, an avatar and the tenth Qir battlesuit produced",
         [&] {
             controller.onMessage(bw::UnitProducedMessage(place(6, 6, *me, "Ghollari/Hellion", {"Hero"}), game));
             controller.onMessage(bw::UnitProducedMessage(place(7, 6, *me, "Oravi/AvatarOfSarnek"), game));
             me->setFaction(faction("Qir"));
             for (int column = 3; column < 13; ++column) {
                 place(column, 8, *me, "Qir/Warrior", {"Qir/SupportSystems"});
             }
             controller.onMessage(bw::UnitProducedMessage(*placed.back(), game));
         },
         // The avatar is a hero too.
         {"ProduceUnit", "ProduceUnit", "ProduceUnit", "RecruitHero", "RecruitHero", "ProduceAvatarOfSarnek",
          "BattlesuitsCount"}},

        // -- Orders begun -----------------------------------------------------------------------
        {"strikes on a trackbarge and a dead boy, a stomp on a gorsmaul, a mind war on the dead",
         [&] {
             unitBegun(place(6, 6, *me, "Ghollari/Hellion"), "<exaltedStrike/>",
                       place(7, 6, *foe, "Halvorenites/Trackbarge").getTile());
             bw::Unit& boy = place(7, 7, *foe, "Zubs/Boy");
             boy.setHitpoints(0.0);
             unitBegun(place(6, 7, *me, "Ghollari/Hellion"), "<rollOverThem/>", boy.getTile());
             unitBegun(place(6, 8, *me, "Morvrins/ScythedVantigore"), "<stomp/>",
                       place(7, 8, *foe, "Morvrins/Gorsmaul").getTile());
             unitBegun(place(6, 5, *me, "Ghollari/Hellion"), "<mindWar/>", boy.getTile());
         },
         {"ExaltedStrike", "DriveMeCloser", "VantigoreStomp", "MindWar"}},
        {"laurels for a shaken unit, a war shout at three spirited enemies",
         [&] {
             bw::Unit& leader = place(6, 6, *me, "Ghollari/Hellion");
             leader.setMorale(leader.getMoraleMax() - 1.0, nullptr);
             unitBegun(leader, "<laurelsOfCommand/>", leader.getTile());
             bw::Unit& shouter = place(9, 6, *me, "Ghollari/Hellion");
             for (bw::Tile* near : shouter.getTile().getNeighborsInRangeCached(1)) {
                 if (placed.size() < 5 && near->getUnit() == nullptr) {
                     placeOn(*near, *foe, "Ghollari/Hellion").setMorale(1.0, nullptr);
                 }
             }
             unitBegun(shouter, "<warShout/>", shouter.getTile());
         },
         {"LaurelsOfCommand", "WarShout"}},

        // -- Orders ended -----------------------------------------------------------------------
        {"another player's passenger ends its order aboard the controlled player's full Tantalus",
         [&] {
             bw::Unit& tantalus = place(6, 6, *me, "Ghollari/Tantalus");
             tantalus.getCargo().setSlotCount(1);
             bw::Unit& passenger = place(9, 9, *friendly, "Zubs/Boy");
             tile(9, 9).setUnit(nullptr);
             passenger.setTile(&tantalus.getTile());
             tantalus.getCargo().add(passenger);
             unitEnded(passenger, "<skip/>", nullptr);
             tantalus.getCargo().remove(passenger);
             passenger.setTile(&tile(9, 9));
             tile(9, 9).setUnit(&passenger);
         },
         {"FullTantalus"}},
        {"an artefact captured, six gun rigs built, three shield generators standing",
         [&] {
             bw::Unit& captor = place(6, 6, *me, "Ghollari/Hellion");
             bw::Unit& artefact = place(7, 6, *wilds, "Ghollari/Hellion", {"Artefact"});
             bw::action::Action* capture = captor.getActions().find("Capture");
             ASSERT_NE(capture, nullptr);
             setPreviewOrder(captor, *capture, &artefact.getTile());
             controller.onMessage(bw::UnitOrderEndedMessage(captor, game));
             bw::Unit& builder = place(6, 8, *me, "Ghollari/Hellion");
             for (int rig = 0; rig < 6; ++rig) {
                 unitEnded(builder, "<constructCorlanskGunrig/>", &builder.getTile());
             }
             for (const int column : {9, 10, 11}) {
                 place(column, 8, *me, "Brannockhelder/VoidShieldGenerator");
             }
             unitEnded(builder, "<constructVoidShieldGenerator/>", &builder.getTile());
         },
         {"CaptureArtefact", "ConstructCorlanskGunrigs", "VoidShieldGeneratorMaintain"}},
        {"a sacrifice in a city of the rites, an incursion at the reservoir, a drone deployed",
         [&] {
             me->getUpgrades().add(game.getUpgradeManager().get("EclipseHalvorenites/OurLivesForTheGods"));
             bw::Trait& rite = trait(city, "EclipseHalvorenites/RiteOfChange");
             bw::Unit& cultist = place(3, 3, *me, "EclipseHalvorenites/EclipseCultist");
             unitEnded(cultist, "<cultistSacrifice/>", &city.getTile());
             city.getTraits().remove(rite);
             bw::Trait& reservoir = trait(tile(6, 6), "EclipseHalvorenites/ReservoirOfAbyssalEnergy");
             unitEnded(place(6, 6, *me, "Ghollari/Hellion"), "<incursion/>", &tile(6, 6));
             tile(6, 6).getTraits().remove(reservoir);
             unitEnded(place(8, 8, *me, "Ghollari/Hellion"), "<deployGunDrone/>", &tile(8, 7));
         },
         {"CultistSacrifice", "Incursion", "DronesCreatedByPlayer 1"}},
        {"a warp talon landing among five blinded enemies",
         [&] {
             bw::Unit& talon = place(6, 6, *me, "EclipseHalvorenites/WarpTalon");
             for (bw::Tile* near : talon.getTile().getNeighborsInRangeCached(1)) {
                 if (placed.size() < 6) {
                     placeOn(*near, *foe, "Ghollari/Hellion", {"Blind"});
                 }
             }
             unitEnded(talon, "<jumpPack/>", &talon.getTile());
         },
         {"WarpTalonsBlind"}},
        {"moves: spent, beside an allied tarrenvastor, off a trackbarge, into a mire",
         [&] {
             bw::Unit& spent = place(2, 6, *me, "Ghollari/Hellion");
             spent.setActionPoints(0.0);
             unitEnded(spent, "<move/>", &spent.getTile());
             bw::Unit& scorpion = place(5, 6, *me, "Oravi/Scorpion");
             place(6, 6, *friendly, "Oravi/Tarrenvastor");
             unitEnded(scorpion, "<move/>", &scorpion.getTile());
             bw::Unit& rider = place(9, 6, *me, "Ghollari/Hellion");
             rider.getPath() = {&place(10, 6, *me, "Halvorenites/Trackbarge").getTile()};
             unitEnded(rider, "<move/>", &rider.getTile());
             rider.getPath().clear();
             bw::Trait& mire = trait(tile(12, 6), "Mire");
             unitEnded(place(12, 6, *me, "Brannockhelder/BrashkeldScion"), "<move/>", &tile(12, 6));
             tile(12, 6).getTraits().remove(mire);
         },
         {"BattleFocus", "ScorpionTarrenvastor", "DisembarkUnitFromTrackbarge", "EnterDifficultTerrainWithBrashkeldScions"}},
        {"a full crawler with its dirge among three enemies",
         [&] {
             bw::Unit& crawler = place(6, 6, *me, "EclipseHalvorenites/EclipseCrawler");
             crawler.getCargo().setSlotCount(1);
             crawler.getCargo().add(place(12, 1, *me, "Ghollari/Hellion"));
             grantAction(crawler, "<auraOfDiscipline name=\"EclipseHalvorenites/DirgeCaster\"/>");
             for (const int column : {5, 7}) {
                 place(column, 6, *foe, "Ghollari/Hellion");
             }
             place(6, 5, *foe, "Ghollari/Hellion");
             unitEnded(crawler, "<move/>", &crawler.getTile());
             crawler.getCargo().remove(*placed[1]);
         },
         {"DirgeCrawler"}},
        {"a robot reprogrammed, a coward executed, two repairs",
         [&] {
             bw::Unit& unit = place(6, 6, *me, "Ghollari/Hellion");
             for (const char* xml : {"<reprogramDorvinakRobot/>", "<summaryExecution/>", "<techAdept/>", "<masterOfMachines/>"}) {
                 unitEnded(unit, xml, &unit.getTile());
             }
         },
         {"DorvinaksReprogrammedByPlayer 1", "ExecuteCoward", "UnitsRepairedByTorvasPlayer 1",
          "UnitsRepairedByTorvasPlayer 2"}},
        {"an act of faith, a shockwave that killed friend and foe, a whirl that killed three enemies",
         [&] {
             unitEnded(place(2, 2, *me, "Ghollari/Hellion"), "<endlessCrusade name=\"VowsOfValsennet/EndlessCrusade\"/>",
                       nullptr);
             bw::Unit& nova = place(6, 6, *me, "Qir/Warrior");
             place(5, 6, *foe, "Ghollari/Hellion").setHitpoints(0.0);
             place(7, 6, *friendly, "Ghollari/Hellion").setHitpoints(0.0);
             unitEnded(nova, "<novaElectromagneticShockwave name=\"Qir/NovaElectromagneticShockwave\"/>", &nova.getTile());
             bw::Unit& whirl = place(10, 3, *me, "Ghollari/Dozeru");
             const std::vector<bw::Tile*> around = whirl.getTile().getNeighborsInRangeCached(1);
             ASSERT_GE(around.size(), 3u);
             for (std::size_t near = 0; near < 3; ++near) {
                 placeOn(*around[near], *foe, "Ghollari/Hellion").setHitpoints(0.0);
             }
             unitEnded(whirl, "<whirlingDeath name=\"Ghollari/WhirlingDeath\"/>", &whirl.getTile());
         },
         {"ActsOfFaithPerformedByPlayer 1", "NovaElectromagneticShockwave", "WhirlingDeath"}},

        // -- Victories: the controlled player is the champion, whose statistics are empty --------
        {"a network game of two humans won by the controlled one",
         [&] {
             arrange({{championIndex, human}, {1, human}});
             parameters.multiplayer = true;
             game.setControlledPlayer(&champion);
             victory(champion, false);
         },
         {"FinishMultiplayerGameAgainstHuman", "PvP", "MultiplayerGamesWonByPlayer 1", "WinHeroMultiplayer", "WinAsAll"}},
        {"a hotseat game won by the other human",
         [&] {
             arrange({{championIndex, human}, {1, human}});
             const bool together = parameters.simultaneousTurns;
             parameters.simultaneousTurns = false;
             game.setControlledPlayer(&champion);
             victory(*seats[1], false);
             parameters.simultaneousTurns = together;
         },
         {"FinishHotseatGame"}},
        {"a win watched by a spectator",
         [&] {
             arrange({{championIndex, {.faction = "Spectator", .human = true}}, {1, computer}});
             game.setControlledPlayer(&champion);
             victory(*seats[1], false);
         },
         {"WinAsPelto"}},
        {"the story finished by each faction, without computer opponents",
         [&] {
             game.setControlledPlayer(&champion);
             for (const char* name : {"Torvaskelandrites", "Brannockhelder", "EclipseHalvorenites", "Ghollari", "Oravi",
                                      "Ossurns", "Zubs", "VowsOfValsennet", "Halvorenites", "Qir", "Morvrins"}) {
                 arrange({{championIndex, {.faction = name, .human = true}}});
                 if (std::string(name) == "Qir") {
                     place(12, 1, champion, "Qir/Commander");
                 }
                 victory(champion, true);
             }
         },
         {"WinAsTorvas", "FinishTorvasStory", "WinAsBrannockhelder", "FinishBrannockhelderStory",
          "WinAsEclipseHalvorenites", "FinishEclipseHalvorenitesStory", "WinAsGhollari", "FinishGhollariStory",
          "WinAsOravine", "OravineMaxGates", "FinishOravineStory", "WinAsOssurns", "FinishOssurnsStory", "WinAsZubs",
          "FinishZubsStory", "WinAsAdValsennet", "FinishAdValsennetStory", "WinAsHalvorenites",
          "FinishHalvorenitesStory", "WinAsQir", "QirCommander", "FinishQirStory", "WinAsMorvrins", "FinishMorvrinsStory",
          "WinAsAll", "WinAsAll", "WinAsAll", "WinAsAll", "WinAsAll", "WinAsAll", "WinAsAll", "WinAsAll", "WinAsAll",
          "WinAsAll", "WinAsAll"}},
        {"the Ghollari's alliance win beside the Oravi against four factions at the top difficulty",
         [&] {
             std::vector<std::pair<std::size_t, Seat>> filled = {
                 {championIndex, {.faction = "Ghollari", .human = true, .team = 1}},
                 {1, {.faction = "Oravi", .computer = true, .team = 1}}};
             std::size_t index = 2;
             for (const char* enemy : {"VowsOfValsennet", "Torvaskelandrites", "Brannockhelder", "Halvorenites"}) {
                 filled.push_back({index++, {.faction = enemy, .computer = true, .team = 2, .difficulty = 6}});
             }
             // Everyone else only watches.
             for (; index < championIndex; ++index) {
                 filled.push_back({index, {.faction = "Spectator"}});
             }
             filled.push_back({0, {.faction = "Spectator"}});
             arrange(filled);
             game.setControlledPlayer(&champion);
             victory(champion, false);
         },
         {"WinAsGhollari", "WinAsAll", "OraviAlliance"}},
        {"a lone Torvas story against the strongest computers, no war waged",
         [&] {
             arrange({{championIndex, {.faction = "Torvaskelandrites", .human = true}},
                      {1, {.computer = true, .difficulty = 6}},
                      {2, {.computer = true, .difficulty = 6}}});
             game.setControlledPlayer(&champion);
             victory(champion, true);
         },
         {"WinAsTorvas", "WinAsAll", "FinishTorvasStory", "ThereIsNoWar", "WinMediumDifficulty", "WinHardDifficulty",
          "WinVeryHardDifficulty", "WinUltraHardDifficulty", "WinImpossibleDifficulty", "ImpossibleStory",
          "ImpossibleCogMendants", "ImpossibleOneCity"}},
        {"a Ghollari win against ten computers on the smallest map, and a Morvrins win against one",
         [&] {
             std::vector<std::pair<std::size_t, Seat>> filled = {{championIndex, {.faction = "Ghollari", .human = true}}};
             for (std::size_t index = 1; index <= 10; ++index) {
                 filled.push_back({index, computer});
             }
             arrange(filled);
             game.setControlledPlayer(&champion);
             victory(champion, false);
             arrange({{championIndex, {.faction = "Morvrins", .human = true}}, {1, computer}});
             victory(champion, false);
         },
         {"WinAsGhollari", "WinAsAll", "ThereIsNoWar", "GhollariPoison", "WinVs10", "WinAsMorvrins", "WinAsAll",
          "ThereIsNoWar", "GlottraxWin"}},
        {"the Vows at the top difficulty on the huge map against the factions they purge and the Brannockhelder",
         [&] {
             std::vector<std::pair<std::size_t, Seat>> filled = {
                 {championIndex, {.faction = "VowsOfValsennet", .human = true}}};
             std::size_t index = 1;
             for (const char* enemy :
                  {"Ossurns", "Oravi", "Qir", "Morvrins", "EclipseHalvorenites", "Zubs", "Brannockhelder"}) {
                 filled.push_back({index++, {.faction = enemy, .computer = true, .difficulty = 6}});
             }
             arrange(filled);
             parameters.getSizes().setActiveByID(4);
             game.setControlledPlayer(&champion);
             victory(champion, false);
         },
         {"WinAsAdValsennet", "WinAsAll", "ThereIsNoWar", "WinMediumDifficulty", "WinHardDifficulty",
          "WinVeryHardDifficulty", "WinUltraHardDifficulty", "WinImpossibleDifficulty", "ImpossibleNoBrokenMorale",
          "ImpossiblePurge", "ImpossibleOneCity", "WinImpossibleHugeAgainstBrannockhelder"}},
        {"the Oravi at the top difficulty on the huge map against two Eclipse computers of one team",
         [&] {
             arrange({{championIndex, {.faction = "Oravi", .human = true}},
                      {1, {.faction = "EclipseHalvorenites", .computer = true, .team = 2, .difficulty = 6}},
                      {2, {.faction = "EclipseHalvorenites", .computer = true, .team = 2, .difficulty = 6}}});
             parameters.getSizes().setActiveByID(4);
             game.setControlledPlayer(&champion);
             victory(champion, false);
         },
         {"WinAsOravine", "WinAsAll", "OravineMaxGates", "ThereIsNoWar", "WinMediumDifficulty", "WinHardDifficulty",
          "WinVeryHardDifficulty", "WinUltraHardDifficulty", "WinImpossibleDifficulty", "ImpossibleOneCity",
          "WinOravineVsEclipse"}},
    };
    std::set<std::string> sentAtAll;
    for (const Case& c : cases) {
        for (const std::string& statistic : allStatistics()) {
            platform.sdk->addStat(statistic, 0);
        }
        platform.sdk->clearCalls();
        c.send();
        std::vector<std::string> sent;
        for (const std::string prefix : {"setStat ", "setAchievement "}) {
            for (const std::string& line : platform.sdk->getCalls(prefix)) {
                sent.push_back(line.substr(prefix.size()));
            }
        }
        std::vector<std::string> expected = c.sent;
        std::sort(sent.begin(), sent.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sent, expected) << c.name;
        for (const std::string& line : sent) {
            sentAtAll.insert(line.substr(0, line.find(' ')));
        }
        for (bw::Unit* unit : placed) {
            game.getUnitManager().remove(*unit);
        }
        placed.clear();
        game.getUnitManager().update(0.0);
        restore();
    }
    std::vector<std::string> unsent;
    for (const std::string& identifier : allIdentifiers()) {
        if (sentAtAll.count(identifier) == 0) {
            unsent.push_back(identifier);
        }
    }
    EXPECT_EQ(unsent, std::vector<std::string>{}) << "identifiers no case sends";
}
