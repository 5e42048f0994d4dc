#include "Brennix/Scene/Unit/State/StateMachine.h"

#include "Brennix/Scene/Effect/Cast.h"
#include "Brennix/Scene/Effect/DropPodLanding.h"
#include "Brennix/Scene/Effect/GroundExplosions.h"
#include "Brennix/Scene/Effect/GroundExplosionsEmitter.h"
#include "Brennix/Scene/Effect/GroupEmitters.h"
#include "Brennix/Scene/Effect/HealUnit.h"
#include "Brennix/Scene/Effect/TeleportWork.h"
#include "Brennix/Scene/Unit/Effect/Heal.h"
#include "Brennix/Scene/Unit/Effect/Thrusters.h"
#include "Brennix/Scene/Unit/State/Attack.h"
#include "Brennix/Scene/Unit/State/AttackRun.h"
#include "Brennix/Scene/Unit/State/Cast.h"
#include "Brennix/Scene/Unit/State/Idle.h"
#include "Brennix/Scene/Unit/State/Leap.h"
#include "Brennix/Scene/Unit/State/MemberEffect.h"
#include "Brennix/Scene/Unit/State/Move.h"
#include "Brennix/Scene/Unit/State/Rotate.h"
#include "Brennix/Scene/Unit/State/TileStrike.h"
#include "Brennix/Scene/Unit/State/Transit.h"
#include "Brennix/Scene/Unit/State/Wait.h"
#include "Brennix/Scene/Unit/State/Warp.h"
#include "Brennix/Scene/Weapon/Weapon.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Ferun/Audio/CachedSource.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Scene/AttractionParticleAffector.h"
#include "Ferun/Scene/BoxParticleEmitter.h"
#include "Ferun/Scene/PresentationRandom.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

#include "Brennix/Scene/Unit/UnitSceneFixture.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

using brennix::scene::unit::Unit;
using brennix::scene::unit::UnitGroup;
using brennix::scene::unit::state::StateMachine;
using brennix::test::getKind;
using brennix::test::getKinds;
using brennix::world::Order;
using brennix::world::Tile;
using std::vector;
using std::string;

namespace {

class StateMachines : public testing::Test, public brennix::test::UnitSceneFixture {
protected:
    void SetUp() override
    {
        ferun::core::Random::seed(7);
        ferun::scene::PresentationRandom::getEngine().seed(7);
        squad = &addUnit("Testers/Squad", 1, 1, *player);
        target = &addUnit("Testers/Tank", 3, 1, *enemy);
        // The squad's weapons have no look of their own; the riflemen carry a rifle one sees.
        riflemen = &addUnit("Testers/Riflemen", 0, 3, *player);
        showUnits();
        announce(*squad);
        announce(*target);
        announce(*riflemen);
        member = getGroup(*squad).getMembers().front().get();
    }

    StateMachine& machine() const { return member->getStateMachine(); }

    // What the action's handler queues on an emptied machine.
    vector<string> animate(brennix::world::action::Action& action) const
    {
        machine().reset();
        machine().animate(action);
        return getKinds(machine());
    }

    brennix::world::Unit* squad = nullptr;
    brennix::world::Unit* target = nullptr;
    brennix::world::Unit* riflemen = nullptr;
    Unit* member = nullptr;
};

TEST_F(StateMachines, EveryHandlerQueuesItsStatesInOrder)
{
    // The squad faces the tank, walked a path of four tiles, and its current combat fires a rifle.
    squad->setFacingTile(&target->getTile());
    squad->setPath({&map.tile(0, 1), &map.tile(1, 1), &map.tile(2, 1), &map.tile(2, 2)});
    brennix::world::Weapon* rifle = squad->getWeapon("Rifle");
    brennix::world::Weapon* claws = squad->getWeapon("Claws");
    ASSERT_NE(rifle, nullptr);
    ASSERT_NE(claws, nullptr);
    squad->addAttackWeapon(*rifle);

    const vector<string> ranged{"RotateToFace", "RangedAttack"};
    const vector<string> strike{"RotateToFace", "Charge", "MeleeAttack"};
    const vector<string> turned{"RotateToFace", "State"};
    struct Case {
        string xml;
        vector<string> states;
        // What the last state shows: a cast's effect, emitter and secondary pair, a shout's or a
        // speed trail's blueprint; a cast's sounds for friend and foe.
        vector<string> blueprints = {};
        vector<string> sounds = {};
    };
    // A cast turns first only where the player picks the target.
    const auto cast = [](const string& key, bool selectable, const string& effect, const string& emitter) {
        return Case{"<" + key + (selectable ? " selectableTarget=\"1\"/>" : "/>"),
                    selectable ? vector<string>{"RotateToFace", "Cast"} : vector<string>{"Cast"},
                    {effect, emitter, "", ""}};
    };
    const vector<Case> cases{
        {"<useWeapon weaponSlotName=\"Rifle\"/>", ranged},
        {"<useWeapon weaponSlotName=\"Claws\"/>", strike},
        {"<preciseShot weaponSlotName=\"Rifle\"/>", ranged},
        {"<serpentShield weaponSlotName=\"Claws\"/>", strike},
        {"<exaltedStrike/>", {"RotateToFace", "Charge", "ExaltedStrike"}},
        {"<powerStrike/>", {"RotateToFace", "Charge", "PowerStrike"}},
        {"<voidStrike/>", {"RotateToFace", "Charge", "VoidStrike"}},
        {"<flameBreath weaponSlotName=\"Rifle\"/>", ranged},
        {"<frazzle weaponSlotName=\"Rifle\"/>", ranged},
        {"<linkedFire/>", ranged},
        {"<wireappendage/>", ranged},
        {"<moltenBeam weaponSlotName=\"Rifle\"/>", ranged},
        {"<sporeMine/>", ranged},
        {"<summaryExecution/>", ranged},
        {"<transdimensionalThunderbolt weaponSlotName=\"Rifle\"/>", ranged},
        {"<throwGrenade weaponSlotName=\"Rifle\"/>", ranged},
        {"<lifeLeech weaponSlotName=\"Rifle\"/>", {"RotateToFace", "LifeLeech"}},
        {"<seismicAssault weaponSlotName=\"Rifle\"/>", {"RotateToFace", "SeismicAssault"}},
        {"<skyOfFallingStars weaponSlotName=\"Rifle\"/>", {"RotateToFace", "SkyOfFallingStars"}},
        {"<move/>", {"RotateToFullMove", "FullMove"}},
        {"<jetCharge/>", {"RotateToFullMove", "Levitate"}},
        {"<levitate/>", {"RotateToFullMove", "Levitate"}},
        {"<jumpPack/>", {"RotateToFullMove", "JumpPack"}},
        {"<subterraneanAssault/>",
         {"RotateToFullMove", "SubterraneanAssaultMoveIn", "SubterraneanAssaultTeleport", "SubterraneanAssaultMoveOut"}},
        {"<lumveyTravel/>",
         {"RotateToFullMove", "LumveyTravelMoveIn", "LumveyTravelTeleport", "SubterraneanAssaultMoveOut"}},
        {"<orbitalDeployment/>", {"OrbitalDeployment"}},
        {"<theBoundCoalescent/>", {"RotateToFace", "TheBoundCoalescent"}},
        {"<rollOverThem weaponSlotName=\"Rifle\"/>", {"RotateToFace", "RollOverThem"}},
        {"<idle/>", {"Idle"}},
        {"<skip/>", {"State"}},
        // The abilities shown by a cast on the tiles they affected.
        cast("aggressionOverride", true, "Effects/AggressionOverride", "Effects/HammerOfJudgementEmitter"),
        cast("ammoRunt", false, "Effects/Sights", "Effects/SightsEmitter"),
        cast("ancientEvil", false, "Effects/AncientEvil", "Effects/AncientEvilEmitter"),
        cast("beaconOfFaith", true, "Effects/BeaconOfFaith", "Effects/BeaconOfFaithEmitter"),
        cast("belsha", false, "Effects/Belsha", "Effects/MarkEmitter"),
        cast("bloodDancer", false, "Effects/BloodDancer", "Effects/BloodDancerEmitter"),
        cast("bondingKnifeRitual", true, "Effects/BondingKnifeRitual", "Effects/BondingKnifeRitualEmitter"),
        cast("boonOfMutation", false, "Effects/BoonOfMutation", "Effects/BoonOfMutationEmitter"),
        cast("breakComposure", false, "Effects/BreakComposure", "Effects/BreakComposureEmitter"),
        cast("brisvaldWing", true, "Effects/BrisvaldWing", "Effects/HurrganEmitter"),
        cast("bustHeads", false, "Effects/BustHeads", "Effects/BustHeadsEmitter"),
        cast("calmOfTides", false, "Effects/CalmOfTides", "Effects/CalmOfTidesEmitter"),
        cast("catechismOfRepugnance", true, "Effects/CatechismOfRepugnance", "Effects/CatechismOfRepugnanceEmitter"),
        cast("cindermoult", false, "Effects/Cindermoult", "Effects/CindermoultEmitter"),
        cast("combatDrugs", false, "Effects/CombatDrugs", "Effects/CombatDrugsEmitter"),
        cast("combatStimulant", true, "Effects/ExperimentalProcedure", "Effects/ExperimentalProcedureEmitter"),
        cast("command", false, "Effects/Command", "Effects/CommandEmitter"),
        cast("controlEdict", false, "Effects/ControlEdict", "Effects/ControlEdictEmitter"),
        cast("crystalTargetingMatrix", true, "Effects/Sights", "Effects/SightsEmitter"),
        cast("dataBlessedPreachwire", false, "Effects/DataBlessedPreachwire", "Effects/HammerOfJudgementEmitter"),
        cast("deathBeforeDisgrace", false, "Effects/DeathBeforeDisgrace", "Effects/DeathBeforeDisgraceEmitter"),
        cast("diffusionField", true, "Effects/DiffusionField", "Effects/DiffusionFieldEmitter"),
        cast("divineGuidance", false, "Effects/DivineGuidance", "Effects/DivineGuidanceEmitter"),
        cast("dominate", false, "Effects/Dominate", "Effects/DominateEmitter"),
        cast("electroShocked", true, "Effects/ElectroShocked", "Effects/ElectroShockedEmitter"),
        cast("endlessCrusade", false, "Effects/EndlessCrusade", "Effects/EndlessCrusadeEmitter"),
        cast("enrichedRounds", false, "Effects/EnrichedRounds", "Effects/HammerOfJudgementEmitter"),
        cast("exploitWeaknesses", true, "Effects/ExploitWeaknesses", "Effects/ScourgeOfTheBroodEmitter"),
        cast("galvanicField", false, "Effects/GalvanicField", "Effects/GalvanicFieldEmitter"),
        cast("graspingTail", false, "Effects/GraspingTail", "Effects/ResurrectionOrbEmitter"),
        cast("hallucination", true, "Effects/Hallucination", "Effects/HallucinationEmitter"),
        cast("zivuduruve", false, "Effects/Zivuduruve", "Effects/ZivuduruveEmitter"),
        cast("hammerOfJudgement", false, "Effects/HammerOfJudgement", "Effects/HammerOfJudgementEmitter"),
        cast("healingTears", true, "Effects/HealingTears", "Effects/HealingTearsEmitter"),
        cast("hiveCommander", false, "Effects/HiveCommander", "Effects/HiveCommanderEmitter"),
        cast("ichorBlood", false, "Effects/IchorBlood", "Effects/IchorBloodEmitter"),
        cast("infernalPower", true, "Effects/InfernalPower", "Effects/InfernalPowerEmitter"),
        cast("instinctiveBehaviourOverride", false, "Effects/InstinctiveBehaviourOverride",
             "Effects/InstinctiveBehaviourOverrideEmitter"),
        cast("laurelsOfCommand", false, "Effects/LaurelsOfCommand", "Effects/LaurelsOfCommandEmitter"),
        cast("leadTheRighteous", true, "Effects/LeadTheRighteous", "Effects/LeadTheRighteousEmitter"),
        cast("lightOfTheHalcyre", false, "Effects/LightOfTheHalcyre", "Effects/LightOfTheHalcyreEmitter"),
        cast("lumaveilorCountermeasures", false, "Effects/LumaveilorCountermeasures",
             "Effects/LumaveilorCountermeasuresEmitter"),
        cast("lumenvector", true, "Effects/Lumenvector", "Effects/LumenvectorEmitter"),
        cast("mabbrinDigitalWeapon", false, "Effects/DigitalWeapon", "Effects/DigitalWeaponEmitter"),
        cast("massIncubation", false, "Effects/MassIncubation", "Effects/MassIncubationEmitter"),
        cast("mindWar", true, "Effects/MindWar", "Effects/MindWarEmitter"),
        cast("noEscape", false, "Effects/NoEscape", "Effects/NoEscapeEmitter"),
        cast("novaBoost", false, "Effects/Nova", "Effects/NovaEmitter"),
        cast("novaElectromagneticShockwave", true, "Effects/Nova", "Effects/NovaEmitter"),
        cast("novaFire", false, "Effects/Nova", "Effects/NovaEmitter"),
        cast("novaShield", false, "Effects/Nova", "Effects/NovaEmitter"),
        cast("onslaught", true, "Effects/Onslaught", "Effects/HurrganEmitter"),
        cast("ossova", false, "Effects/Ossova", "Effects/MarkEmitter"),
        cast("paroxysm", false, "Effects/Paroxysm", "Effects/ParoxysmEmitter"),
        cast("projectShield", true, "Effects/TemporaryShield", "Effects/QuarvenlatheEmitter"),
        cast("pulseAccelerator", false, "Effects/PulseAccelerator", "Effects/PulseAcceleratorEmitter"),
        cast("quarvenlathe", false, "Effects/Quarvenlathe", "Effects/QuarvenlatheEmitter"),
        cast("rapaciousHunger", true, "Effects/RapaciousHunger", "Effects/RapaciousHungerEmitter"),
        cast("reprogramDorvinakRobot", false, "Effects/ReprogramDorvinakRobot", "Effects/HammerOfJudgementEmitter"),
        cast("returnToTheShadows", false, "Effects/ReturnToTheShadows", "Effects/ReturnToTheShadowsEmitter"),
        cast("righteousJudgement", true, "Effects/RighteousJudgement", "Effects/SightsEmitter"),
        cast("sarneksMight", false, "Effects/SarneksMight", "Effects/SarneksMightEmitter"),
        cast("scourgeOfTheBrood", false, "Effects/ScourgeOfTheBrood", "Effects/ScourgeOfTheBroodEmitter"),
        cast("senseOfStone", true, "Effects/SenseOfStone", "Effects/SenseOfStoneEmitter"),
        cast("shrouding", false, "Effects/ReturnToTheShadows", "Effects/ReturnToTheShadowsEmitter"),
        cast("rudova", false, "Effects/Sights", "Effects/SightsEmitter"),
        cast("solaceInAnguish", true, "Effects/SolaceInAnguish", "Effects/SolaceInAnguishEmitter"),
        cast("soulHarvest", false, "Effects/SoulHarvest", "Effects/SoulHarvestEmitter"),
        cast("splinteredGenius", false, "Effects/SplinteredGenius", "Effects/SplinteredGeniusEmitter"),
        cast("stealthField", true, "Effects/StealthField", "Effects/ReturnToTheShadowsEmitter"),
        cast("stormOfFire", false, "Effects/StormOfFire", "Effects/StormOfFireEmitter"),
        cast("taleOfTheFaithful", false, "Effects/TaleOfTheFaithful", "Effects/TaleOfTheFaithfulEmitter"),
        cast("taleOfTheStoic", true, "Effects/TaleOfTheStoic", "Effects/TaleOfTheStoicEmitter"),
        cast("taleOfTheWarrior", false, "Effects/TaleOfTheWarrior", "Effects/TaleOfTheWarriorEmitter"),
        cast("techAdept", false, "Effects/TechAdept", "Effects/TechAdeptEmitter"),
        cast("temporaryShield", true, "Effects/TemporaryShield", "Effects/QuarvenlatheEmitter"),
        cast("theHorror", false, "Effects/TheHorror", "Effects/TheHorrorEmitter"),
        cast("thePassion", false, "Effects/ThePassion", "Effects/ThePassionEmitter"),
        cast("tirrak", true, "Effects/Tirrak", "Effects/MarkEmitter"),
        cast("verseOfHolyPiety", false, "Effects/VerseOfHolyPiety", "Effects/VerseOfHolyPietyEmitter"),
        cast("warHymn", false, "Effects/WarHymn", "Effects/WarHymnEmitter"),
        cast("willOfIthmere", true, "Effects/WillOfIthmere", "Effects/WillOfIthmereEmitter"),
        cast("wrathOfMars", false, "Effects/WrathOfMars", "Effects/HammerOfJudgementEmitter"),
        cast("zephyrsGrace", false, "Effects/ZephyrsGrace", "Effects/ZephyrsGraceEmitter"),
        {"<giftOfContagion/>", {"Cast"},
         {"Effects/RotFlies", "Effects/OrvastrelleScarabsEmitter", "Effects/GiftOfContagionGlow",
          "Effects/OrvastrelleGlowEmitter"}},
        {"<destructorRenewer/>", {"RotateToFace", "ValmistrelCast"},
         {"Effects/DestructorRenewer", "Effects/DestructorRenewerEmitter", "", ""},
         {"Actions/Renewer", "Actions/Destructor"}},
        {"<emboldenHorrify/>", {"RotateToFace", "ValmistrelCast"},
         {"Effects/EmboldenHorrify", "Effects/EmboldenHorrifyEmitter", "", ""}, {"Actions/Embolden", "Actions/Horrify"}},
        {"<protectJinx selectableTarget=\"1\"/>", {"RotateToFace", "ValmistrelCast"},
         {"Effects/ProtectJinx", "Effects/ProtectJinxEmitter", "", ""}, {"Actions/Protect", "Actions/Jinx"}},
        // Shouts and speed trails on each member, never after a turn.
        {"<bringItDown/>", {"Shout"}, {"Effects/ShoutWaves"}},
        {"<fullThrottle/>", {"Shout"}, {"Effects/ShoutWaves"}},
        {"<gunnersKillOnSight/>", {"Shout"}, {"Effects/ShoutWaves"}},
        {"<strikeAndShroud/>", {"Shout"}, {"Effects/ShoutWaves"}},
        {"<warShout selectableTarget=\"1\"/>", {"Shout"}, {"Effects/WarShout"}},
        {"<whirlingDeath/>", {"Shout"}, {"Effects/WhirlingDeath"}},
        {"<agile/>", {"Supersonic"}, {"Effects/Supersonic"}},
        {"<supersonic/>", {"Supersonic"}, {"Effects/Supersonic"}},
        {"<turboBoost/>", {"Supersonic"}, {"Effects/Supersonic"}},
        {"<vectoredAfterburners/>", {"Supersonic"}, {"Effects/Supersonic"}},
        {"<flankSpeed/>", {"Supersonic"}, {"Effects/FlankSpeed"}},
        // Ability states of their own, and the plain state after a turn or without.
        {"<bolsterDefences/>", turned},
        {"<clearTileUnitAbility/>", turned},
        {"<livingIncubator/>", turned},
        {"<shatterDefences/>", turned},
        {"<stasimorDome/>", {"State"}},
        {"<scarabHive/>", turned},
        {"<blessingsOfTheCorvandel/>", {"RotateToFace", "HealOther"}},
        {"<catalyst/>", {"RotateToFace", "HealOther"}},
        {"<fabricatorClawArray/>", {"RotateToFace", "HealOther"}},
        {"<fipsTools/>", {"RotateToFace", "HealOther"}},
        {"<masterOfMachines/>", {"RotateToFace", "HealOther"}},
        {"<masterOfMechanisms/>", {"RotateToFace", "HealOther"}},
        {"<mendicorra/>", {"RotateToFace", "HealOther"}},
        {"<nullmakerGauntlet/>", {"RotateToFace", "HealOther"}},
        {"<quakTools/>", {"RotateToFace", "HealOther"}},
        {"<repair/>", {"RotateToFace", "HealOther"}},
        {"<sacredHealing/>", {"RotateToFace", "HealOther"}},
        {"<healingSurge/>", {"Heal"}},
        {"<mediPack/>", {"Heal"}},
        {"<ossurnplateRepair/>", {"Heal"}},
        {"<constructArcspindle/>", {"ConstructHegemonStrongpoint"}},
        {"<constructCarvossitCrown/>", {"RotateToFace", "ConstructHegemonStrongpoint"}},
        {"<constructHegemonStrongpoint/>", {"RotateToFace", "ConstructHegemonStrongpoint"}},
        {"<constructVoidShieldGenerator/>", {"RotateToFace", "ConstructHegemonStrongpoint"}},
        {"<dispenseChaff/>", {"DispenseChaff"}},
        {"<foundCity/>", {"FoundCity"}},
        {"<hurrgan/>", {"Hurrgan"}},
        {"<incursion/>", {"RotateToFace", "Incursion"}},
        {"<ironWill/>", {"IronWill"}},
        {"<jink/>", {"Jink"}},
        {"<spaceSlip/>", {"Jink"}},
        {"<activate/>", {"Activate"}},
        {"<awakenTheMachine/>", {"RotateToFace", "AwakenTheMachine"}},
        {"<powerOfTheMachineSpirit/>", {"AwakenTheMachine"}},
        {"<canticlesOfWrath/>", {"CanticlesOfWrath"}},
        {"<ritesOfWar/>", {"CanticlesOfWrath"}},
        {"<defensiveProtocols/>", {"DefensiveProtocols"}},
        {"<vectorDancer/>", {"DefensiveProtocols"}},
        {"<vectoredEngines/>", {"DefensiveProtocols"}},
        {"<enfeeble/>", {"RotateToFace", "Enfeeble"}},
        {"<enslavement/>", {"RotateToFace", "Enfeeble"}},
        {"<experimentalProcedure/>", {"RotateToFace", "ExperimentalProcedure"}},
        {"<gorvixImplants/>", {"RotateToFace", "GorvixImplants"}},
        {"<crucibleOfMalediction/>", {"RotateToFace", "CrucibleOfMalediction"}},
        {"<eldritchStorm weaponSlotName=\"Rifle\"/>", {"RotateToFace", "EldritchStorm"}},
        {"<psychicMaelstrom weaponSlotName=\"Rifle\"/>", {"RotateToFace", "PsychicMaelstrom"}},
        {"<orbitalStrike/>", {"RotateToFace", "OrbitalStrike"}},
        {"<theHalcyresVengeance/>", {"RotateToFace", "TheHalcyresVengeance"}},
        {"<scout/>", {"Scout"}},
        {"<vorlenGaze/>", {"VorlenGaze"}},
        {"<tallowsight/>", {"VorlenGaze"}},
        {"<doom/>", {"RotateToFace", "Misfortune"}},
        {"<misfortune/>", {"RotateToFace", "Misfortune"}},
        {"<blightGrenade/>", {"RotateToFace", "ObjurationTorvasmith"}},
        {"<blindGrenade/>", {"RotateToFace", "ObjurationTorvasmith"}},
        {"<objurationTorvasmith/>", {"RotateToFace", "ObjurationTorvasmith"}},
        {"<poweredBolas/>", {"RotateToFace", "ObjurationTorvasmith"}},
        {"<stunGrenade/>", {"RotateToFace", "ObjurationTorvasmith"}},
        {"<forbiddenKnowledge/>", {"OrationOfRestoration"}},
        {"<orationOfRestoration/>", {"OrationOfRestoration"}},
        {"<orvastrelleScarabs/>", {"RotateToFace", "OrvastrelleScarabs"}},
        {"<prophetOfTheSkrava/>", {"ProphetOfTheSkrava"}},
        {"<resurrectionOrb/>", {"RotateToFace", "ResurrectionOrb"}},
        {"<warpath/>", {"Warpath"}},
        {"<miraculousIntervention/>", {"MiraculousIntervention"}},
        {"<reaper/>", {"Reaper"}},
        {"<solarPulse/>", {"SolarPulse"}},
        {"<destroyerBlades weaponSlotName=\"Rifle\"/>", {"RotateToFace", "DestroyerBlades"}},
        {"<stomp weaponSlotName=\"Claws\"/>", {"RotateToFace", "DestroyerBlades"}},
        {"<cultistSacrifice/>", {"RotateToFace", "CultistSacrifice", "Die"}},
        {"<warpIn/>", {"WarpIn"}},
        {"<warpOut/>", {"WarpOut"}},
        {"<heavyBombClusters weaponSlotName=\"Rifle\"/>", {"RotateToFace", "HeavyBombClusters"}},
        {"<frizzBomb weaponSlotName=\"Rifle\"/>", {"RotateToFace", "HeavyBombClusters"}},
        {"<dimensionalCorridor/>", {"DimensionalCorridor"}},
        {"<huntersFromHyperspace/>", {"DimensionalCorridor"}},
        {"<dimensionalKey/>", {"DimensionalKey"}},
        {"<gateOfInfinity/>", {"GateOfInfinity"}},
        {"<skeddo/>", {"Skeddo"}},
        {"<sacrifice/>", {"RotateToFace", "Sacrifice"}},
        {"<psychicScream/>", {"Shockwave"}},
        {"<shockwave/>", {"Shockwave"}},
        {"<royalGuard/>", {"RoyalGuard"}},
    };
    // Every blueprint the rows name exists, so that a handler asking for another name finds none.
    const ferun::test::TempDirectory blueprintFolder;
    std::set<string> names;
    for (const Case& entry : cases) {
        for (const string& name : entry.blueprints) {
            if (!name.empty() && names.insert(name).second) {
                const std::filesystem::path file = blueprintFolder / (name + ".xml");
                std::filesystem::create_directories(file.parent_path());
                std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<simpleParticleSystem/>\n";
            }
        }
    }
    ferun::core::BlueprintManager& blueprints = componentScene.getBlueprintManager();
    blueprints.addDirectory(blueprintFolder.getPath());
    blueprints.loadUnloaded(1);
    const auto nameOf = [](const ferun::core::Blueprint* blueprint) {
        return blueprint != nullptr ? blueprint->getName() : string();
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.xml);
        brennix::world::action::Action& action = give(*squad, entry.xml);
        EXPECT_EQ(animate(action), entry.states);
        ASSERT_FALSE(machine().getQueue().empty());
        const ferun::core::State& last = *machine().getQueue().back();
        if (entry.xml == "<cultistSacrifice/>") {
            EXPECT_EQ(&static_cast<const brennix::scene::unit::state::State&>(last).getAction(),
                      squad->getActions().getDie());
            const std::size_t queued = machine().getQueue().size();
            machine().regroup();
            EXPECT_EQ(machine().getQueue().size(), queued);
        }
        // A plain state shows the visited ability, but the hive, as an action without a handler,
        // the unit's current order.
        if (getKind(last) == "State") {
            const bool current = entry.xml == "<scarabHive/>" || entry.xml == "<skip/>";
            EXPECT_EQ(&static_cast<const brennix::scene::unit::state::State&>(last).getAction(),
                      current ? &squad->getCurrentOrder().getAction() : &action);
        }
        vector<string> shown;
        vector<string> sounds;
        if (const auto* state = dynamic_cast<const brennix::scene::unit::state::Cast*>(&last)) {
            shown = {nameOf(state->getEffectBlueprint()), nameOf(state->getEmitterBlueprint()),
                     nameOf(state->getSecondaryBlueprint()), nameOf(state->getSecondaryEmitterBlueprint())};
        } else if (const auto* state = dynamic_cast<const brennix::scene::unit::state::Supersonic*>(&last)) {
            shown = {state->getBlueprintName()};
            EXPECT_EQ(state->getBlueprint(), nullptr);
        } else if (const auto* state = dynamic_cast<const brennix::scene::unit::state::Shout*>(&last)) {
            shown = {nameOf(state->getBlueprint())};
        }
        if (const auto* state = dynamic_cast<const brennix::scene::unit::state::ValmistrelCast*>(&last)) {
            sounds = {state->getFriendSoundName(), state->getEnemySoundName()};
        }
        EXPECT_EQ(shown, entry.blueprints);
        EXPECT_EQ(sounds, entry.sounds);
    }

    // Only the bound leap keeps its members where they land: the regroup after it queues nothing.
    for (const auto& [xml, regroups] : vector<std::pair<string, bool>>{
             {"<theBoundCoalescent/>", false}, {"<rollOverThem weaponSlotName=\"Rifle\"/>", true}}) {
        SCOPED_TRACE(xml);
        animate(give(*squad, xml));
        const std::size_t queued = machine().getQueue().size();
        machine().regroup();
        EXPECT_EQ(machine().getQueue().size() > queued, regroups);
    }

    // The unit's own actions.
    brennix::world::action::Actions& actions = squad->getActions();
    EXPECT_EQ(animate(*actions.getAttack()), ranged);
    squad->clearAttackWeapons();
    squad->addAttackWeapon(*claws);
    EXPECT_EQ(animate(*actions.getAttack()), strike);
    // A melee attack whose model has no strike clip only runs up.
    EXPECT_EQ(animate(give(*squad, "<attack><model><action animation=\"Units/Attack\"/></model></attack>")),
              (vector<string>{"RotateToFace", "Charge"}));
    ASSERT_NE(actions.getCapture(), nullptr);
    EXPECT_EQ(animate(*actions.getCapture()), vector<string>{"Capture"});
    EXPECT_EQ(animate(*actions.getDie()), (vector<string>{"Die", "Disappear", "UpdateOverlay"}));
    EXPECT_EQ(animate(*actions.getAppear()), vector<string>{"Appear"});
    EXPECT_EQ(animate(*actions.getDisappear()), vector<string>{"Disappear"});
    EXPECT_EQ(animate(*actions.find("Endure")), (vector<string>{"RotateToFace", "Wait"}));
    EXPECT_EQ(animate(*actions.find("Regroup")), vector<string>{"Wait"});
    EXPECT_EQ(machine().getDieDelay(), std::numeric_limits<double>::max());
    // A current action that hides deaths queues no die sequence: the plain state shows the order.
    squad->setOrder(Order(give(*squad, "<skip><model><action suppressDieAnimation=\"1\"/></model></skip>"), nullptr));
    EXPECT_EQ(animate(*actions.getDie()), vector<string>{"State"});
    EXPECT_FALSE(member->isDying());
}

TEST_F(StateMachines, StatesReportTheActionTheirHandlerGaveThem)
{
    squad->setFacingTile(&target->getTile());
    brennix::world::action::Action& voidStrike = give(*squad, "<voidStrike/>");
    animate(voidStrike);
    for (const auto& state : machine().getQueue()) {
        EXPECT_EQ(&static_cast<const brennix::scene::unit::state::State&>(*state).getAction(),
                  squad->getActions().getAttack());
    }
    // Only the grenade marks the melee weapons as firing with the others.
    animate(give(*squad, "<throwGrenade weaponSlotName=\"Rifle\"/>"));
    EXPECT_TRUE(dynamic_cast<const brennix::scene::unit::state::RangedAttack&>(*machine().getQueue().back()).isIncludingMelee());
    animate(give(*squad, "<flameBreath weaponSlotName=\"Rifle\"/>"));
    EXPECT_FALSE(dynamic_cast<const brennix::scene::unit::state::RangedAttack&>(*machine().getQueue().back()).isIncludingMelee());
}

TEST_F(StateMachines, HandlersThatCannotShowTheirActionThrowWithWhatTheyQueued)
{
    struct Case {
        string name;
        std::function<void()> prepare;
        std::function<brennix::world::action::Action&()> action;
        string message;
        vector<string> left;
    };
    brennix::world::action::Actions& actions = squad->getActions();
    const vector<Case> cases{
        {"attack without opponent tile", [this] { squad->setFacingTile(nullptr); },
         [&actions]() -> brennix::world::action::Action& { return *actions.getAttack(); }, "No opponent tile.",
         {"RotateToFace"}},
        {"attack at an empty tile", [this] { squad->setFacingTile(&map.tile(4, 3)); },
         [&actions]() -> brennix::world::action::Action& { return *actions.getAttack(); }, "No opponent.",
         {"RotateToFace"}},
        {"tunnel of three tiles", [this] { squad->setPath({&map.tile(0, 1), &map.tile(1, 1), &map.tile(2, 1)}); },
         [this]() -> brennix::world::action::Action& { return give(*squad, "<subterraneanAssault/>"); },
         "unit.getUnit().getPath().size() == 4", {}},
        {"portal of five tiles",
         [this] {
             squad->setPath({&map.tile(0, 1), &map.tile(1, 1), &map.tile(2, 1), &map.tile(3, 1), &map.tile(4, 1)});
         },
         [this]() -> brennix::world::action::Action& { return give(*squad, "<lumveyTravel/>"); },
         "unit.getUnit().getPath().size() == 4", {}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        entry.prepare();
        machine().reset();
        try {
            machine().animate(entry.action());
            ADD_FAILURE() << "no throw";
        } catch (const ferun::core::Exception& error) {
            EXPECT_NE(string(error.what()).find(entry.message), string::npos) << error.what();
        }
        EXPECT_EQ(getKinds(machine()), entry.left);
    }
    // A void strike strikes with the unit's attack: one without cannot show it, and queues nothing.
    brennix::world::Unit& scout = map.addUnit(4, 2, *player, "Testers/Scout");
    announce(scout);
    ASSERT_EQ(scout.getActions().getAttack(), nullptr);
    StateMachine& bare = getGroup(scout).getMembers().front()->getStateMachine();
    bare.reset();
    EXPECT_THROW(bare.animate(give(scout, "<voidStrike/>")), ferun::core::Exception);
    EXPECT_TRUE(bare.getQueue().empty());
}

TEST_F(StateMachines, AQueueOfStatesRunsItsDurationsAndYieldsLeftoverTime)
{
    machine().reset();
    const brennix::world::action::Action& idle = *squad->getActions().getIdle();
    machine().push(std::make_unique<brennix::scene::unit::state::Wait>(*member, idle, 0.3));
    machine().push(std::make_unique<brennix::scene::unit::state::Wait>(*member, idle, 0.2));
    machine().push(std::make_unique<brennix::scene::unit::state::Idle>(*member, idle, 0.0));
    member->setFinished(false);
    // One step of 0.4 s ends the first wait and runs the second for 0.1 s.
    machine().update(0.4);
    ASSERT_NE(machine().getState(), nullptr);
    EXPECT_EQ(getKind(*machine().getState()), "Wait");
    EXPECT_DOUBLE_EQ(machine().getElapsedTime(), 0.1);
    EXPECT_FALSE(member->isFinished());
    // The idle of no wait runs until another state comes, and counts as finished at once.
    machine().update(0.2);
    EXPECT_EQ(getKind(*machine().getState()), "Idle");
    EXPECT_TRUE(member->isFinished());
    machine().update(5.0);
    EXPECT_EQ(getKind(*machine().getState()), "Idle");
    machine().push(std::make_unique<brennix::scene::unit::state::Wait>(*member, idle, 1.0));
    machine().update(0.01);
    EXPECT_EQ(getKind(*machine().getState()), "Wait");
}

TEST_F(StateMachines, APlainStateLastsAtLeastHalfASecond)
{
    brennix::world::action::Action& skip = give(*squad, "<skip/>");
    squad->setOrder(Order(skip, nullptr));
    member->setFinished(false);
    machine().update(0.49);
    EXPECT_FALSE(member->isFinished());
    machine().update(0.02);
    machine().update(0.01);
    EXPECT_TRUE(member->isFinished());
}

// A deployment from orbit, frame by frame at half a second: each member sinks 128 units a frame
// for a second, waits 256 under its slot on the tile the world moved the unit to, rises back to
// that slot by 2 s and stands there; one pod lands on that tile for the whole squad.
TEST_F(StateMachines, AnOrbitalDeploymentSinksRisesAtTheNewTileUnderOnePod)
{
    Tile& from = squad->getTile();
    Tile& to = map.tile(4, 2);
    from.setUnit(nullptr);
    squad->setTile(&to);
    to.setUnit(squad);
    brennix::world::action::Action& deployment = give(*squad, "<orbitalDeployment/>");
    squad->setOrder(Order(deployment, &to));
    UnitGroup& group = getGroup(*squad);
    // The order starts afresh (nobody has acted yet); each member shows only the deployment, not
    // the idle wait before it or the regroup after it.
    group.refreshOrder();
    unitScene->placed.clear();
    vector<ferun::core::Vector> start;
    for (const auto& each : group.getMembers()) {
        each->getStateMachine().reset();
        each->getStateMachine().animate(deployment);
        start.push_back(each->getPosition());
    }
    const auto phase = [](const Unit& each) {
        return dynamic_cast<const brennix::scene::unit::state::OrbitalDeployment&>(*each.getStateMachine().getState())
            .getPhase();
    };
    const std::size_t waiting = componentScene.getDeletionQueueSize();
    step(group, 0.5);
    for (std::size_t index = 0; index < start.size(); ++index) {
        const ferun::core::Vector position = group.getMembers()[index]->getPosition();
        EXPECT_FLOAT_EQ(position.x, start[index].x);
        EXPECT_FLOAT_EQ(position.y, start[index].y);
        EXPECT_FLOAT_EQ(position.z, start[index].z - 128.0f) << index;
    }
    // At 1 s, 256 under the old spot, each moves as deep under its new slot; the rise is measured
    // against the slot it stands on at 2 s.
    step(group, 0.5);
    vector<ferun::core::Vector> under;
    for (const auto& each : group.getMembers()) {
        under.push_back(each->getPosition());
        EXPECT_EQ(phase(*each), 1);
    }
    step(group, 0.5);
    EXPECT_FLOAT_EQ(member->getPosition().z, under.front().z + 128.0f);
    step(group, 0.5);
    step(group, 0.5);
    for (std::size_t index = 0; index < under.size(); ++index) {
        Unit& each = *group.getMembers()[index];
        const ferun::core::Vector risen = each.getPosition();
        EXPECT_FLOAT_EQ(risen.x, under[index].x);
        EXPECT_FLOAT_EQ(risen.y, under[index].y);
        EXPECT_FLOAT_EQ(risen.z, under[index].z + 256.0f);
        EXPECT_EQ(phase(each), 2);
        const ferun::core::Vector facing = squad->getFacingDirection();
        each.placeAt(to.getPosition() + each.rotateOffset(facing), facing, 2);
        EXPECT_NEAR((each.getPosition() - risen).getLength(), 0.0f, 1e-3f) << index;
    }
    step(group, 0.5);
    EXPECT_EQ(machine().getState(), nullptr);

    // One pod for the squad, on the tile it deployed to, and the scene's to delete.
    EXPECT_EQ(componentScene.getDeletionQueueSize(), waiting + 1);
    vector<const brennix::scene::effect::DropPodLanding*> pods;
    for (const auto& placement : unitScene->placed) {
        if (const auto* pod = dynamic_cast<const brennix::scene::effect::DropPodLanding*>(placement.component)) {
            pods.push_back(pod);
            EXPECT_EQ(placement.tile, to.getID());
        }
    }
    ASSERT_EQ(pods.size(), 1u);
    EXPECT_FLOAT_EQ(pods.front()->getLandingPoint().x, to.getPosition().x);
    EXPECT_FLOAT_EQ(pods.front()->getLandingPoint().y, to.getPosition().y);
}

// The leaps carry each member along the vector from the unit's tile to theirs, from its own
// spot and in their own time; a leap without its tile throws before anyone moves.
TEST_F(StateMachines, LeapsWalkTheirTilesVectorFromEachMembersSpot)
{
    struct Case {
        string xml;
        bool roll;
        Tile* tile;
        double duration;
        string missing;
    };
    const vector<Case> cases{
        {"<theBoundCoalescent/>", false, &map.tile(2, 2), 1.5, "targetTile"},
        {R"(<rollOverThem weaponSlotName="Rifle"><model><action bone="Chest"/></model></rollOverThem>)", true,
         &target->getTile(), 2.0, "opponentTile"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.xml);
        brennix::world::action::Action& action = give(*squad, entry.xml);
        const auto makeLeap = [&]() -> std::unique_ptr<brennix::scene::unit::state::State> {
            if (entry.roll) {
                return std::make_unique<brennix::scene::unit::state::RollOverThem>(*member, action);
            }
            return std::make_unique<brennix::scene::unit::state::TheBoundCoalescent>(*member, action);
        };

        // Ordering the roll would fire its weapon in the world: it leaps at the facing tile.
        const auto order = [&](Tile* tile) {
            squad->setOrder(entry.roll ? Order(*squad->getActions().getIdle(), nullptr) : Order(action, tile));
            squad->setFacingTile(entry.roll ? tile : entry.tile);
        };
        // A new order places the members afresh: each part starts from where that leaves them.
        order(nullptr);
        const ferun::core::Vector still = member->getPosition();
        machine().reset();
        machine().push(makeLeap());
        try {
            machine().update(0.1);
            ADD_FAILURE() << "no throw";
        } catch (const ferun::core::Exception& error) {
            EXPECT_NE(string(error.what()).find(entry.missing), string::npos) << error.what();
        }
        EXPECT_EQ(member->getPosition(), still);
        machine().clear();

        order(entry.tile);
        const ferun::core::Vector start = member->getPosition();
        machine().reset();
        machine().push(makeLeap());
        const std::size_t waiting = componentScene.getDeletionQueueSize();
        machine().update(0.1);
        EXPECT_DOUBLE_EQ(machine().getDuration(), entry.duration);
        if (entry.roll) {
            const auto& roll = dynamic_cast<const brennix::scene::unit::state::RollOverThem&>(*machine().getState());
            ASSERT_NE(roll.getWaves(), nullptr);
            EXPECT_EQ(roll.getWaves()->getParent(), member);
        }
        for (int frame = 0; frame < 100 && machine().getState() != nullptr; ++frame) {
            machine().update(0.1);
        }
        EXPECT_EQ(machine().getState(), nullptr);
        const ferun::core::Vector travelled = member->getPosition() - start;
        const ferun::core::Vector wanted = entry.tile->getPosition() - squad->getTile().getPosition();
        EXPECT_NEAR(travelled.x, wanted.x, 0.01f);
        EXPECT_NEAR(travelled.y, wanted.y, 0.01f);
        // The roll's waves go to the scene as it ends.
        EXPECT_EQ(componentScene.getDeletionQueueSize(), waiting + (entry.roll ? 1 : 0));
    }
}

// While its timed action is shown, each member plays the action's sound and voice once, on the
// unit's tile: a variant drawn from the count, none for a count of 0, and one for the whole squad
// when the sound is kept for the first member that acts.
TEST_F(StateMachines, ActionSoundsFollowTheirCountsAndTheFirstActingMember)
{
    struct Case {
        string attributes;
        std::set<string> names;
        std::size_t played;
    };
    const vector<Case> cases{
        {R"(sound="Units/Bang")", {"Units/Bang"}, 5},
        {R"(sound="Units/Bang" soundCount="0")", {}, 0},
        {R"(sound="Units/Bang" soundCount="3")", {"Units/Bang0", "Units/Bang1", "Units/Bang2"}, 5},
        {R"(sound="Units/Bang" soundFirstActingMemberOnly="1")", {"Units/Bang"}, 1},
        {R"(voiceSound="Units/Shout" voiceSoundCount="2")", {"Units/Shout0", "Units/Shout1"}, 5},
        {R"(voiceSound="Units/Shout" voiceSoundFirstActingMemberOnly="1")", {"Units/Shout"}, 1},
    };
    const UnitGroup& group = getGroup(*squad);
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.attributes);
        brennix::world::action::Action& action =
            give(*squad, R"(<skip durationInSeconds="2"><model><action )" + entry.attributes + "/></model></skip>");
        squad->setOrder(Order(action, nullptr));
        unitScene->sounds.clear();
        step(group, 0.05, 40);
        std::set<string> names;
        for (const auto& sound : unitScene->sounds) {
            EXPECT_EQ(sound.tile, squad->getTile().getID());
            names.insert(sound.name);
        }
        EXPECT_EQ(unitScene->sounds.size(), entry.played);
        EXPECT_TRUE(std::includes(entry.names.begin(), entry.names.end(), names.begin(), names.end()));
    }
}

TEST_F(StateMachines, TurnsFollowTheAngleAndTheUnitsKind)
{
    struct Case {
        float angle;
        bool vehicle;
        double duration; // 0: dropped
    };
    const vector<Case> cases{
        {4.9f, false, 0.0},
        {5.0f, false, 0.25 * 5.0 / 180.0},
        {90.0f, false, 0.125},
        {180.0f, false, 0.25},
        {-90.0f, true, 4.0 * 0.25 / 1.5 * 0.5},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.angle);
        brennix::world::Unit& unit = entry.vehicle ? *target : *squad;
        Unit& turning = *getGroup(unit).getMembers().front();
        StateMachine& turns = turning.getStateMachine();
        turns.reset();
        // Face along x, then turn towards the unit's facing.
        turning.placeAt(turning.getPosition(), {1.0f, 0.0f, 0.0f, 0.0f}, 0);
        const float radians = entry.angle * 3.14159265f / 180.0f;
        const ferun::core::Vector wanted(std::cos(radians), std::sin(radians), 0.0f, 1.0f);
        struct Towards : brennix::scene::unit::state::Rotate {
            Towards(Unit& unit, const brennix::world::action::Action& action, const ferun::core::Vector& to)
                : Rotate(unit, action)
            {
                toDirection = to;
            }
            void begin() override
            {
                fromDirection = unit.getForward();
                Rotate::begin();
            }
        };
        turns.push(std::make_unique<Towards>(turning, *unit.getActions().getIdle(), wanted));
        turns.push(std::make_unique<brennix::scene::unit::state::Wait>(turning, *unit.getActions().getIdle(), 9.0));
        turns.update(0.0);
        if (entry.duration == 0.0) {
            // The dropped turn hands over to the next state in the same update.
            EXPECT_EQ(getKind(*turns.getState()), "Wait");
        } else {
            EXPECT_EQ(getKind(*turns.getState()), "Towards");
            EXPECT_NEAR(turns.getDuration(), entry.duration, 1e-6);
            turns.update(entry.duration);
            const ferun::core::Vector forward = turning.getForward();
            EXPECT_NEAR(forward.x, wanted.x, 1e-3);
            EXPECT_NEAR(forward.y, wanted.y, 1e-3);
        }
    }
}

// The weapons fire inside their window of the attack's clip, played at speed 1: the rifle from
// 0.2 s to 0.6 s of the ranged attack, the claws from 0.3 s to 0.6 s of the strike that follows
// the run-up.
TEST_F(StateMachines, AttacksFireInsideTheirWindows)
{
    struct Case {
        string weapon;
        string state;
        double begin;
        double end;
    };
    const vector<Case> cases{{"Rifle", "RangedAttack", 0.2, 0.6}, {"Claws", "MeleeAttack", 0.3, 0.6}};
    UnitGroup& group = getGroup(*squad);
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.weapon);
        const bool melee = entry.state == "MeleeAttack";
        squad->setFacingTile(&target->getTile());
        squad->setOrder(Order(*squad->getActions().getAttack(), &target->getTile()));
        // The combat fires the weapon of the case (the world picks the rifle at this range).
        squad->clearAttackWeapons();
        squad->addAttackWeapon(*squad->getWeapon(entry.weapon));
        group.refreshOrder();
        double begin = -1.0;
        double end = -1.0;
        double time = 0.0;
        double attackStart = -1.0;
        for (int frame = 0; frame < 600; ++frame) {
            step(group, 0.01);
            time += 0.01;
            const auto* state = member->getStateMachine().getState();
            if (attackStart < 0.0 && state != nullptr && getKind(*state) == entry.state) {
                attackStart = time - member->getStateMachine().getElapsedTime();
            }
            const bool firing = melee ? member->isMeleeWeaponsFiring() : member->isWeaponsFiring();
            if (attackStart >= 0.0 && firing && begin < 0.0) {
                begin = time - attackStart;
            }
            if (begin >= 0.0 && !firing && end < 0.0) {
                end = time - attackStart;
            }
        }
        ASSERT_GE(attackStart, 0.0);
        EXPECT_NEAR(begin, entry.begin, 0.011);
        EXPECT_NEAR(end, entry.end, 0.011);
        EXPECT_FALSE(member->isWeaponsFiring() || member->isMeleeWeaponsFiring());
    }
}

// An effect whose blueprint the data lacks (a mod's, or one not yet made) is left out with one
// warning: the portal passage still lands the members at their exit, the levitating landing
// still ends, and no member drops its visual.
TEST_F(StateMachines, AMissingEffectBlueprintLeavesOnlyTheEffectOut)
{
    squad->setPath({&map.tile(0, 1), &map.tile(1, 1), &map.tile(2, 1), &map.tile(2, 2)});
    for (const char* xml : {"<lumveyTravel/>", "<levitate/>"}) {
        SCOPED_TRACE(xml);
        brennix::world::action::Action& action = give(*squad, xml);
        UnitGroup& group = getGroup(*squad);
        ferun::test::LogCapture log;
        for (const auto& each : group.getMembers()) {
            each->getStateMachine().reset();
            each->getStateMachine().animate(action);
        }
        step(group, 0.05, 400);
        EXPECT_EQ(log.getText().find("dropped"), string::npos) << log.getText();
        for (const auto& each : group.getMembers()) {
            EXPECT_EQ(each->getStateMachine().getState(), nullptr);
            EXPECT_TRUE(each->getStateMachine().getQueue().empty());
        }
    }
}

// A jump lights the member's thrusters as it takes off and puts them out where it lands: switched
// off, they go to the deletion list to fade there.
TEST_F(StateMachines, AJumpBurnsItsThrustersFromTakeOffToLanding)
{
    squad->setPath({&map.tile(1, 1), &map.tile(2, 1), &map.tile(3, 2)});
    brennix::world::action::Action& action = give(*squad, "<jumpPack/>");
    UnitGroup& group = getGroup(*squad);
    brennix::scene::unit::effect::Thrusters* burning = nullptr;
    const std::size_t waiting = componentScene.getDeletionQueueSize();
    member->getStateMachine().reset();
    member->getStateMachine().animate(action);
    bool wasBurning = false;
    for (int frame = 0; frame < 200 && (member->getStateMachine().getState() != nullptr || frame == 0); ++frame) {
        step(group, 0.05);
        const auto* jump = dynamic_cast<const brennix::scene::unit::state::JumpPack*>(member->getStateMachine().getState());
        if (jump != nullptr && jump->getThrusters() != nullptr) {
            burning = jump->getThrusters();
            wasBurning = wasBurning || (burning->getParent() == member && burning->getFire().isEnabled());
        }
    }
    ASSERT_NE(burning, nullptr);
    EXPECT_TRUE(wasBurning);
    // Put out and waiting to fade (no frame of the scene has run its deletions since).
    EXPECT_FALSE(burning->getFire().isEnabled());
    EXPECT_FALSE(burning->getSmoke().isEnabled());
    EXPECT_EQ(componentScene.getDeletionQueueSize(), waiting + 1);
}

TEST_F(StateMachines, AMemberWhoseVisualFailsIsFinishedAndLogged)
{
    // An attack whose opponent is gone cannot be shown: the members drop it, and the world's
    // wait ends.
    squad->setOrder(Order(*squad->getActions().getAttack(), &target->getTile()));
    squad->setFacingTile(nullptr);
    ferun::test::LogCapture log;
    getGroup(*squad).refreshOrder();
    EXPECT_NE(log.getText().find("dropped"), string::npos);
    for (const auto& each : getGroup(*squad).getMembers()) {
        EXPECT_TRUE(each->isFinished());
        EXPECT_TRUE(each->getStateMachine().getQueue().empty());
    }

    // A strike whose opponent is gone by the time the run-up begins fails inside the members'
    // update: each drops its visual there, and the world's wait for the order still ends.
    UnitGroup& group = getGroup(*squad);
    squad->setFacingTile(&target->getTile());
    squad->setOrder(Order(*squad->getActions().getAttack(), &target->getTile()));
    squad->clearAttackWeapons();
    squad->addAttackWeapon(*squad->getWeapon("Claws"));
    group.refreshOrder();
    ASSERT_TRUE(group.isWaitingForAnimation());
    target->getTile().setUnit(nullptr);
    ferun::test::LogCapture failures;
    step(group, 0.05, 100);
    target->getTile().setUnit(target);
    EXPECT_NE(failures.getText().find("dropped"), string::npos);
    for (const auto& each : group.getMembers()) {
        EXPECT_TRUE(each->isFinished());
        EXPECT_EQ(each->getStateMachine().getState(), nullptr);
        EXPECT_TRUE(each->getStateMachine().getQueue().empty());
    }
    group.update(0.0);
    EXPECT_FALSE(group.isWaitingForAnimation());
}

// The scene with the named effect blueprints: particle systems, and sphere emitters for the names
// that end so.
void writeEffectBlueprints(ferun::scene::Scene& scene, const ferun::test::TempDirectory& folder,
                           const vector<string>& names)
{
    for (const string& name : names) {
        const std::filesystem::path file = folder / (name + ".xml");
        std::filesystem::create_directories(file.parent_path());
        const bool emitter = name.size() > 7 && name.compare(name.size() - 7, 7, "Emitter") == 0;
        std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            << (emitter ? R"(<sphereEmitter interval="0.1" spawn="2" shots="1"/>)"
                                        : "<simpleParticleSystem/>")
                            << "\n";
    }
    scene.getBlueprintManager().addDirectory(folder.getPath());
    scene.getBlueprintManager().loadUnloaded(1);
}

// A passage through a portal flashes round the member's centre where it steps in, on the entry,
// and where it comes out at its slot, on the exit.
TEST_F(StateMachines, APortalPassageFlashesAtTheMembersCentreOnEntryAndExit)
{
    const ferun::test::TempDirectory folder;
    writeEffectBlueprints(componentScene, folder, {"Effects/LumveyTravelFlash", "Effects/LumveyTravelFlashEmitter"});
    squad->setPath({&map.tile(1, 1), &map.tile(2, 1), &map.tile(4, 2), &map.tile(5, 2)});
    brennix::world::action::Action& action = give(*squad, "<lumveyTravel/>");
    unitScene->placed.clear();
    machine().reset();
    machine().animate(action);
    vector<ferun::core::Vector> centres;
    const ferun::core::Matrix chest = member->getBoneTransformation(member->getCenterBoneID());
    for (int frame = 0; frame < 200 && unitScene->placed.size() < 2; ++frame) {
        const std::size_t before = unitScene->placed.size();
        centres.push_back(member->getWorldTransformation() * ferun::core::Vector(chest[12], chest[13], chest[14], 1.0f));
        member->update(0.05);
        if (unitScene->placed.size() > before) {
            // The exit's flash comes in the same step, after the move.
            centres.push_back(member->getWorldTransformation() * ferun::core::Vector(chest[12], chest[13], chest[14], 1.0f));
        }
    }
    ASSERT_EQ(unitScene->placed.size(), 2u);
    const ferun::core::Vector expected[] = {centres[centres.size() - 2], centres.back()};
    const Tile* tiles[] = {&map.tile(2, 1), &map.tile(4, 2)};
    for (std::size_t index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        const auto& placement = unitScene->placed[index];
        EXPECT_EQ(placement.tile, tiles[index]->getID());
        EXPECT_EQ(placement.layer, 0);
        const auto* flash = dynamic_cast<const ferun::scene::SimpleParticleSystem*>(placement.component);
        ASSERT_NE(flash, nullptr);
        ASSERT_EQ(flash->getEmitters().size(), 1u);
        // The centre as the member's clip poses it in that step, within a few units of its rest.
        const ferun::core::Vector& at = flash->getEmitters().front()->getPosition();
        EXPECT_NEAR(at.x, expected[index].x, 6.0f);
        EXPECT_NEAR(at.y, expected[index].y, 6.0f);
        EXPECT_NEAR(at.z, expected[index].z, 6.0f);
    }
    EXPECT_GT(std::abs(expected[1].x - expected[0].x), 256.0f) << "the member came out at the exit";
}

// A cast of the squad on its own tile, the tank's and an empty one: the first acting member alone
// puts one effect on each tile with a unit, and each puts its two systems on every member of that
// unit in its own update, while no member updates. A unit gone by then is skipped.
TEST_F(StateMachines, ACastPutsItsSystemsOnEveryMemberOfEachAffectedUnitOnce)
{
    const ferun::test::TempDirectory folder;
    writeEffectBlueprints(componentScene, folder,
                          {"Effects/RotFlies", "Effects/OrvastrelleScarabsEmitter", "Effects/GiftOfContagionGlow",
                           "Effects/OrvastrelleGlowEmitter"});
    brennix::world::action::Action& gift = give(*squad, "<giftOfContagion/>");
    UnitGroup& group = getGroup(*squad);
    UnitGroup& tanks = getGroup(*target);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The order's begin takes the tiles its ability holds.
        squad->setOrder(Order(gift, &target->getTile()));
        for (Tile* tile : {&squad->getTile(), &target->getTile(), &map.tile(4, 3)}) {
            gift.addAffectedTile(*tile);
        }
        unitScene->placed.clear();
        group.refreshOrder();
        ferun::test::LogCapture log;
        // Past the members' idle waits, within the cast.
        step(group, 0.05, 8);

        EXPECT_EQ(log.getText().find("dropped"), string::npos) << log.getText();
        vector<brennix::scene::effect::Cast*> casts;
        vector<std::uint32_t> tiles;
        for (const auto& placement : unitScene->placed) {
            if (auto* cast = dynamic_cast<brennix::scene::effect::Cast*>(placement.component)) {
                casts.push_back(cast);
                tiles.push_back(placement.tile);
                EXPECT_EQ(placement.layer, 3);
            }
        }
        ASSERT_EQ(tiles, (vector<std::uint32_t>{squad->getTile().getID(), target->getTile().getID()}));
        if (round == 1) {
            // The tank is gone before its effect gets its update.
            getWorld().getUnitManager().getListeners().send(brennix::world::UnitRemovedMessage(*target, getWorld()));
        }
        vector<std::size_t> children;
        for (const auto& each : group.getMembers()) {
            children.push_back(each->getChildren().size());
        }
        for (brennix::scene::effect::Cast* cast : casts) {
            EXPECT_FALSE(cast->isDeletable());
            cast->update(0.01);
            EXPECT_TRUE(cast->isDeletable());
        }
        EXPECT_EQ(casts[0]->getSystemCount(), 10u);
        EXPECT_EQ(casts[1]->getSystemCount(), round == 0 ? 2u : 0u);
        for (std::size_t index = 0; index < children.size(); ++index) {
            EXPECT_EQ(group.getMembers()[index]->getChildren().size(), children[index] + 2) << index;
        }
        if (round == 0) {
            const auto& tank = *tanks.getMembers().front();
            const auto* system = dynamic_cast<const ferun::scene::SimpleParticleSystem*>(tank.getChildren().back());
            ASSERT_NE(system, nullptr);
            ASSERT_EQ(system->getEmitters().size(), 1u);
        }
        // The systems run with the scene's frames, emit, and go once their particles are over.
        bool emitted = false;
        for (int frame = 0; frame < 400; ++frame) {
            componentScene.update(0.05);
            for (const auto& each : group.getMembers()) {
                for (const ferun::scene::Component* child : each->getChildren()) {
                    const auto* system = dynamic_cast<const ferun::scene::ParticleSystem*>(child);
                    emitted = emitted || (system != nullptr && !system->getParticles().empty());
                }
            }
        }
        EXPECT_TRUE(emitted);
        for (std::size_t index = 0; index < children.size(); ++index) {
            EXPECT_EQ(group.getMembers()[index]->getChildren().size(), children[index]) << index;
        }
    }
}

// A blessing or a curse sounds by whom it is for: an ally's tile the friend's sound, an enemy's
// the foe's.
TEST_F(StateMachines, AFriendOrFoeCastSoundsByTheUnitOnItsTarget)
{
    brennix::world::action::Action& protect = give(*squad, "<protectJinx/>");
    UnitGroup& group = getGroup(*squad);
    for (const auto& [tile, sound] : vector<std::pair<Tile*, string>>{{&target->getTile(), "Actions/Jinx"},
                                                                      {&squad->getTile(), "Actions/Protect"},
                                                                      {&map.tile(4, 3), "Actions/Protect"}}) {
        SCOPED_TRACE(sound);
        squad->setOrder(Order(protect, tile));
        group.refreshOrder();
        unitScene->sounds.clear();
        for (const auto& each : group.getMembers()) {
            each->setAudible(true);
        }
        step(group, 0.05, 40);
        std::set<string> heard;
        for (const auto& each : unitScene->sounds) {
            heard.insert(each.name);
        }
        EXPECT_EQ(heard, std::set<string>{sound});
    }
}

// A shout is silent until the action's fire time and then follows the action's bone; the waves
// at the centre stop emitting when their state ends, the speed trail plays on; a missing
// blueprint leaves only the effect out.
TEST_F(StateMachines, MemberEffectsStartAtTheirTimeFollowTheirBoneAndGoToTheScene)
{
    const ferun::test::TempDirectory folder;
    writeEffectBlueprints(componentScene, folder, {"Effects/WarShout", "Effects/RoyalGuardWaves", "Effects/FlankSpeed"});
    struct Case {
        string xml;
        double on;
        bool offAtEnd;
    };
    const string model = R"(<model><action bone="Chest" beginFire="0.25"/></model>)";
    const vector<Case> cases{{"<warShout>" + model + "</warShout>", 0.25, false},
                             {"<royalGuard>" + model + "</royalGuard>", 0.0, true},
                             {"<flankSpeed>" + model + "</flankSpeed>", 0.0, false},
                             {"<whirlingDeath>" + model + "</whirlingDeath>", -1.0, false}};
    const std::uint32_t chest = member->findBone("Chest");
    ASSERT_NE(chest, static_cast<std::uint32_t>(-1));
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.xml);
        brennix::world::action::Action& action = give(*squad, entry.xml);
        squad->setOrder(Order(action, nullptr));
        animate(action);
        const std::size_t waiting = componentScene.getDeletionQueueSize();
        ferun::scene::SimpleParticleSystem* effect = nullptr;
        for (double time = 0.1; time < 0.45; time += 0.1) {
            member->update(0.1);
            const auto* state = dynamic_cast<const brennix::scene::unit::state::MemberEffect*>(machine().getState());
            ASSERT_NE(state, nullptr);
            effect = state->getEffect();
            if (entry.on < 0.0) {
                EXPECT_EQ(effect, nullptr);
                continue;
            }
            ASSERT_NE(effect, nullptr);
            EXPECT_EQ(effect->getParent(), member);
            EXPECT_EQ(effect->isEnabled(), time >= entry.on);
            if (effect->isEnabled()) {
                const ferun::core::Matrix bone = member->getBoneTransformation(chest);
                EXPECT_FLOAT_EQ(effect->getPosition().x, bone[12]);
                EXPECT_FLOAT_EQ(effect->getPosition().z, bone[14]);
            }
        }
        member->update(0.2);
        EXPECT_EQ(machine().getState(), nullptr);
        if (effect != nullptr) {
            // Handed to the scene, which deletes it once its particles are gone.
            EXPECT_EQ(componentScene.getDeletionQueueSize(), waiting + 1);
            EXPECT_EQ(effect->isEnabled(), !entry.offAtEnd);
        }
    }
}

// A heal of another unit: the healer's first acting member alone asks for it, and every member of
// the healed squad gets its own heal, in the work's turn; a tile left empty shows nothing.
TEST_F(StateMachines, AHealOfAnotherUnitHealsEachOfItsMembers)
{
    brennix::world::action::Action& repair = give(*target, "<repair/>");
    UnitGroup& tanks = getGroup(*target);
    for (Tile* tile : {&squad->getTile(), &map.tile(4, 3)}) {
        SCOPED_TRACE(tile->getCoordinatesText());
        target->setOrder(Order(repair, tile));
        unitScene->placed.clear();
        tanks.refreshOrder();
        ferun::test::LogCapture log;
        step(tanks, 0.05, 8);
        EXPECT_EQ(log.getText().find("dropped"), string::npos) << log.getText();
        vector<brennix::scene::effect::HealUnit*> heals;
        for (const auto& placement : unitScene->placed) {
            if (auto* heal = dynamic_cast<brennix::scene::effect::HealUnit*>(placement.component)) {
                heals.push_back(heal);
                EXPECT_EQ(placement.tile, tile->getID());
            }
        }
        if (tile->getUnit() == nullptr) {
            EXPECT_TRUE(heals.empty());
            continue;
        }
        ASSERT_EQ(heals.size(), 1u);
        heals.front()->update(0.01);
        EXPECT_EQ(heals.front()->getHealCount(), 5u);
        for (const auto& each : getGroup(*squad).getMembers()) {
            EXPECT_EQ(std::count_if(each->getChildren().begin(), each->getChildren().end(),
                                    [](const ferun::scene::Component* child) {
                                        return dynamic_cast<const brennix::scene::unit::effect::Heal*>(child) != nullptr;
                                    }),
                      1);
        }
    }
}

// Dust where a city is founded rises under every member; the strongpoint's dust and the mark of
// an incursion come once for the group, on the target tile; an incursion without a target marks
// nothing; a construction without one cannot be shown.
TEST_F(StateMachines, GroundEffectsComeFromEveryMemberOrOnceOnTheirTile)
{
    const ferun::test::TempDirectory folder;
    writeEffectBlueprints(componentScene, folder,
                          {"Effects/CircularDust", "Effects/Incursion", "Effects/PsychicMaelstrom",
                           "Effects/OrbitalBombardment", "Effects/TheHalcyresVengeance", "Effects/Scout", "Effects/VorlenGazeLowerPortal",
                           "Effects/VorlenGazeUpperPortal", "Effects/FallingStars", "Effects/LightExplosionsEmitter",
                           "Effects/LavaSmoke", "Effects/LavaSmokeEmitter", "Effects/LavaExplosionsEmitter"});
    struct Case {
        string xml;
        Tile* target;
        Tile* tile;
        std::size_t count;
        float height;
        bool dropped;
        // The ground explosions put on the tile, each with one emitter on its ground.
        std::size_t explosions = 0;
    };
    Tile& own = squad->getTile();
    Tile& far = map.tile(4, 2);
    const vector<Case> cases{{"<foundCity/>", nullptr, &own, 5, 0.0f, false},
                             {"<constructHegemonStrongpoint/>", &far, &far, 1, 0.0f, false},
                             {"<constructArcspindle/>", nullptr, nullptr, 0, 0.0f, true},
                             {"<incursion/>", &far, &far, 1, 32.0f, false},
                             {"<incursion/>", nullptr, nullptr, 0, 0.0f, false},
                             {"<psychicMaelstrom weaponSlotName=\"Rifle\"/>", &far, &far, 5, 32.0f, false},
                             {"<orbitalStrike/>", &far, &far, 5, 1024.0f, false, 5},
                             // A weapon type the data lacks leaves only the explosions out.
                             {"<theHalcyresVengeance/>", &far, &far, 5, 1024.0f, false},
                             // Stars fall from every member and burst in the rifle's explosions;
                             // the lava comes once for the group, its smoke from the ground.
                             {"<skyOfFallingStars weaponSlotName=\"Rifle\"/>", &far, &far, 5, 1024.0f, false, 5},
                             {"<seismicAssault weaponSlotName=\"Rifle\"/>", &far, &far, 1, 0.0f, false, 1},
                             {"<scout/>", &far, &own, 1, 0.0f, false}};
    UnitGroup& group = getGroup(*squad);
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.xml);
        // The world's part of founding and building is not this test's: the squad's order only
        // names the target, and the group starts afresh before its members show the ability.
        brennix::world::action::Action& action = give(*squad, entry.xml);
        squad->setOrder(Order(*squad->getActions().getIdle(), entry.target));
        group.refreshOrder();
        unitScene->placed.clear();
        ferun::test::LogCapture log;
        for (const auto& each : group.getMembers()) {
            each->getStateMachine().reset();
            each->getStateMachine().animate(action);
        }
        step(group, 0.05, 12);
        EXPECT_EQ(log.getText().find("dropped") != string::npos, entry.dropped) << log.getText();
        std::size_t count = 0;
        std::size_t explosions = 0;
        const ferun::core::Vector& onTile = entry.tile != nullptr ? entry.tile->getPosition() : ferun::core::Vector();
        const auto standsOnTheTile = [&onTile](const ferun::scene::ParticleSystem& system) {
            ASSERT_EQ(system.getEmitters().size(), 1u);
            const auto* emitter =
                dynamic_cast<const brennix::scene::effect::GroundExplosionsEmitter*>(system.getEmitters().front().get());
            ASSERT_NE(emitter, nullptr);
            EXPECT_EQ(emitter->getPosition(), ferun::core::Vector(onTile.x, onTile.y, onTile.z, 1.0f));
        };
        for (const auto& placement : unitScene->placed) {
            if (const auto* burst = dynamic_cast<const brennix::scene::effect::GroundExplosions*>(placement.component)) {
                ++explosions;
                EXPECT_EQ(placement.tile, entry.tile->getID());
                standsOnTheTile(*burst);
            }
            const auto* system = dynamic_cast<const ferun::scene::SimpleParticleSystem*>(placement.component);
            if (system == nullptr) {
                continue;
            }
            ++count;
            EXPECT_EQ(placement.tile, entry.tile->getID());
            EXPECT_EQ(placement.layer, 3);
            // The lava's smoke rises from the ground under its emitter.
            if (entry.xml.find("seismicAssault") != string::npos) {
                standsOnTheTile(*system);
                continue;
            }
            const ferun::core::Vector& centre = entry.tile->getPosition();
            EXPECT_FLOAT_EQ(system->getPosition().x, centre.x);
            EXPECT_FLOAT_EQ(system->getPosition().y, centre.y);
            EXPECT_FLOAT_EQ(system->getPosition().z, unitScene->getHeight(centre.x, centre.y) + entry.height);
        }
        EXPECT_EQ(count, entry.count);
        EXPECT_EQ(explosions, entry.explosions);
    }

    // The portals of a gaze open 96 and 112 above the target and close with the state; the
    // gazing member puts its first weapon away meanwhile and keeps the others in hand.
    Unit& armed = *getGroup(*riflemen).getMembers().front();
    ASSERT_EQ(armed.getWeapons().size(), 2u);
    const brennix::scene::weapon::Weapon& rifle = *armed.getWeapons().front();
    const brennix::scene::weapon::Weapon& claws = *armed.getWeapons().back();
    EXPECT_TRUE(rifle.isVisible());
    riflemen->setOrder(Order(*riflemen->getActions().getIdle(), &far));
    armed.getStateMachine().reset();
    armed.getStateMachine().animate(give(*riflemen, "<vorlenGaze/>"));
    unitScene->placed.clear();
    armed.update(0.1);
    const auto* gaze = dynamic_cast<const brennix::scene::unit::state::VorlenGaze*>(armed.getStateMachine().getState());
    ASSERT_NE(gaze, nullptr);
    EXPECT_FALSE(rifle.isVisible());
    EXPECT_TRUE(claws.isVisible());
    ASSERT_NE(gaze->getLowerPortal(), nullptr);
    ASSERT_NE(gaze->getUpperPortal(), nullptr);
    EXPECT_FLOAT_EQ(gaze->getLowerPortal()->getPosition().z, far.getPosition().z + 96.0f);
    EXPECT_FLOAT_EQ(gaze->getUpperPortal()->getPosition().z, far.getPosition().z + 112.0f);
    ASSERT_EQ(unitScene->placed.size(), 2u);
    EXPECT_EQ(unitScene->placed.front().tile, far.getID());
    const std::size_t waiting = componentScene.getDeletionQueueSize();
    armed.update(0.2);
    EXPECT_EQ(armed.getStateMachine().getState(), gaze);
    EXPECT_FALSE(rifle.isVisible());
    armed.update(1.0);
    EXPECT_EQ(armed.getStateMachine().getState(), nullptr);
    EXPECT_EQ(componentScene.getDeletionQueueSize(), waiting + 2);
    EXPECT_TRUE(rifle.isVisible());
    EXPECT_TRUE(claws.isVisible());
}

// The marks of groups: one system a use (one a tile where each affected tile gets its own) on its
// tile, whatever the size of the casting squad, with an emitter for every member of the units it
// marks once its turn comes; kept systems stop emitting when their state ends. A capture of a unit
// that is no artefact shows and sounds nothing.
TEST_F(StateMachines, GroupMarksPutOneSystemAUseWithAnEmitterOnEveryMarkedMember)
{
    const ferun::test::TempDirectory folder;
    writeEffectBlueprints(componentScene, folder,
                          {"Effects/CaptureArtefactBolts", "Effects/OrvastrelleScarabsEmitter",
                           "Effects/CaptureArtefactGlow", "Effects/OrvastrelleGlowEmitter", "Effects/AwakenTheMachine",
                           "Effects/AwakenTheMachineEmitter", "Effects/CanticlesOfWrathBuffs",
                           "Effects/CanticlesOfWrathEmitter", "Effects/Enfeeble", "Effects/EnfeebleEmitter",
                           "Effects/DefensiveProtocols", "Effects/DefensiveProtocolsEmitter", "Effects/Warpath",
                           "Effects/WarpathEmitter", "Effects/OrvastrelleScarabs", "Effects/OrvastrelleGlow",
                           "Effects/ObjurationTorvasmith", "Effects/ObjurationTorvasmithEmitter",
                           "Effects/OrationOfRestoration", "Effects/OrationOfRestorationEmitter"});
    Tile& own = squad->getTile();
    Tile& tank = target->getTile();
    Tile& empty = map.tile(4, 3);
    struct Case {
        string xml;
        Tile* target;
        vector<Tile*> affected;
        // Each system's tile and emitters.
        vector<std::pair<Tile*, std::size_t>> systems;
        // Kept until the state ends, then still emitting or switched off.
        enum { AtOnce, Kept, KeptOff } release;
        // Emitters at the members' feet, in a box.
        bool feet = false;
        bool box = false;
    };
    const vector<Case> cases{
        {"<activate/>", nullptr, {}, {{&own, 5}, {&own, 5}}, Case::AtOnce},
        {"<awakenTheMachine/>", nullptr, {&own, &tank, &empty}, {{&own, 6}}, Case::AtOnce},
        {"<canticlesOfWrath/>", nullptr, {&own, &tank, &empty}, {{&own, 5}, {&tank, 1}}, Case::AtOnce},
        {"<enfeeble/>", &tank, {}, {{&tank, 1}}, Case::AtOnce},
        {"<enfeeble/>", &empty, {}, {}, Case::AtOnce},
        {"<defensiveProtocols/>", nullptr, {&tank}, {{&own, 1}}, Case::KeptOff},
        {"<warpath/>", nullptr, {&own, &tank}, {{&own, 6}}, Case::Kept},
        {"<orvastrelleScarabs/>", &tank, {}, {{&tank, 1}, {&tank, 1}}, Case::Kept},
        {"<objurationTorvasmith/>", &own, {}, {{&own, 5}}, Case::Kept, false, true},
        {"<orationOfRestoration/>", nullptr, {&own}, {{&own, 5}}, Case::Kept, true},
    };
    UnitGroup& group = getGroup(*squad);
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.xml);
        brennix::world::action::Action& action = give(*squad, entry.xml);
        // Only the current order holds tiles; the others show without the world's part of them.
        squad->setOrder(Order(entry.affected.empty() ? *squad->getActions().getIdle() : action, entry.target));
        group.refreshOrder();
        for (Tile* tile : entry.affected) {
            action.addAffectedTile(*tile);
        }
        unitScene->placed.clear();
        for (const auto& each : group.getMembers()) {
            each->getStateMachine().reset();
            each->getStateMachine().animate(action);
        }
        ferun::test::LogCapture log;
        step(group, 0.05, 4);
        EXPECT_EQ(log.getText().find("dropped"), string::npos) << log.getText();
        vector<std::pair<std::uint32_t, std::size_t>> systems;
        vector<std::pair<std::uint32_t, std::size_t>> expected;
        for (const auto& [tile, emitters] : entry.systems) {
            expected.emplace_back(tile->getID(), emitters);
        }
        vector<brennix::scene::effect::GroupEmitters*> made;
        for (const auto& placement : unitScene->placed) {
            if (auto* system = dynamic_cast<brennix::scene::effect::GroupEmitters*>(placement.component)) {
                EXPECT_FALSE(system->isDeletable());
                system->update(0.0);
                systems.emplace_back(placement.tile, system->getEmitters().size());
                made.push_back(system);
                for (std::size_t index = 0; index < system->getEmitters().size(); ++index) {
                    const auto& emitter = *system->getEmitters()[index];
                    EXPECT_EQ(dynamic_cast<const ferun::scene::BoxParticleEmitter*>(&emitter) != nullptr, entry.box);
                    if (entry.feet) {
                        const ferun::core::Vector feet = group.getMembers()[index]->getWorldPosition();
                        EXPECT_FLOAT_EQ(emitter.getPosition().z, feet.z);
                    }
                }
            }
        }
        EXPECT_EQ(systems, expected);
        const std::size_t waiting = componentScene.getDeletionQueueSize();
        step(group, 0.05, 50);
        EXPECT_EQ(machine().getState(), nullptr);
        if (entry.release != Case::AtOnce) {
            EXPECT_EQ(componentScene.getDeletionQueueSize(), waiting + made.size());
            for (const auto* system : made) {
                EXPECT_EQ(system->isEnabled(), entry.release == Case::Kept);
            }
        }
        action.clearAffectedTiles();
    }

    // No artefact, no capture to show or hear.
    squad->setOrder(Order(*squad->getActions().getIdle(), &tank));
    group.refreshOrder();
    unitScene->placed.clear();
    unitScene->sounds.clear();
    for (const auto& each : group.getMembers()) {
        each->setAudible(true);
        each->getStateMachine().reset();
        each->getStateMachine().animate(*squad->getActions().getCapture());
    }
    step(group, 0.05, 50);
    EXPECT_TRUE(unitScene->placed.empty());
    EXPECT_TRUE(unitScene->sounds.empty());
}

// A reaping leaves its system on the member's tile with the emitter 64 above the member's centre;
// an intervention shows the member at once and keeps its light on the ground under the member as
// it rises; a pulse from a weapon the member lacks cannot be shown; the beams of a sacrifice and a
// life leech run between the member's bone and its opponent.
TEST_F(StateMachines, ReapingsAndInterventionsPutTheirEffectsOnTheMembersTile)
{
    const ferun::test::TempDirectory folder;
    writeEffectBlueprints(componentScene, folder,
                          {"Effects/Reaper", "Effects/ReaperEmitter", "Effects/MiraculousIntervention",
                           "Effects/SolarPulse"});
    const Tile& own = squad->getTile();
    unitScene->placed.clear();
    animate(give(*squad, "<reaper/>"));
    member->update(0.1);
    ASSERT_EQ(unitScene->placed.size(), 1u);
    EXPECT_EQ(unitScene->placed.front().tile, own.getID());
    const auto* reaping = dynamic_cast<const ferun::scene::SimpleParticleSystem*>(unitScene->placed.front().component);
    ASSERT_NE(reaping, nullptr);
    ASSERT_EQ(reaping->getEmitters().size(), 1u);
    const ferun::core::Matrix centre = member->getBoneTransformation(member->getCenterBoneID());
    const ferun::core::Vector world =
        member->getWorldTransformation() * ferun::core::Vector(centre[12], centre[13], centre[14], 1.0f);
    EXPECT_NEAR(reaping->getEmitters().front()->getPosition().z, world.z + 64.0f, 1e-3f);

    member->setVisible(false);
    machine().reset();
    unitScene->placed.clear();
    machine().animate(give(*squad, "<miraculousIntervention/>"));
    EXPECT_TRUE(member->isVisible());
    for (int frame = 0; frame < 3; ++frame) {
        member->update(0.25);
        const auto* state =
            dynamic_cast<const brennix::scene::unit::state::MiraculousIntervention*>(machine().getState());
        ASSERT_NE(state, nullptr);
        ASSERT_NE(state->getEffect(), nullptr);
        const ferun::core::Vector& at = member->getPosition();
        EXPECT_FLOAT_EQ(state->getEffect()->getPosition().x, at.x);
        EXPECT_FLOAT_EQ(state->getEffect()->getPosition().z, unitScene->getHeight(at.x, at.y));
        EXPECT_LT(at.z, unitScene->getHeight(at.x, at.y));
    }
    ASSERT_EQ(unitScene->placed.size(), 1u);
    EXPECT_EQ(unitScene->placed.front().tile, own.getID());

    ferun::test::LogCapture log;
    animate(give(*squad, "<solarPulse><model><action bone=\"Nowhere\"/></model></solarPulse>"));
    member->update(0.1);
    EXPECT_NE(log.getText().find("boneID != -1"), string::npos) << log.getText();

    // A sacrifice's beam runs from the bone to the ground of the opponent two tiles away at the
    // bone's height, drawn twice as fast as its blueprint says, and stops with the state.
    for (const char* beam : {"Sacrifice", "LifeLeech"}) {
        std::ofstream(folder / "Effects" / (std::string(beam) + ".xml"))
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<simpleParticleSystem><affectors>"
               "<attractionAffector speed=\"10\"/></affectors><emitters><sphereEmitter interval=\"0.1\" spawn=\"2\"/>"
               "</emitters></simpleParticleSystem>\n";
    }
    componentScene.getBlueprintManager().addDirectory(folder.getPath());
    componentScene.getBlueprintManager().loadUnloaded(1);
    squad->setFacingTile(&target->getTile());
    animate(give(*squad, "<sacrifice><model><action bone=\"Chest\"/></model></sacrifice>"));
    while (dynamic_cast<const brennix::scene::unit::state::Sacrifice*>(machine().getState()) == nullptr) {
        ASSERT_FALSE(machine().getState() == nullptr && machine().getQueue().empty());
        member->update(0.05);
    }
    member->update(0.05);
    const auto& sacrifice = dynamic_cast<const brennix::scene::unit::state::Sacrifice&>(*machine().getState());
    ferun::scene::SimpleParticleSystem* beam = sacrifice.getBeam();
    ASSERT_NE(beam, nullptr);
    const auto& attraction = dynamic_cast<const ferun::scene::AttractionParticleAffector&>(*beam->getAffectors().front());
    EXPECT_FLOAT_EQ(attraction.getSpeed(), 20.0f);
    const ferun::core::Vector& far = target->getTile().getPosition();
    const ferun::core::Matrix chest = member->getBoneTransformation(member->findBone("Chest"));
    EXPECT_FLOAT_EQ(attraction.getPoint().x, far.x);
    EXPECT_FLOAT_EQ(attraction.getPoint().z, unitScene->getHeight(far.x, far.y) + chest[14]);
    const ferun::core::Vector bone =
        member->getWorldTransformation() * ferun::core::Vector(chest[12], chest[13], chest[14], 1.0f);
    EXPECT_NEAR(beam->getEmitters().front()->getPosition().x, bone.x, 1e-2f);
    while (machine().getState() != nullptr) {
        member->update(0.1);
    }
    EXPECT_FALSE(beam->isEnabled());

    // A life leech's motes (of the blueprint written above) rise on the opponent's ground at the
    // bone's height and are drawn to the bone, as much faster as the tiles between them; the
    // leeching rifleman puts his rifle away and fires nothing for the clip-less attack's 3 s, then
    // takes it up again.
    Unit& leecher = *getGroup(*riflemen).getMembers().front();
    riflemen->setFacingTile(&target->getTile());
    riflemen->addAttackWeapon(*riflemen->getWeapons().front());
    leecher.getStateMachine().reset();
    leecher.getStateMachine().animate(give(*riflemen, "<lifeLeech weaponSlotName=\"Rifle\"><model><action bone=\"Chest\"/></model></lifeLeech>"));
    const auto leeching = [&leecher] {
        return dynamic_cast<const brennix::scene::unit::state::LifeLeech*>(leecher.getStateMachine().getState());
    };
    while (leeching() == nullptr) {
        ASSERT_FALSE(leecher.getStateMachine().getState() == nullptr && leecher.getStateMachine().getQueue().empty());
        leecher.update(0.05);
    }
    EXPECT_NEAR(leecher.getStateMachine().getDuration(), 3.0, 1e-9);
    leecher.update(0.5);
    ferun::scene::SimpleParticleSystem* motes = leeching()->getBeam();
    ASSERT_NE(motes, nullptr);
    const auto& pull = dynamic_cast<const ferun::scene::AttractionParticleAffector&>(*motes->getAffectors().front());
    EXPECT_FLOAT_EQ(pull.getSpeed(), 10.0f * static_cast<float>(riflemen->getTile().getDistance(target->getTile())));
    const ferun::core::Matrix leecherChest = leecher.getBoneTransformation(leecher.findBone("Chest"));
    const ferun::core::Vector chestInWorld = leecher.getWorldTransformation()
        * ferun::core::Vector(leecherChest[12], leecherChest[13], leecherChest[14], 1.0f);
    EXPECT_NEAR(pull.getPoint().x, chestInWorld.x, 1e-3f);
    EXPECT_NEAR(pull.getPoint().z, chestInWorld.z, 1e-3f);
    EXPECT_FLOAT_EQ(motes->getEmitters().front()->getPosition().x, far.x);
    EXPECT_FLOAT_EQ(motes->getEmitters().front()->getPosition().z, unitScene->getHeight(far.x, far.y) + leecherChest[14]);
    EXPECT_FALSE(leecher.getWeapons().front()->isVisible());
    EXPECT_FALSE(leecher.getWeapons().front()->isFiring());
    while (leecher.getStateMachine().getState() != nullptr) {
        EXPECT_FALSE(leecher.isWeaponsFiring());
        leecher.update(0.1);
    }
    EXPECT_FALSE(motes->isEnabled());
    EXPECT_TRUE(leecher.getWeapons().front()->isVisible());
}

// A warp in hides the member from its queueing until 1.5 s, with sparks and a flash on its tile
// before; one phase a step however long the step; no regroup follows. A warp out leaves it hidden.
TEST_F(StateMachines, WarpsShowTheirPhasesOneAStepAndLeaveTheMemberShownOrHidden)
{
    const ferun::test::TempDirectory folder;
    writeEffectBlueprints(componentScene, folder,
                          {"Effects/WarpSparks", "Effects/WarpSparksEmitter", "Effects/WarpFlash",
                           "Effects/WarpFlashEmitter"});
    for (const bool in : {true, false}) {
        SCOPED_TRACE(in ? "in" : "out");
        member->setVisible(true);
        unitScene->placed.clear();
        animate(give(*squad, in ? "<warpIn/>" : "<warpOut/>"));
        EXPECT_EQ(member->isVisible(), !in);
        const std::size_t queued = machine().getQueue().size();
        machine().regroup();
        EXPECT_EQ(machine().getQueue().size() > queued, !in);
        machine().reset();
        machine().animate(give(*squad, in ? "<warpIn/>" : "<warpOut/>"));
        const auto phase = [this] {
            return dynamic_cast<const brennix::scene::unit::state::Warp&>(*machine().getState()).getPhase();
        };
        member->update(1.3);
        EXPECT_EQ(phase(), 1);
        member->update(0.01);
        EXPECT_EQ(phase(), 2);
        EXPECT_EQ(member->isVisible(), !in);
        member->update(0.1);
        EXPECT_EQ(phase(), 2);
        EXPECT_EQ(member->isVisible(), !in);
        member->update(0.1);
        EXPECT_EQ(phase(), 3);
        EXPECT_EQ(member->isVisible(), in);
        ASSERT_EQ(unitScene->placed.size(), 2u);
        for (const auto& placement : unitScene->placed) {
            EXPECT_EQ(placement.tile, squad->getTile().getID());
            const auto* system = dynamic_cast<const ferun::scene::SimpleParticleSystem*>(placement.component);
            ASSERT_NE(system, nullptr);
            EXPECT_EQ(system->getEmitters().size(), 1u);
        }
        member->update(1.0);
        EXPECT_EQ(machine().getState(), nullptr);
        EXPECT_EQ(member->isVisible(), in);
    }
}

// A bombing run over the opponent two tiles away flies on as far again beyond it, 64 up, turns
// half a tile distance to one side and comes back to the member's own spot in 4 s.
TEST_F(StateMachines, ABombingRunFliesTwiceTheOpponentsDistanceAndComesBack)
{
    squad->setFacingTile(&target->getTile());
    const ferun::core::Vector v = target->getTile().getPosition() - squad->getTile().getPosition();
    animate(give(*squad, "<heavyBombClusters weaponSlotName=\"Rifle\"/>"));
    const ferun::core::Vector start = member->getPosition();
    member->update(0.0);
    while (dynamic_cast<const brennix::scene::unit::state::HeavyBombClusters*>(machine().getState()) == nullptr) {
        ASSERT_NE(machine().getState(), nullptr);
        member->update(0.05);
    }
    const auto& run = dynamic_cast<const brennix::scene::unit::state::HeavyBombClusters&>(*machine().getState());
    const vector<ferun::core::Vector>& path = run.getPath();
    ASSERT_EQ(path.size(), 8u);
    EXPECT_NEAR(path[2].x, start.x + v.x, 1e-3f);
    EXPECT_NEAR(path[3].x, start.x + 2.0f * v.x, 1e-3f);
    EXPECT_NEAR(path[3].y, start.y + 2.0f * v.y, 1e-3f);
    EXPECT_NEAR(path[3].z, unitScene->getHeight(path[3].x, path[3].y) + 64.0f, 1e-3f);
    const float side = std::hypot(path[4].x - path[3].x, path[4].y - path[3].y);
    EXPECT_NEAR(side, 0.5f * std::hypot(v.x, v.y), 1e-2f);
    EXPECT_NEAR(path[7].x, path[0].x, 1e-3f);
    EXPECT_NEAR(path[7].y, path[0].y, 1e-3f);
    EXPECT_DOUBLE_EQ(machine().getDuration(), 4.0);
}

// A teleport of the tank the world has put on a far tile: the acting squad's first member alone
// shows sparks at a quarter of a second and a flash at 1.25 s, each where the tank will arrive and
// where it stands, and at 1.5 s the tank's member stands on its slot there; each step is done in
// the one-thread queue's turn.
TEST_F(StateMachines, ATeleportShowsBothEndsOfTheJourneyAndMovesTheMembersOnArrival)
{
    const ferun::test::TempDirectory folder;
    writeEffectBlueprints(componentScene, folder,
                          {"Effects/DimensionalKeySparks", "Effects/DimensionalKeySparksEmitter",
                           "Effects/DimensionalKeyFlash", "Effects/DimensionalKeyFlashEmitter"});
    Tile& from = target->getTile();
    Tile& to = map.tile(4, 2);
    brennix::world::action::Action& key = give(*squad, "<dimensionalKey/>");
    squad->setOrder(Order(key, &to));
    from.setUnit(nullptr);
    target->setTile(&to);
    to.setUnit(target);
    target->setPath({&from, &to});
    key.addAffectedTile(to);
    ASSERT_EQ(key.getAffectedTiles().size(), 1u);
    UnitGroup& group = getGroup(*squad);
    group.refreshOrder();
    for (const auto& each : group.getMembers()) {
        each->getStateMachine().reset();
        each->getStateMachine().animate(key);
    }
    Unit& tank = *getGroup(*target).getMembers().front();
    const ferun::core::Vector before = tank.getPosition();
    const auto works = [this] {
        vector<brennix::scene::effect::TeleportWork*> found;
        for (const auto& placement : unitScene->placed) {
            if (auto* work = dynamic_cast<brennix::scene::effect::TeleportWork*>(placement.component)) {
                found.push_back(work);
            }
        }
        unitScene->placed.clear();
        return found;
    };
    unitScene->placed.clear();
    for (const auto& [time, effects] : vector<std::pair<double, std::uint32_t>>{{0.3, 2}, {1.3, 2}, {1.6, 0}}) {
        SCOPED_TRACE(time);
        while (machine().getElapsedTime() < time) {
            step(group, 0.05);
        }
        vector<brennix::scene::effect::TeleportWork*> found = works();
        ASSERT_EQ(found.size(), 1u);
        // The tank stays where it stood until the arrival.
        EXPECT_FLOAT_EQ(tank.getPosition().x, before.x);
        found.front()->update(0.0);
        EXPECT_EQ(found.front()->getEffectCount(), effects);
        vector<std::uint32_t> tiles;
        for (const auto& placement : unitScene->placed) {
            tiles.push_back(placement.tile);
            EXPECT_EQ(placement.layer, 0);
        }
        const vector<std::uint32_t> ends{to.getID(), from.getID()};
        EXPECT_EQ(tiles, effects == 0 ? vector<std::uint32_t>() : ends);
        unitScene->placed.clear();
    }
    const ferun::core::Vector facing = target->getFacingDirection();
    const ferun::core::Vector slot = to.getPosition() + tank.rotateOffset(facing);
    EXPECT_NEAR(tank.getPosition().x, slot.x, 1e-3f);
    EXPECT_NEAR(tank.getPosition().y, slot.y, 1e-3f);
}

} // namespace
