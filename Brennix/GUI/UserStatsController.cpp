#include "Brennix/GUI/UserStatsController.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionListener.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/City/Canticle.h"
#include "Brennix/World/Action/City/ReclaimUnit.h"
#include "Brennix/World/Action/Player/GenericPlayerAbility.h"
#include "Brennix/World/Action/City/RushProduction.h"
#include "Brennix/World/Action/City/Tactic.h"
#include "Brennix/World/Action/Unit/Capture.h"
#include "Brennix/World/Action/Unit/DeployDrone.h"
#include "Brennix/World/Action/Unit/Fly.h"
#include "Brennix/World/Action/Unit/GenericUnitAbility.h"
#include "Brennix/World/Action/Unit/Move.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Unit/ResourceBlocks.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/City/Research.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Notification/FeatureExploredNotification.h"
#include "Brennix/World/Notification/NotificationManager.h"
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
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Entity/PlayerRelations.h"
#include "Brennix/World/Statistics.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Unit/UnitSpecifications.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Unit/Itemizable.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Type/Unit/WeaponType.h"
#include "Brennix/World/Type/Unit/WeaponTypeManager.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Condition/EncounterCondition.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Unit/Cargo.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Ferun/Core/XMLResource.h"
#include "Ferun/Distribution/Distribution.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <set>

namespace brennix::gui {

namespace bw = brennix::world;

namespace {

// The data name of a type ("Halvorenites/Scout"), not its localised name.
std::string typeName(const ferun::core::XMLResource& type) { return type.getName(); }

std::string factionName(const bw::Player& player) { return typeName(player.getFaction()); }

bool hasTrait(const bw::Unit& unit, const std::string& name) { return unit.getTraits().get(name) != nullptr; }

bool carriesTrait(const bw::Unit& unit, const std::string& name) { return unit.getTraits().find(name) != nullptr; }

// Whether an action is of exactly the kind T, asked through the action's own visitor (most kinds
// are made from their family's table and have no header to test against).
template <typename T>
class KindTest : public bw::action::ActionListener {
public:
    void animateAction(const T&) override { found = true; }

    bool found = false;
};

template <typename T>
bool isKind(bw::action::Action& action)
{
    KindTest<T> test;
    action.accept(test);
    return test.found;
}

bool isAllyOf(const bw::Unit& unit, const bw::Player& player)
{
    return unit.findPlayer() != nullptr && player.getRelations().isAlly(unit.findPlayer());
}

bool isEnemyOf(const bw::Unit& unit, const bw::Player& player)
{
    return unit.findPlayer() != nullptr && player.getRelations().isEnemy(unit.findPlayer());
}

// The units on the six tiles around a tile.
std::vector<bw::Unit*> neighbourUnits(const bw::Tile& tile)
{
    std::vector<bw::Unit*> units;
    for (const bw::Tile* neighbour : tile.getNeighborsInRangeCached(1)) {
        if (neighbour != nullptr && neighbour->getUnit() != nullptr) {
            units.push_back(neighbour->getUnit());
        }
    }
    return units;
}

std::uint32_t unitsCreated(const bw::Player& player, const std::string& type)
{
    const std::map<std::string, std::uint32_t>& created = player.getStatistics().getUnitsAdded();
    const auto found = created.find(type);
    return found != created.end() ? found->second : 0;
}

// The unit of a notification's id; none for an id below 0.
bw::Unit* findStatsUnit(bw::World& world, std::int32_t id)
{
    return id < 0 ? nullptr : world.getUnitManager().find(static_cast<std::uint32_t>(id));
}

} // namespace

UserStatsController::UserStatsController(bw::World& world, ferun::distribution::Distribution* distribution)
    : world(world), distribution(distribution)
{
    refreshRegistration();
    world.getListeners().add(*this);
}

UserStatsController::~UserStatsController() = default;

void UserStatsController::unlock(const std::string& name) const
{
    if (distribution != nullptr) {
        distribution->unlockAchievement(name);
    }
}

void UserStatsController::add(const std::string& name, std::int32_t delta) const
{
    if (distribution != nullptr) {
        distribution->incrementUserStat(name, delta);
    }
}

bool UserStatsController::isControlled(const bw::Player* player) const
{
    return player != nullptr && player == world.findControlledPlayer();
}

void UserStatsController::refreshRegistration()
{
    if (!world.isGameLoaded()) {
        return;
    }
    const bool on = world.getWorldParameters().achievementsEnabled;
    const auto change = [on](ferun::core::BasicListeners& list, ferun::core::Listener& listener) {
        if (on) {
            list.add(listener);
        } else {
            list.remove(listener);
        }
    };
    change(world.getNotificationManager().getListeners(), static_cast<bw::NotificationListener&>(*this));
    change(world.getBuildingGroupManager().getListeners(), static_cast<bw::BuildingGroupListener&>(*this));
    change(world.getBuildingManager().getListeners(), static_cast<bw::BuildingListener&>(*this));
    change(world.getCityManager().getListeners(), static_cast<bw::CityListener&>(*this));
    change(world.getFeatureManager().getListeners(), static_cast<bw::FeatureListener&>(*this));
    change(world.getItemManager().getListeners(), static_cast<bw::ItemListener&>(*this));
    change(world.getPlayerManager().getListeners(), static_cast<bw::PlayerListener&>(*this));
    change(world.getUnitManager().getListeners(), static_cast<bw::UnitListener&>(*this));
    registered = on;
}

void UserStatsController::onMessage(const bw::WorldParametersUpdatedMessage&)
{
    if (isMainThread()) {
        refreshRegistration();
    } else {
        creationPending = true;
    }
}

void UserStatsController::onMessage(const bw::SendingCreationMessagesCompleteMessage&)
{
    if (isMainThread()) {
        onCreationComplete();
    } else {
        creationPending = true;
    }
}

void UserStatsController::afterSceneBuild()
{
    if (creationPending.exchange(false)) {
        onCreationComplete();
    }
}

void UserStatsController::onCreationComplete()
{
    refreshRegistration();
    const bw::Player* controlled = world.findControlledPlayer();
    if (controlled == nullptr || controlled->getTeam() == 0) {
        return;
    }
    const std::int32_t team = controlled->getTeam();
    const bool qir = factionName(*controlled) == "Qir";
    std::uint32_t allies = 0;
    std::uint32_t enemies = 0;
    std::int32_t enemyTeam = 0;
    for (bw::Player* player : world.getPlayerManager().getEntities()) {
        if (player == nullptr || player->isNeutral()) {
            continue;
        }
        if (player->getTeam() == 0) {
            return;
        }
        if (player->getTeam() != team) {
            if ((enemyTeam != 0 && enemyTeam != player->getTeam()) || player->isHuman()) {
                return;
            }
            ++enemies;
            enemyTeam = player->getTeam();
        } else {
            if (player->isComputer()) {
                return;
            }
            ++allies;
            if (qir && factionName(*player) == "Qir") {
                unlock("QirCoop");
            }
        }
    }
    if (world.getWorldParameters().multiplayer && allies >= 2 && enemies >= 2) {
        unlock("StartMultiplayerCompStomp");
    }
    gunrigsThisTurn = 0;
}

void UserStatsController::onMessage(const bw::TurnStartedMessage&)
{
    if (!isMainThread()) {
        return;
    }
    dozeruKills.clear();
    gunrigsThisTurn = 0;
    const bw::Player* controlled = world.findControlledPlayer();
    if (controlled == nullptr) {
        return;
    }
    if (factionName(*controlled) == "Ghollari") {
        const std::map<std::string, double>& gained = controlled->getStatistics().getResourcesGained();
        const auto influence = gained.find("Influence");
        if (influence != gained.end() && influence->second >= 1000.0) {
            unlock("GhollariInfluence");
        }
    } else if (factionName(*controlled) == "VowsOfValsennet") {
        // The armour the rhetoric on their tiles gives the player's units, truncated unit by unit;
        // a rhetoric that weakens counts against the rest.
        std::int32_t total = 0;
        for (bw::Unit* unit : controlled->getUnits()) {
            const bw::Tile* tile = unit->findTile();
            if (tile == nullptr) {
                continue;
            }
            const bw::ModifierParameters parameters(*unit);
            const bw::Trait* rhetoric = tile->getTraits().getApplicable("VowsOfValsennet/StirringRhetoric", parameters);
            if (rhetoric == nullptr) {
                continue;
            }
            bw::GenericAttribute<bw::attribute::Armor> armor(0.0);
            rhetoric->modify(armor, parameters);
            total = static_cast<std::int32_t>(static_cast<double>(total) + armor.getValue());
        }
        if (total != 0) {
            add("StirringRhetoricArmorByPlayer", total);
        }
    }
}

// -- Notifications ---------------------------------------------------------------------------------

void UserStatsController::onMessage(const bw::NotificationOccuredMessage<bw::FeatureExploredNotification>& message)
{
    const bw::FeatureExploredNotification* notification = message.findNotification();
    if (notification == nullptr) {
        return;
    }
    const bw::Player* controlled = world.findControlledPlayer();
    if (controlled != nullptr && factionName(*controlled) == "VowsOfValsennet") {
        const bw::Tile* explored = &notification->getTile();
        bool remaining = false;
        world.getFeatureManager().forEach([&](const bw::Feature& feature) {
            if (!remaining && feature.findTile() != explored && typeName(feature.getType()) == "HolySite" &&
                !feature.isExplored()) {
                remaining = true;
            }
        });
        if (!remaining) {
            unlock("HolySites");
        }
    }
    if (isControlled(notification->findPlayer())) {
        add("RuinsExploredByPlayer", 1);
    }
}

void UserStatsController::onMessage(const bw::NotificationOccuredMessage<bw::ResearchCompletedNotification>& message)
{
    const bw::ResearchCompletedNotification* notification = message.findNotification();
    if (notification == nullptr || !isControlled(notification->findPlayer())) {
        return;
    }
    unlock("ResearchTechnology");
    const bw::Research& research = notification->getPlayer().getResearch();
    if (research.getResearched().size() >= research.getResearchableCount()) {
        unlock("ResearchAllTechnologies");
    }
}

void UserStatsController::onMessage(const bw::NotificationOccuredMessage<bw::TileAcquiredNotification>& message)
{
    if (const bw::Notification* notification = message.findNotification();
        notification != nullptr && isControlled(notification->findPlayer())) {
        unlock("AcquireTile");
    }
}

void UserStatsController::onMessage(const bw::NotificationOccuredMessage<bw::TileCapturedNotification>& message)
{
    const bw::Notification* notification = message.findNotification();
    if (notification == nullptr || !isControlled(notification->findPlayer())) {
        return;
    }
    unlock("CaptureOutpost");
    const bw::Player& player = notification->getPlayer();
    if (factionName(player) != "Ghollari") {
        return;
    }
    bool foreign = false;
    world.getTileManager().forEach([&](const bw::Tile& tile) {
        const bw::Player* owner = tile.getPlayer();
        foreign = foreign || (owner != nullptr && owner != &player);
    });
    if (!foreign) {
        unlock("GhollariOutposts");
    }
}

void UserStatsController::onMessage(const bw::NotificationOccuredMessage<bw::TileClearedNotification>& message)
{
    if (const bw::Notification* notification = message.findNotification();
        notification != nullptr && isControlled(notification->findPlayer())) {
        unlock("ClearTile");
    }
}

void UserStatsController::onMessage(const bw::NotificationOccuredMessage<bw::UnitGainedTraitNotification>& message)
{
    const bw::UnitGainedTraitNotification* notification = message.findNotification();
    if (notification != nullptr && isControlled(notification->findPlayer()) &&
        typeName(notification->getTraitType()) == "EclipseHalvorenites/Bloated") {
        unlock("Bloated");
    }
}

void UserStatsController::onMessage(const bw::NotificationOccuredMessage<bw::UnitTransformedNotification>& message)
{
    const bw::UnitTransformedNotification* notification = message.findNotification();
    if (notification == nullptr || !isControlled(notification->findPlayer()) ||
        typeName(notification->getOldUnitType()) != "EclipseHalvorenites/EclipseCultist") {
        return;
    }
    const std::string& next = typeName(notification->getNewUnitType());
    if (next == "EclipseHalvorenites/EclipseSpawn") {
        unlock("TransformEclipseCultistIntoEclipseSpawn");
    } else if (next == "EclipseHalvorenites/Morthavelsir") {
        unlock("TransformEclipseCultistIntoMorthavelsir");
    }
}

void UserStatsController::onMessage(const bw::NotificationOccuredMessage<bw::UnitAttackedNotification>& message)
{
    if (const bw::UnitAttackedNotification* notification = message.findNotification()) {
        onEncounter(*notification);
    }
}

void UserStatsController::onMessage(const bw::NotificationOccuredMessage<bw::UnitKilledNotification>& message)
{
    const bw::UnitKilledNotification* notification = message.findNotification();
    if (notification == nullptr) {
        return;
    }
    onEncounter(*notification);
    bw::Unit* attacker = findStatsUnit(world, notification->getAttackerUnitID());
    bw::Unit* victim = findStatsUnit(world, notification->getDefenderUnitID());
    if (attacker != nullptr && victim != nullptr && attacker != victim && isControlled(attacker->findPlayer())) {
        onKill(*attacker, *victim);
    }
}

void UserStatsController::onEncounter(const bw::UnitEncounterNotification& notification)
{
    bw::Unit* attacker = findStatsUnit(world, notification.getAttackerUnitID());
    bw::Unit* defender = findStatsUnit(world, notification.getDefenderUnitID());
    if (defender == nullptr) {
        return;
    }
    const double before = notification.getDefenderHitpointsBefore();
    const double after = notification.getDefenderHitpoints();
    const bool attackerControlled = attacker != nullptr && isControlled(attacker->findPlayer());
    if (attackerControlled) {
        if (typeName(attacker->getType()) == "Torvaskelandrites/KnightCrusader" &&
            typeName(defender->getType()) == "Brannockhelder/KelvorsenBattleTank") {
            unlock("CanonicallyFaster");
        }
        if (defender->getAttributeValue<bw::attribute::Armor>(0.0) >= 10.0) {
            const std::vector<bw::Weapon*>& weapons = attacker->getEnabledWeapons();
            if (std::any_of(weapons.begin(), weapons.end(), [](const bw::Weapon* weapon) {
                    return weapon->getTraits().get("Graviton") != nullptr;
                })) {
                unlock("GravitonAttack");
            }
        }
        if (hasTrait(*attacker, "Ghollari/RaidersTacticsDamage") && before - after >= 20.0) {
            unlock("GhollariDisembarkDamage");
        }
    }
    if (isControlled(defender->findPlayer())) {
        if (const bw::Tile* tile = defender->findTile(); tile != nullptr && attacker != nullptr &&
            tile->getTraits().getApplicable("Zubs/TinkriForceField", bw::ModifierParameters(*defender)) != nullptr &&
            attacker->hasRangedWeapon()) {
            unlock("BigFipShield");
        }
        if (typeName(defender->getType()) == "Torvaskelandrites/FulguriteSparkCantorer" &&
            carriesTrait(*defender, "Torvaskelandrites/SiphonedVigour")) {
            unlock("SiphonVigour");
        }
    }
    // Only the group members the hit killed count.
    const int killed = defender->getGroupSize(before) - defender->getGroupSize(after);
    if (killed == 0) {
        return;
    }
    const bool byPlayer = attackerControlled && attacker != defender;
    if (typeName(defender->getType().getFaction()) == "Morvrins") {
        add("MorvrinsKilled", killed);
        if (byPlayer) {
            add("MorvrinsKilledByPlayer", killed);
        }
    }
    if (typeName(defender->getType()) == "EclipseHalvorenites/EclipseCultist") {
        add("EclipseCultistsKilled", killed);
        if (byPlayer) {
            add("EclipseCultistsKilledByPlayer", killed);
        }
    }
    if (!byPlayer) {
        return;
    }
    if (after <= 0.0) {
        add("UnitsKilledByPlayer", 1);
        if (typeName(attacker->getType()) == "Brannockhelder/Burrowkin" && hasTrait(*defender, "Hero")) {
            unlock("RingBearer");
        }
    }
    if (typeName(attacker->getType()) == "Zubs/FlashHobs" && !attacker->hasMovedThisTurn()) {
        unlock("AttackWithFlashHobsWithoutMoving");
    }
}

void UserStatsController::onKill(bw::Unit& attacker, bw::Unit& victim)
{
    const std::string& attackerType = typeName(attacker.getType());
    const std::string& victimType = typeName(victim.getType());
    // The weapons this combat fired, once each.
    for (const bw::Weapon* weapon : attacker.getAttackWeapons()) {
        if (weapon != nullptr && weapon->getTraits().get("Flame") != nullptr) {
            add("UnitsKilledWtihFlamerByPlayer", 1);
        }
    }
    // A reaction attack: the unit fires at those it reacts to.
    const bool reacting = !attacker.getOverwatchTargets().empty();
    if (typeName(attacker.getType().getFaction()) == "Qir") {
        if (reacting && victim.findTile() != nullptr && attacker.findTile() != nullptr &&
            bw::SupportingFireCondition(world).matchesEncounter(
                bw::EncounterConditionParameters(&victim, &attacker, nullptr), nullptr)) {
            add("SupportingFireByPlayer", 1);
        }
        if (attacker.hasMeleeWeapon()) {
            unlock("QirMeleeKill");
        }
    }
    // At most one row of the attacker's type; a row whose test fails lets the checks below run.
    if (attackerType == "Torvaskelandrites/TreadbornBreacher") {
        if (victimType == "Torvaskelandrites/TreadbornDestroyer") {
            unlock("TreadbornSiblings");
        }
    } else if (attackerType == "EclipseHalvorenites/GreaterCopperstingerOfOskrel") {
        if (victimType == "Neutral/BrallethDevil") {
            unlock("BugOnBug");
        }
    } else if (attackerType == "Ghollari/Dozeru") {
        // By id: a unit made later at the address of a dead one inherits nothing.
        if (++dozeruKills[attacker.getID()] > 1) {
            unlock("DozeruKills");
        }
    } else if (attackerType == "Oravi/Sorvane") {
        // Allies within three tiles, the attacker among them.
        if (hasTrait(attacker, "Oravi/SorvanesAssaultPassive") && attacker.findTile() != nullptr) {
            std::uint32_t allies = 0;
            for (const bw::Tile* near : attacker.findTile()->getTilesInRangeWithSelf(3, -1)) {
                if (near->getUnit() != nullptr && isAllyOf(*near->getUnit(), attacker.getPlayer()) && ++allies == 5) {
                    unlock("SorvanesAssault");
                    break;
                }
            }
        }
    } else if (attackerType == "Oravi/Solkavrin") {
        if (hasTrait(attacker, "Oravi/LinkedFire")) {
            unlock("LinkedFire");
        }
    } else if (attackerType == "VowsOfValsennet/AvengerStrikeFighter") {
        if (hasTrait(attacker, "VowsOfValsennet/AvengingZeal") || hasTrait(attacker, "VowsOfValsennet/BloodyResolution")) {
            unlock("AdValsennetAvenger");
        }
    } else if (attackerType == "VowsOfValsennet/Prioress") {
        if (hasTrait(victim, "Mentic")) {
            unlock("PrioressWitchHunt");
        }
    } else if (attackerType == "VowsOfValsennet/PellarisKnightLancer") {
        if (victimType == "Torvaskelandrites/KnightCrusader") {
            unlock("KillKnightCrusader");
        }
    } else if (attackerType == "VowsOfValsennet/Trellavine") {
        if (victim.getUsedCargoSlots() != 0) {
            unlock("SteamCooking");
        }
    } else if (attackerType == "VowsOfValsennet/SaintMiravelle") {
        if (carriesTrait(victim, "Hero")) {
            add("SaintMiravelleHeroKillsByPlayer", 1);
        }
    } else if (attackerType == "Halvorenites/OstrigMacroCannon") {
        const bw::WeaponType* cannon = world.getWeaponTypeManager().find("OstrigMacroCannon");
        if (cannon != nullptr && attacker.findTile() != nullptr && victim.findTile() != nullptr) {
            const bw::Tile& from = *attacker.findTile();
            const bw::Tile& to = *victim.findTile();
            const std::uint32_t distance = &from == &to ? 0 : from.getDistance(to);
            if (static_cast<std::int64_t>(distance) == cannon->getRangeMax()) {
                unlock("OstrigMacroCannonKillMaxRange");
            }
        }
    } else if (attackerType == "Qir/Luminary") {
        unlock("LuminaryKill");
    } else if (attackerType == "Morvrins/Skulva") {
        if (reacting && carriesTrait(victim, "Hero")) {
            unlock("SkulvaOverwatchHeroKill");
        }
    } else if (attackerType == "Morvrins/SporeMine") {
        add("SporeMineKillsByPlayer", 1);
    }
    if (hasTrait(victim, "Enslaved")) {
        unlock("KillEnslavedUnit");
    }
    if (hasTrait(victim, "Fortification") && attackerType == "EclipseHalvorenites/Gnashengine") {
        unlock("DestroyFortificationWithGnashengine");
    }
    if (hasTrait(victim, "Mentic") && attackerType == "EclipseHalvorenites/CarvossitCrown") {
        unlock("CarvossitCrownKillMentic");
    }
    if (hasTrait(victim, "SuperHeavy") && hasTrait(victim, "Flyer") && attackerType == "Ossurns/Arcspindle") {
        unlock("ArcspindleKillFlyer");
    }
    if (factionName(attacker.getPlayer()) == "VowsOfValsennet" && hasTrait(attacker, "VowsOfValsennet/OathOfFaith")) {
        unlock("AdValsennetSacredRites");
    }
    // The first row of the victim's type decides.
    if (victimType == "Brannockhelder/Guardsman") {
        if (attackerType == "Ossurns/Immortal" && attacker.findTile() != nullptr && victim.findTile() != nullptr &&
            attacker.findTile() != victim.findTile() && attacker.findTile()->getDistance(*victim.findTile()) == 2) {
            unlock("KillGuardsmenWithImmortalsFromRange");
        }
    } else if (victimType == "Ossurns/TranscendentVhor") {
        unlock("KillVhor");
    } else if (victimType == "Neutral/BrallethDevilLair") {
        unlock("DestroyBrallethDevilLair");
    } else if (victimType == "Neutral/Enslaver") {
        // The enslavement keeps the trait it laid on its victim until it lets go: one is held.
        if (const bw::action::Action* enslavement = victim.getActions().find("Enslavement");
            enslavement != nullptr && !enslavement->getCreatedTraits().empty()) {
            unlock("FreeEnslavedUnit");
        }
    } else if (victimType == "Neutral/Boneharrower") {
        unlock("KillBoneharrower");
    } else if (victimType == "Neutral/NeophyteHybrid") {
        if (hasTrait(victim, "Shrouded")) {
            unlock("KillShroudedNeophyteHybrids");
        }
    } else if (victimType == "Neutral/SkeshHound") {
        unlock("KillSkeshHounds");
        if (attackerType == "Neutral/SkeshHound") {
            unlock("IAmSkesh");
        }
    } else if (victimType == "Neutral/Umbra") {
        // Once for each burning or fusing weapon the attacker carries.
        for (const bw::Weapon* weapon : attacker.getEnabledWeapons()) {
            if (weapon != nullptr &&
                (weapon->getTraits().get("Flame") != nullptr || weapon->getTraits().get("Fusar") != nullptr)) {
                unlock("AversionToLight");
            }
        }
    } else if (victimType == "Zubs/Gruntar") {
        if (attackerType == "Brannockhelder/HighDiscipler") {
            unlock("HighDisciplerKillGruntar");
        }
    } else if (victimType == "Morvrins/ScythedVantigore") {
        if (carriesTrait(attacker, "Flyer")) {
            unlock("VantigoreAircraft");
        }
    } else if (victimType == "Halvorenites/Warstrider") {
        if (carriesTrait(attacker, "Qir/SupportSystems")) {
            unlock("BattlesuitsKill");
        }
    } else if (victim.isHeadquarters()) {
        unlock("DestroyEnemyCity");
        if (const bw::Player* owner = victim.findPlayer(); owner != nullptr && owner->getCities().size() <= 1) {
            unlock("EliminateFaction");
        }
    }
}

void UserStatsController::onMessage(const bw::NotificationOccuredMessage<bw::PlayerWonEliminationNotification>& message)
{
    if (const bw::PlayerWonNotification* notification = message.findNotification()) {
        onVictory(*notification, false);
    }
}

void UserStatsController::onMessage(const bw::NotificationOccuredMessage<bw::PlayerWonQuestNotification>& message)
{
    if (const bw::PlayerWonNotification* notification = message.findNotification()) {
        onVictory(*notification, true);
    }
}

void UserStatsController::onVictory(const bw::PlayerWonNotification& notification, bool quest)
{
    const bw::Player* winner = notification.findPlayer();
    if (winner == nullptr) {
        return;
    }
    const bw::parameter::WorldParameters& parameters = world.getWorldParameters();
    const std::vector<bw::Player*> slots = world.getPlayerManager().getEntities();
    std::uint32_t computers = 0;
    std::uint32_t humans = 0;
    std::uint32_t lowestDifficulty = std::numeric_limits<std::uint32_t>::max();
    for (const bw::Player* player : slots) {
        if (player == nullptr || player->isNeutral()) {
            continue;
        }
        if (player->isComputer()) {
            ++computers;
            lowestDifficulty = std::min(lowestDifficulty, player->getDifficulty());
        }
        if (player->isHuman()) {
            ++humans;
        }
    }
    const std::string& faction = factionName(*winner);
    const bw::Statistics& statistics = winner->getStatistics();
    const std::map<std::string, std::uint32_t>& created = statistics.getUnitsAdded();
    const std::map<std::string, std::uint32_t>& kills = statistics.getUnitsKilled();
    const bool controlled = isControlled(winner);
    if (parameters.multiplayer && humans >= 2) {
        unlock("FinishMultiplayerGameAgainstHuman");
        if (controlled) {
            unlock("PvP");
            add("MultiplayerGamesWonByPlayer", 1);
            const bw::UnitTypeManager& unitTypes = world.getUnitTypeManager();
            const auto& starting = winner->getFaction().getStartingUnits().get();
            const bool heroesOnly = std::all_of(created.begin(), created.end(), [&](const auto& entry) {
                if (entry.first == faction + "/Headquarters") {
                    return true;
                }
                if (const bw::UnitType* type = unitTypes.find(entry.first); type != nullptr && type->isHero()) {
                    return true;
                }
                return std::any_of(starting.begin(), starting.end(), [&](const bw::UnitSpecification& specification) {
                    return typeName(specification.getType()) == entry.first && specification.getCount() == entry.second;
                });
            });
            if (heroesOnly) {
                unlock("WinHeroMultiplayer");
            }
        }
    }
    if (parameters.isHotseat()) {
        unlock("FinishHotseatGame");
    }
    if (const bw::Player* local = world.findControlledPlayer(); local != nullptr && local->isSpectator()) {
        unlock("WinAsPelto");
    }
    if (!controlled) {
        return;
    }
    struct FactionWin {
        const char* faction;
        const char* win;
        const char* story;
    };
    static const FactionWin factionWins[] = {
        {"Torvaskelandrites", "WinAsTorvas", "FinishTorvasStory"},
        {"Brannockhelder", "WinAsBrannockhelder", "FinishBrannockhelderStory"},
        {"EclipseHalvorenites", "WinAsEclipseHalvorenites", "FinishEclipseHalvorenitesStory"},
        {"Ghollari", "WinAsGhollari", "FinishGhollariStory"},
        {"Oravi", "WinAsOravine", "FinishOravineStory"},
        {"Ossurns", "WinAsOssurns", "FinishOssurnsStory"},
        {"Zubs", "WinAsZubs", "FinishZubsStory"},
        {"VowsOfValsennet", "WinAsAdValsennet", "FinishAdValsennetStory"},
        {"Halvorenites", "WinAsHalvorenites", "FinishHalvorenitesStory"},
        {"Qir", "WinAsQir", "FinishQirStory"},
        {"Morvrins", "WinAsMorvrins", "FinishMorvrinsStory"},
    };
    const FactionWin* own = nullptr;
    for (const FactionWin& row : factionWins) {
        if (faction == row.faction) {
            own = &row;
        }
    }
    if (own != nullptr) {
        unlock(own->win);
    }
    if (faction == "Oravi") {
        const auto first = std::find_if(slots.begin(), slots.end(), [](const bw::Player* player) { return player != nullptr; });
        if (first != slots.end() && (*first)->getStatistics().getUnitsKilled().count("Oravi/LumveyGate") == 0) {
            unlock("OravineMaxGates");
        }
    } else if (faction == "Qir") {
        if (const bw::UnitType* commander = world.getUnitTypeManager().find("Qir/Commander");
            commander != nullptr && winner->hasUnitOfType(*commander)) {
            unlock("QirCommander");
        }
    }
    if (distribution != nullptr) {
        distribution->unlockAchievementIfAllUnlocked(
            "WinAsAll", {"WinAsTorvas", "WinAsAdValsennet", "WinAsOravine", "WinAsBrannockhelder", "WinAsEclipseHalvorenites",
                         "WinAsGhollari", "WinAsOssurns", "WinAsZubs", "WinAsHalvorenites", "WinAsQir", "WinAsMorvrins"});
    }
    if (quest && own != nullptr) {
        unlock(own->story);
    }
    if (computers == 0 || winner->getDifficulty() > 2) {
        return;
    }
    if (faction == "Ghollari" && winner->getTeam() != 0) {
        std::set<std::string> allies;
        std::set<std::string> enemies;
        std::int32_t enemyTeam = 0;
        for (const bw::Player* player : slots) {
            if (player == nullptr || player->isNeutral() || player->isSpectator() || player == winner) {
                continue;
            }
            const std::string& other = factionName(*player);
            if (player->getTeam() == winner->getTeam() && player->getDifficulty() <= 2 && allies.count(other) == 0) {
                allies.insert(other);
            } else if ((enemyTeam == 0 || player->getTeam() == enemyTeam) && player->getDifficulty() >= 6 &&
                       enemies.count(other) == 0) {
                enemies.insert(other);
                enemyTeam = player->getTeam();
            } else {
                allies.clear();
                enemies.clear();
                break;
            }
        }
        if (allies == std::set<std::string>{"Oravi"} && enemies.size() == 4 && enemies.count("VowsOfValsennet") != 0 &&
            enemies.count("Torvaskelandrites") != 0 && enemies.count("Brannockhelder") != 0 &&
            enemies.count("Halvorenites") != 0) {
            unlock("OraviAlliance");
        }
    }
    if (humans > 1) {
        return;
    }
    if (winner->getTeam() != 0 && std::any_of(slots.begin(), slots.end(), [&](const bw::Player* player) {
            return player != nullptr && player != winner && player->getTeam() == winner->getTeam();
        })) {
        return;
    }
    if (std::all_of(kills.begin(), kills.end(),
                    [](const auto& entry) { return entry.first.find("Headquarters") != std::string::npos; })) {
        unlock("ThereIsNoWar");
    }
    const auto createdOnly = [&created](const std::set<std::string>& names) {
        return std::all_of(created.begin(), created.end(), [&names](const auto& entry) { return names.count(entry.first) != 0; });
    };
    if (faction == "Ghollari" &&
        createdOnly({"Ghollari/Gristlevane", "Ghollari/Hellion", "Ghollari/StravineWarrior", "Ghollari/SlivrakinJetfighter",
                     "Ghollari/Succubus", "Ghollari/Venom", "Ghollari/Wrack", "Ghollari/LumveyPortal",
                     "Ghollari/Headquarters"})) {
        unlock("GhollariPoison");
    } else if (faction == "Morvrins" && std::all_of(created.begin(), created.end(), [](const auto& entry) {
                   return (entry.first == "Morvrins/Chitterin" && entry.second == 3) ||
                          (entry.first == "Morvrins/Ovasquelmir" && entry.second == 1) ||
                          entry.first == "Morvrins/Headquarters" || entry.first == "Morvrins/Glottrax";
               })) {
        unlock("GlottraxWin");
    }
    const std::uint32_t size = parameters.getSizes().getActive().getID();
    if (size == 0 && computers == 10) {
        unlock("WinVs10");
    }
    static const char* const ladder[] = {"WinMediumDifficulty", "WinHardDifficulty", "WinVeryHardDifficulty",
                                         "WinUltraHardDifficulty"};
    for (std::uint32_t step = 0; step < 4; ++step) {
        if (lowestDifficulty > step + 1) {
            unlock(ladder[step]);
        }
    }
    if (lowestDifficulty < 6) {
        return;
    }
    unlock("WinImpossibleDifficulty");
    if (quest) {
        unlock("ImpossibleStory");
    }
    if (faction == "Torvaskelandrites") {
        if (std::all_of(created.begin(), created.end(), [](const auto& entry) {
                return (entry.first == "Torvaskelandrites/CorvanelVanguard" && entry.second <= 2) ||
                       entry.first == "Torvaskelandrites/GolemvanticBinrithar" ||
                       entry.first == "Torvaskelandrites/FulguriteSparkCantorer" ||
                       entry.first == "Torvaskelandrites/Headquarters" ||
                       entry.first == "Torvaskelandrites/CogMendantDominus" ||
                       entry.first == "Torvaskelandrites/CogMendantManipulus";
            })) {
            unlock("ImpossibleCogMendants");
        }
    } else if (faction == "VowsOfValsennet") {
        if (!statistics.hasBrokenUnit()) {
            unlock("ImpossibleNoBrokenMorale");
        }
        static const char* const purged[] = {"Ossurns", "Oravi", "Qir", "Morvrins", "EclipseHalvorenites", "Zubs"};
        const bool purge = std::all_of(std::begin(purged), std::end(purged), [&slots](const char* name) {
            return std::any_of(slots.begin(), slots.end(),
                               [name](const bw::Player* player) { return player != nullptr && factionName(*player) == name; });
        });
        if (purge) {
            unlock("ImpossiblePurge");
        }
    }
    if (faction != "Halvorenites" && std::none_of(created.begin(), created.end(), [&faction](const auto& entry) {
            return (entry.first == faction + "/Headquarters" && entry.second >= 2) || entry.first == "VowsOfValsennet/Enclave";
        })) {
        unlock("ImpossibleOneCity");
    }
    if (size != 4) {
        return;
    }
    if (std::any_of(slots.begin(), slots.end(), [](const bw::Player* player) {
            return player != nullptr && player->isComputer() && factionName(*player) == "Brannockhelder";
        })) {
        unlock("WinImpossibleHugeAgainstBrannockhelder");
    }
    if (faction == "Oravi" && computers == 2) {
        std::int32_t previous = -1;
        for (const bw::Player* player : slots) {
            if (player == nullptr || !player->isComputer() || player->getTeam() == 0 ||
                factionName(*player) != "EclipseHalvorenites") {
                continue;
            }
            if (player->getTeam() == previous) {
                unlock("WinOravineVsEclipse");
            }
            previous = player->getTeam();
        }
    }
}

// -- Entity messages -----------------------------------------------------------------------------

void UserStatsController::onMessage(const bw::BuildingGroupOrderExecutedMessage& message)
{
    const bw::BuildingGroup* group = message.findEntity();
    bw::action::Action* action = message.getOrder().findAction();
    if (group == nullptr || action == nullptr || !isMainThread() || !isControlled(group->findPlayer())) {
        return;
    }
    if (isKind<bw::action::RapidRise>(*action)) {
        unlock("UseRapidRise");
    } else if (isKind<bw::action::ReclaimUnit>(*action)) {
        unlock("ReclaimUnit");
    }
}

void UserStatsController::onMessage(const bw::CityUpdatedMessage& message)
{
    const bw::City* city = message.findEntity();
    if (city == nullptr || !isMainThread() || !isControlled(city->findPlayer())) {
        return;
    }
    // The city's totals, not one of the blocks they are summed from.
    const bw::resource::Resources& totals = city->getResources();
    if (bw::resource::get<bw::resource::Loyalty>(totals) >= 25.0) {
        unlock("DevelopCityLoyalty");
    }
}

void UserStatsController::onMessage(const bw::CityOrderBegunMessage& message)
{
    const bw::City* city = message.findEntity();
    if (city == nullptr || !isMainThread() || !isControlled(city->findPlayer())) {
        return;
    }
    const bw::action::Action* action = city->getCurrentOrder().findAction();
    if (dynamic_cast<const bw::action::Tactic*>(action) != nullptr && factionName(*city->findPlayer()) == "Brannockhelder") {
        unlock("StartBrannockhelderEdict");
    }
}

void UserStatsController::onMessage(const bw::BuildingConstructedMessage& message)
{
    const bw::Building* building = message.findEntity();
    if (building == nullptr || !isMainThread() || !isControlled(building->findPlayer())) {
        return;
    }
    unlock("ConstructBuilding");
    const bw::City* city = building->findCity();
    if (city == nullptr) {
        return;
    }
    const std::string& faction = factionName(*building->findPlayer());
    if (faction == "Torvaskelandrites") {
        // The slots the buildings around the headquarters fill, its own tile's among them.
        const bw::Tile* centre = city->getHeadquartersBuilding().findTile();
        if (centre != nullptr) {
            std::uint32_t slots = 0;
            for (const bw::Tile* tile : centre->getTilesInRangeWithSelf(1, -1)) {
                slots += tile->getUsedBuildingSlots();
            }
            if (slots >= 20) {
                unlock("ConstructHQAdjacentBuildings");
            }
        }
    } else if (faction == "Qir" && city->getBuildingGroups().size() == 14 &&
               std::all_of(city->getBuildingGroups().begin(), city->getBuildingGroups().end(),
                           [](const bw::BuildingGroup* group) { return group->getBuildings().size() <= 1; })) {
        unlock("Utopia");
    }
}

void UserStatsController::onMessage(const bw::CityFoundedMessage& message)
{
    const bw::City* city = message.findEntity();
    if (city == nullptr || !isMainThread() || !isControlled(city->findPlayer())) {
        return;
    }
    unlock("FoundCity");
    if (city->findPlayer()->getCities().size() >= 2) {
        unlock("FoundSecondCity");
    }
}

void UserStatsController::onMessage(const bw::FeatureAddedMessage& message)
{
    const bw::Feature* feature = message.findEntity();
    if (feature == nullptr || !isMainThread() || typeName(feature->getType()) != "Bedrock") {
        return;
    }
    const bw::FeatureType& bedrock = feature->getType();
    bool covered = true;
    world.getTileManager().forEach([&](const bw::Tile& tile) {
        covered = covered && (tile.isBlockingSight() || tile.getLevel() < 2 || tile.getFeature(bedrock) != nullptr);
    });
    if (covered) {
        unlock("Bedrock");
    }
}

void UserStatsController::onMessage(const bw::ItemAddedMessage& message)
{
    bw::Item* item = message.findEntity();
    if (item != nullptr && isMainThread() && item->getHolder() != nullptr &&
        isControlled(item->getHolder()->getHoldingActor().findPlayer())) {
        unlock("BuyItem");
    }
}

void UserStatsController::onMessage(const bw::PlayerUpdatedMessage& message)
{
    const bw::Player* player = message.findEntity();
    if (player == nullptr || !isMainThread() || !isControlled(player)) {
        return;
    }
    if (!player->isSpectator()) {
        const ferun::core::Vector& dimension = world.getWorldParameters().getSizes().getActive().getDimension();
        const float width = dimension.x;
        const float height = dimension.y;
        const std::vector<std::uint8_t>& explored = player->getExploredTiles();
        const auto count = static_cast<float>(std::count_if(explored.begin(), explored.end(),
                                                            [](std::uint8_t flag) { return flag != 0; }));
        if (width * height - 2.0f * width - 2.0f * height + 4.0f <= count) {
            unlock("ExploreMap");
        }
    }
    if (player->getSkravaBalance() >= 10.0) {
        unlock("ReachMaxSkrava");
    }
}

void UserStatsController::onMessage(const bw::PlayerOrderEndedMessage& message)
{
    bw::Player* player = message.findEntity();
    if (player == nullptr || !isMainThread()) {
        return;
    }
    bw::action::Action* action = player->getCurrentOrder().findAction();
    if (action == nullptr) {
        return;
    }
    // Any player's redoubt: the gates the neutral player ever had, one per city the Oravi founded.
    if (isKind<bw::action::LumveyRedoubt>(*action)) {
        const bw::Player* neutral = world.getPlayerManager().findNeutral();
        bool gateStands = false;
        world.getUnitManager().forEach([&](const bw::Unit& unit) {
            gateStands = gateStands || (unit.findPlayer() == neutral && typeName(unit.getType()) == "Oravi/LumveyGate");
        });
        if (neutral != nullptr && !gateStands) {
            const std::uint32_t gates = 1 + unitsCreated(*neutral, "Oravi/LumveyGate");
            std::uint32_t cities = 0;
            world.getPlayerManager().forEach(
                [&cities](const bw::Player& each) { cities += unitsCreated(each, "Oravi/Headquarters"); });
            if (gates == cities) {
                unlock("OravineMaxCities");
            }
        }
    }
    if (!isControlled(player)) {
        return;
    }
    if (dynamic_cast<const bw::action::Canticle*>(action) != nullptr) {
        std::uint32_t singing = 0;
        for (const bw::Unit* unit : player->getUnits()) {
            if (carriesTrait(*unit, "Torvaskelandrites/CanticlesOfTheCorvandel") && ++singing == 10) {
                unlock("MaxCanticle");
                break;
            }
        }
    } else if (isKind<bw::action::ConvertWildlife>(*action)) {
        add("AuxiliariesConvertedByPlayer", 1);
    } else if (isKind<bw::action::IconOfDespair>(*action) || isKind<bw::action::IconOfExcess>(*action) ||
               isKind<bw::action::IconOfFlame>(*action) || isKind<bw::action::IconOfWrath>(*action) ||
               isKind<bw::action::IconOfVengeance>(*action)) {
        unlock("IconsOfEclipse");
    } else if (isKind<bw::action::InstallSupportSystem>(*action)) {
        add("SupportSystemsInstalledByPlayer", 1);
    } else if (dynamic_cast<const bw::action::PowerSurge*>(action) != nullptr) {
        // A tile of four research buildings' slots, none of another kind.
        const bw::Tile* target = player->getCurrentOrder().target;
        if (target != nullptr && target->getUsedBuildingSlots() == 4 &&
            std::all_of(target->getBuildings().begin(), target->getBuildings().end(), [](const bw::Building* building) {
                return building != nullptr && typeName(building->getType()) == "Torvaskelandrites/Research";
            })) {
            unlock("PowerSurgeResearch");
        }
    } else if (dynamic_cast<const bw::action::Tactic*>(action) != nullptr) {
        if (factionName(*player) == "Halvorenites") {
            unlock("DeployChapterTactic");
        }
    }
}

void UserStatsController::onMessage(const bw::UnitUpdatedMessage& message)
{
    const bw::Unit* unit = message.findEntity();
    if (unit == nullptr || !isMainThread() || !isControlled(unit->findPlayer())) {
        return;
    }
    const double levelMax = unit->getLevelMax();
    const std::string& type = typeName(unit->getType());
    if (levelMax > 0.0 && unit->getLevel() >= levelMax) {
        unlock("AttainMaxUnitLevel");
        if (type == "Halvorenites/Scout") {
            unlock("ScoutLevel");
        } else if (type == "Qir/Ostlanvarie") {
            unlock("OstlanvarieLevel");
        }
    }
    if (type == "Brannockhelder/Carrack") {
        // Once for each disciplinarian aboard who has learned its aura.
        for (const bw::Unit* carried : unit->getCargo().getSlots()) {
            if (carried == nullptr || typeName(carried->getType()) != "Brannockhelder/HighDiscipler") {
                continue;
            }
            if (const bw::action::Action* aura = carried->getActions().find("AuraOfDiscipline");
                aura != nullptr && aura->getRank() >= 0) {
                unlock("CarrackTransport");
            }
        }
    }
}

void UserStatsController::onMessage(const bw::UnitRemovedMessage& message)
{
    const bw::Unit* removed = message.findEntity();
    const bw::Player* controlled = world.findControlledPlayer();
    if (removed == nullptr || !isMainThread() || removed->findPlayer() == nullptr || !removed->findPlayer()->isNeutral() ||
        controlled == nullptr || controlled->isSpectator()) {
        return;
    }
    bool natives = false;
    world.getUnitManager().forEach([&](const bw::Unit& unit) {
        natives = natives || (&unit != removed && unit.findPlayer() == removed->findPlayer() && !unit.isInvulnerable());
    });
    if (!natives) {
        unlock("EliminateNatives");
    }
}

void UserStatsController::onMessage(const bw::UnitProducedMessage& message)
{
    const bw::Unit* unit = message.findEntity();
    if (unit == nullptr || !isMainThread() || !isControlled(unit->findPlayer())) {
        return;
    }
    unlock("ProduceUnit");
    if (hasTrait(*unit, "Hero")) {
        unlock("RecruitHero");
    }
    if (typeName(unit->getType()) == "Oravi/AvatarOfSarnek") {
        unlock("ProduceAvatarOfSarnek");
    }
    if (factionName(*unit->findPlayer()) == "Qir" && carriesTrait(*unit, "Qir/SupportSystems")) {
        std::uint32_t count = 0;
        world.getUnitManager().forEach([&](const bw::Unit& other) {
            count += other.findPlayer() == unit->findPlayer() && carriesTrait(other, "Qir/SupportSystems") ? 1 : 0;
        });
        if (count >= 10) {
            unlock("BattlesuitsCount");
        }
    }
}

void UserStatsController::onMessage(const bw::UnitOrderEndedMessage& message)
{
    bw::Unit* unit = message.findEntity();
    if (unit == nullptr || !isMainThread()) {
        return;
    }
    const bw::Tile* tile = unit->findTile();
    // Any unit's order: the controlled player's Tantalus on the tile (the unit itself or the one
    // carrying it) full of passengers from other factions.
    if (const bw::Unit* standing = tile != nullptr ? tile->getUnit() : nullptr;
        standing != nullptr && typeName(standing->getType()) == "Ghollari/Tantalus" &&
        isControlled(standing->findPlayer()) && standing->getFreeCargoSlots() == 0) {
        const std::vector<bw::Unit*>& aboard = standing->getCargo().getSlots();
        if (std::none_of(aboard.begin(), aboard.end(), [](const bw::Unit* carried) {
                return carried != nullptr && typeName(carried->getType().getFaction()) == "Ghollari";
            })) {
            unlock("FullTantalus");
        }
    }
    if (!isControlled(unit->findPlayer())) {
        return;
    }
    bw::action::Action* action = unit->getCurrentOrder().findAction();
    if (action == nullptr) {
        return;
    }
    const bw::Player& player = *unit->findPlayer();
    const bw::Tile* target = unit->getCurrentOrder().target;
    const auto enemiesAround = [&](const std::function<bool(const bw::Unit&)>& counts) {
        if (tile == nullptr) {
            return std::size_t(0);
        }
        const std::vector<bw::Unit*> around = neighbourUnits(*tile);
        return static_cast<std::size_t>(std::count_if(around.begin(), around.end(), [&](const bw::Unit* other) {
            return isEnemyOf(*other, player) && counts(*other);
        }));
    };
    const std::string& type = typeName(unit->getType());
    if (dynamic_cast<bw::action::Capture*>(action) != nullptr) {
        if (target != nullptr && target->getUnit() != nullptr && hasTrait(*target->getUnit(), "Artefact")) {
            unlock("CaptureArtefact");
        }
    } else if (isKind<bw::action::ConstructCorlanskGunrig>(*action)) {
        if (++gunrigsThisTurn == 5) {
            unlock("ConstructCorlanskGunrigs");
        }
    } else if (isKind<bw::action::ConstructVoidShieldGenerator>(*action)) {
        const bw::UnitType* generator = world.getUnitTypeManager().find("Brannockhelder/VoidShieldGenerator");
        if (generator != nullptr && player.getUnitsOfType(*generator).size() >= 3) {
            unlock("VoidShieldGeneratorMaintain");
        }
    } else if (isKind<bw::action::CultistSacrifice>(*action)) {
        const bw::City* city = target != nullptr ? target->getCity() : nullptr;
        const bw::Upgrade* offering = world.getUpgradeManager().find("EclipseHalvorenites/OurLivesForTheGods");
        if (city != nullptr && offering != nullptr && city->findPlayer() != nullptr &&
            city->findPlayer()->getUpgrades().contains(*offering)) {
            for (const char* rite : {"EclipseHalvorenites/RiteOfBlood", "EclipseHalvorenites/RiteOfChange",
                                     "EclipseHalvorenites/RiteOfPestilence", "EclipseHalvorenites/RiteOfUnholyPleasure"}) {
                if (city->getTraits().get(rite) != nullptr) {
                    unlock("CultistSacrifice");
                    break;
                }
            }
        }
    } else if (dynamic_cast<bw::action::DeployDrone*>(action) != nullptr) {
        add("DronesCreatedByPlayer", 1);
    } else if (isKind<bw::action::Incursion>(*action)) {
        if (tile != nullptr && tile->getTraits().get("EclipseHalvorenites/ReservoirOfAbyssalEnergy") != nullptr) {
            unlock("Incursion");
        }
    } else if (dynamic_cast<bw::action::JumpPack*>(action) != nullptr) {
        // A jump pack flies, but its landing is a trigger of its own, not a walk.
        if (type == "EclipseHalvorenites/WarpTalon" &&
            enemiesAround([](const bw::Unit& other) { return carriesTrait(other, "Blind"); }) >= 5) {
            unlock("WarpTalonsBlind");
        }
    } else if (dynamic_cast<bw::action::Move*>(action) != nullptr) {
        if (unit->getActionPoints() == 0.0) {
            unlock("BattleFocus");
        }
        // A scorpion beside an allied tarrenvastor, or the other way round.
        const char* partner = type == "Oravi/Scorpion" ? "Oravi/Tarrenvastor" : type == "Oravi/Tarrenvastor" ? "Oravi/Scorpion" : nullptr;
        if (partner != nullptr && tile != nullptr) {
            const std::vector<bw::Unit*> around = neighbourUnits(*tile);
            if (std::any_of(around.begin(), around.end(), [&](const bw::Unit* other) {
                    return typeName(other->getType()) == partner && isAllyOf(*other, player);
                })) {
                unlock("ScorpionTarrenvastor");
            }
        }
        const std::vector<bw::Tile*>& path = unit->getPath();
        if (!path.empty() && path.front() != nullptr && path.front()->getUnit() != nullptr &&
            typeName(path.front()->getUnit()->getType()) == "Halvorenites/Trackbarge") {
            unlock("DisembarkUnitFromTrackbarge");
        }
        if (type == "Brannockhelder/BrashkeldScion") {
            if (tile != nullptr && tile->getAttributeValue<bw::attribute::MovementCost>(1.0) > 1.0) {
                unlock("EnterDifficultTerrainWithBrashkeldScions");
            }
        } else if (type == "EclipseHalvorenites/EclipseCrawler") {
            const bw::action::Action* dirge = unit->getActions().find("EclipseHalvorenites/DirgeCaster");
            if (dirge != nullptr && dirge->isUnlocked() && unit->getFreeCargoSlots() == 0 &&
                enemiesAround([](const bw::Unit&) { return true; }) >= 3) {
                unlock("DirgeCrawler");
            }
        }
    } else if (isKind<bw::action::ReprogramDorvinakRobot>(*action)) {
        add("DorvinaksReprogrammedByPlayer", 1);
    } else if (isKind<bw::action::SummaryExecution>(*action)) {
        unlock("ExecuteCoward");
    } else if (isKind<bw::action::TechAdept>(*action) || isKind<bw::action::MasterOfMachines>(*action)) {
        add("UnitsRepairedByTorvasPlayer", 1);
    } else {
        onOtherOrderEnded(*unit, action->getData().getName());
    }
}

void UserStatsController::onOtherOrderEnded(const bw::Unit& unit, const std::string& action)
{
    static const std::set<std::string> actsOfFaith = {
        "VowsOfValsennet/EndlessCrusade",         "VowsOfValsennet/ThePassion",
        "VowsOfValsennet/SolaceInAnguish",        "VowsOfValsennet/MiraculousIntervention",
        "VowsOfValsennet/LightOfTheHalcyre",      "VowsOfValsennet/DivineGuidance"};
    if (actsOfFaith.count(action) != 0) {
        add("ActsOfFaithPerformedByPlayer", 1);
        return;
    }
    if (action != "Qir/NovaElectromagneticShockwave" && action != "Ghollari/WhirlingDeath") {
        return;
    }
    // The units the blast left dead around the unit.
    const bw::Tile* tile = unit.findTile();
    if (tile == nullptr) {
        return;
    }
    std::size_t enemies = 0;
    std::size_t others = 0;
    for (const bw::Unit* dead : neighbourUnits(*tile)) {
        if (dead->isDead()) {
            ++(isEnemyOf(*dead, unit.getPlayer()) ? enemies : others);
        }
    }
    if (action == "Qir/NovaElectromagneticShockwave") {
        if (enemies >= 1 && others >= 1) {
            unlock("NovaElectromagneticShockwave");
        }
    } else if (enemies >= 3) {
        unlock("WhirlingDeath");
    }
}

void UserStatsController::onMessage(const bw::UnitOrderBegunMessage& message)
{
    bw::Unit* unit = message.findEntity();
    if (unit == nullptr || !isMainThread() || !isControlled(unit->findPlayer())) {
        return;
    }
    bw::action::Action* action = unit->getCurrentOrder().findAction();
    const bw::Tile* tile = unit->findTile();
    if (action == nullptr || tile == nullptr) {
        return;
    }
    const bw::Player& player = *unit->findPlayer();
    const bw::Tile* target = unit->getCurrentOrder().target;
    const bw::Unit* targetUnit = target != nullptr ? target->getUnit() : nullptr;
    if (isKind<bw::action::ExaltedStrike>(*action)) {
        if (targetUnit != nullptr && typeName(targetUnit->getType()) == "Halvorenites/Trackbarge") {
            unlock("ExaltedStrike");
        }
    } else if (isKind<bw::action::LaurelsOfCommand>(*action)) {
        // The acting unit counts too: its own tile is in the walk.
        for (const bw::Tile* near : tile->getTilesInRangeWithSelf(1, -1)) {
            const bw::Unit* other = near->getUnit();
            if (other != nullptr && isAllyOf(*other, player) && other->getMorale() < other->getMoraleMax()) {
                unlock("LaurelsOfCommand");
                break;
            }
        }
    } else if (isKind<bw::action::MindWar>(*action)) {
        if (targetUnit != nullptr && targetUnit->isDead()) {
            unlock("MindWar");
        }
    } else if (isKind<bw::action::RollOverThem>(*action)) {
        if (targetUnit != nullptr && typeName(targetUnit->getType()) == "Zubs/Boy" && targetUnit->isDead()) {
            unlock("DriveMeCloser");
        }
    } else if (isKind<bw::action::Stomp>(*action)) {
        if (targetUnit != nullptr && typeName(unit->getType()) == "Morvrins/ScythedVantigore" &&
            typeName(targetUnit->getType()) == "Morvrins/Gorsmaul") {
            unlock("VantigoreStomp");
        }
    } else if (isKind<bw::action::WarShout>(*action)) {
        const std::vector<bw::Unit*> around = neighbourUnits(*tile);
        if (std::count_if(around.begin(), around.end(), [&player](const bw::Unit* other) {
                return other->getMorale() > 0.0 && isEnemyOf(*other, player);
            }) >= 3) {
            unlock("WarShout");
        }
    }
}

} // namespace brennix::gui
