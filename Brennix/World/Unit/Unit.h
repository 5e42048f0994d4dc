#pragma once

#include "Brennix/World/Unit/Actor.h"
#include "Brennix/World/Type/Attribute/Attributable.h"
#include "Brennix/World/Unit/Itemizable.h"
#include "Brennix/World/Type/Payable.h"
#include "Ferun/Core/Vector.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace brennix::world {

namespace action {
class Action;
class UnitAction;
} // namespace action

class Cargo;
class City;
class Item;
class Tile;
class UnitType;
class Weapon;

// A unit on the map: a group of like members on one tile, of one player. It carries its type's
// weapons, its cargo slots and item slots, its traits, its experience and the running values the
// rules change (hitpoints, morale, movement, action points); here the map's rules of entering,
// boarding, capturing and attacking, the changes of hitpoints, morale and experience with all
// they set off, and its step of its player's turn.
//
// Every attribute is evaluated afresh through every modifier that reaches the unit; nothing is
// cached.
//
// The class is too large for one source, so its definitions are split by concern, every file
// defining members of this one class: Unit.cpp (making and destroying, type and tile, attribute
// sources, weapons, small queries), UnitPlacement.cpp (tile and trait hooks, owner, preview copy),
// UnitRules.cpp (entering, boarding, capturing, attacking), UnitHitpoints.cpp (hitpoints, death,
// morale), UnitExperience.cpp (experience, levels, value), UnitTurn.cpp (the turn, the order hooks),
// UnitPacket.cpp (the record) and UnitHints.cpp (hints and barks). UnitInternal.h holds what two of
// them share.
class Unit : public Actor, public Attributable, public Itemizable, public Payable {
public:
    // A unit of the type (or none, for a unit about to be read) for the player, on no tile: full
    // values, slot counts and the artefact rule, but no weapons or actions until
    // setTypeAndPlayer or initializeActions makes them.
    Unit(World& world, const UnitType* type, Player* player);
    // A new unit at full strength standing on the tile (shown there unless another stands there),
    // with its weapons and actions; the creator publishes UnitAddedMessage.
    Unit(const UnitType& type, Player& player, Tile& tile, City* city);
    // On a live world outside a temporary scope: it leaves its tile and its transport, stops
    // being anybody's hitpoints source, clears its overwatch, and its passengers and items go
    // with it.
    ~Unit() override;

    Actor& getHoldingActor() override { return *this; }
    Unit* asUnit() override { return this; }
    const Unit* asUnit() const override { return this; }

    // Sends UnitUpdatedMessage when the unit manager holds this very unit under its id; a copy
    // keeps its flag.
    void onUpdated() override;
    // Queued orders begin only in the turn they were given or re-stamped.
    bool beginsQueuedOrdersInAnyTurn() const override { return false; }
    void onExecuteOrder(const Order& order) override;
    void onOrderBegun() override;
    // Nothing for the current order while its timed action runs: its end is reported instead.
    void onOrderCanceled(const Order& order) override;
    void onOrderEnded() override;
    void onOrderEnqueued(const Order& order) override;
    void onKilled() override;
    void onUpgradeAdded(const Upgrade& upgrade) override;
    // Weapons from the type, then the type's actions.
    void initializeActions() override;
    // The actor's step, then the queue loses the reactions the unit can no longer pay for while
    // it holds overwatch targets, which it lets go once its queue is empty.
    void updateOrder(double elapsedTime) override;
    // Owed reactions ("Endure", "Regroup") first, then the actor's step.
    void update(double elapsedTime) override;
    // Regeneration, refilled points and the per-turn flags; see UnitTurn.cpp.
    void processTurn() override;
    // An active trait's per-turn modifiers act on the unit.
    void processTrait(Trait& trait) override;

    bool isBusy() const override { return isBusy(false); }
    bool isBusy(bool includeOverwatch) const;
    bool canAct() const override;
    bool needsOrders() const override;
    bool isSelectable() const override;

    // The type's modifiers, then the type modifiers of the active traits for the unit's player;
    // level-scaled kinds grow 5 % per level.
    void modify(Attribute& attribute, const ModifierParameters& parameters) const override;
    void modify(Attribute& attribute) const override;

    // What the unit costs is evaluated through the unit itself. A city's headquarters is worth
    // what its constructed buildings cost.
    const Attributable& getAttributable(const ModifierParameters& parameters) const override;
    double getProductionCost(const ModifierParameters& parameters) const override;
    using Payable::getProductionCost;
    // The turns and production the unit's type takes to make, then the player's cost lines;
    // empty for a type that is not made in turns.
    std::string getCost() const override;

    // Asserts "type".
    const UnitType& getType() const;
    const UnitType* findType() const;
    // Replaces the weapons by new ones made from the type's list.
    void createWeapons();

    // The tile the unit stands on (a carried unit stands on its transport's); asserts "tile".
    Tile& getTile() const;
    Tile* findTile() const { return tile; }
    // On an authoritative world moves the unit and its cargo and marks it updated; on a replica
    // only stores the tile. The tile's own occupant is the caller's business.
    void setTile(Tile* next);
    Tile* getHomeTile() const { return homeTile; }
    void setHomeTile(Tile* next) { homeTile = next; }
    // The player for whom a quest spawned this neutral unit; none for every other unit.
    Player* getQuestPlayer() const { return questPlayer; }
    void setQuestPlayer(Player* next) { questPlayer = next; }
    Tile* getFacingTile() const { return facingTile; }
    void setFacingTile(Tile* next) { facingTile = next; }
    std::vector<Tile*>& getPath() { return path; }
    const std::vector<Tile*>& getPath() const { return path; }
    void setPath(const std::vector<Tile*>& next) { path = next; }
    // The unit standing on the facing tile, or none.
    Unit* getFacingUnit() const;
    City* getCity() const { return city; }
    void setCity(City* next) { city = next; }
    const std::string& getToken() const { return token; }
    void setToken(const std::string& next) { token = next; }
    const std::string& getOwnName() const { return name; }
    // 0 when the name is already the unit's; a headquarters unit renames its city as well and
    // gives that call's answer.
    int setName(const std::string& next);
    // Whether a name a player typed may become a unit's: no control character (it would break
    // the lines of a label, a log or a save's text) and no more bytes than a player's name.
    // Mark-up characters are kept: every label escapes the name.
    static bool isAcceptableName(const std::string& name);
    std::string getName() const override;

    // The tile's hooks of arrival and departure: the traits of the tile and its features count
    // like the unit's own while it stands there, and an arrival draws the overwatch of the
    // enemies within range.
    void onTileEntered(Tile& tile);
    void onTileLeft(Tile& tile);
    // A trait coming or going carries its change of the maxima into the current points (not in a
    // temporary scope, not for a unit that takes nothing from its surroundings, not when dead);
    // an "Enslaved" trait hands the unit to its source player and back to its owner.
    void onTraitAdded(Trait& trait) override;
    void onTraitRemoved(Trait& trait) override;
    // The owner and the player, with their messages once the world is set up.
    void setOwner(Player* next) override;
    void setPlayer(Player* next) override;
    // Sets up a unit made with the world-only constructor: city, tile, type and player (which
    // rebuild weapons and actions), then full hitpoints, morale and movement.
    void initialize(const UnitType& type, Player& player, Tile* tile, City* city);
    // Inside a temporary scope, turns a unit made with the world-only constructor into a copy of
    // the source standing on the tile, for a battle preview: its weapons with copies of their
    // traits, its actor part, its cargo and its running values. The copy carries the source's id
    // but is not what the manager holds under it, so it never publishes.
    void copyForPreview(const Unit& source, Tile& tile);

    // Hitpoints.
    double getHitpoints() const { return hitpoints; }
    double getPreviousHitpoints() const { return previousHitpoints; }
    Actor* getLastHitpointsSource() const { return lastHitpointsSource; }
    // The one way hitpoints change: the alarm of neutral creatures, morale of the members lost,
    // death experience, the "Damaged" state and the unit's messages.
    void setHitpoints(double next, Actor* source = nullptr, bool applyMoraleLoss = false, bool allowDeath = false,
                      bool markDamaged = false);
    // Between 0 and the maximum, without a message.
    void clampHitpoints();
    double getHitpointsMax() const;
    double getHitpointsMaxForGroupSize(int members) const;
    double getGroupSizeMax() const;
    // The members alive at a hitpoint value.
    int getGroupSize(double value) const;
    int getCurrentGroupSize() const { return getGroupSize(hitpoints); }
    bool isDead() const { return isDead(hitpoints); }
    static bool isDead(double value) { return value <= 0.0; }
    bool isDamaged() const { return getHitpointsMax() > hitpoints; }
    // Combat's step after the whole exchange: the death is resolved once.
    void resolveDeath(Actor* killer);
    // Hands out the experience of this unit's death around it.
    void grantDeathExperience(Actor* killer);
    double getDeathExperience() const;
    // The morale change each unit around gets when this unit goes to the hitpoints; the
    // strongest change wins, they are not summed.
    std::map<Unit*, double> getMoraleChanges(const Actor* source, double newHitpoints) const;
    // Combat's morale step for the members lost since the previous hitpoints.
    void applyHitpointLossMorale(Actor* source, double previous);
    void endAttack();
    // Combat's step for each fighter after an exchange: a unit whose current order attacks earns
    // its player influence in proportion to its influence upkeep; against another unit the fight
    // lists of its own traits, its tile's and its player's act; then its actions and its items'
    // learn of the encounter.
    void onCombat(Unit* opponent);
    // The kill lists of the unit's traits, for the victim. A champion of the eclipse then draws:
    // one kill in a hundred transforms it (never a hero), any other may bring boons.
    void onEnemyKilled(Unit& victim);
    bool isAttacking() const;
    bool isDamagedThisTurn() const { return damagedThisTurn; }
    void setDamagedThisTurn(bool next) { damagedThisTurn = next; }
    std::int32_t getAlertTurns() const { return alertTurns; }
    void setAlertTurns(std::int32_t next) { alertTurns = next; }
    // 6 while alerted, else 2.
    double getRoamingRadius() const { return alertTurns != 0 ? 6.0 : 2.0; }

    // Morale.
    double getMorale() const { return morale; }
    // MoraleMax, 10 % more per level.
    double getMoraleMax() const;
    // The one way morale changes; a loss is scaled by the loss factor and may cost hitpoints.
    void setMorale(double next, Unit* source);
    // Never below 0.17.
    double getMoraleLossFactor() const;
    void refreshMoraleTraits();
    bool isBroken() const;
    bool isShaken() const;
    bool hasMoraleLostThisTurn() const { return moraleLostThisTurn; }
    bool isEndurePending() const { return endurePending; }
    void setEndurePending(bool next) { endurePending = next; }
    bool isRegroupPending() const { return regroupPending; }
    void setRegroupPending(bool next) { regroupPending = next; }
    bool hasAttackedThisTurn() const { return attackedThisTurn; }
    bool hasMovedThisTurn() const { return movedThisTurn; }
    void setMovedThisTurn(bool next) { movedThisTurn = next; }

    // Experience and levels.
    double getExperience() const { return experience; }
    // The one way experience changes: kept within the highest level; a level change brings
    // hitpoints, morale, level-ups and sometimes a title.
    void setExperience(double next, Unit* source);
    static double getExperienceForLevel(double level);
    static int getLevelForExperience(double value);
    int getLevel() const { return getLevelForExperience(experience); }
    double getLevelMax() const;
    std::uint32_t getAvailableLevelUps() const { return levelUps; }
    void setAvailableLevelUps(std::uint32_t next) { levelUps = next; }
    // The worth of the unit: its cost on the type's curve (headquarters: cost / 384), 10 % more
    // per level.
    double getValue() const;
    double getCurrentValue() const;
    double getValueScore() const;
    double getCurrentValueWithCargo() const;

    // Points.
    // Remaining movement, rounded and floored at 0.
    double getMovement() const;
    double getMovementMax() const;
    // Clamped to [0, maximum].
    void setMovement(double next);
    double getActionPoints() const { return actionPoints; }
    double getActionPointsMax() const;
    void setActionPoints(double next);
    double getHealingRate() const;

    // Cargo: the slot counts, the transport and the passengers.
    std::uint32_t getCargoSlots() const;
    std::uint32_t getCargoSlotsRequired() const;
    int getFreeCargoSlots() const;
    int getUsedCargoSlots() const;
    std::uint32_t getItemSlots() const;
    Unit* getTransport() const { return transport; }
    // Carried by a transport without an active "MobileCommand" trait.
    bool isInTransportWithoutMobileCommand() const;
    void setTransport(Unit* next) { transport = next; }
    Cargo& getCargo() const { return *cargo; }
    // Boards the transport (its first free slot) and stands on its tile.
    void embark(Unit& transport);
    void disembark(Unit& transport);

    // Every weapon of the unit, in its type's order; the world's weapon manager owns them (a
    // preview's are parked with the world's temporary objects).
    const std::vector<Weapon*>& getWeapons() const { return weapons; }
    // Registers the weapon as createWeapons registers the type's (its id, WeaponAddedMessage on
    // a live world; parked inside a temporary scope) and arms the unit with it in the next slot.
    Weapon& addWeapon(std::unique_ptr<Weapon> weapon);
    // Takes every weapon out of the weapon manager and destroys it (WeaponRemovedMessage on a
    // live world). On a replica the host's messages remove them: they are only let go.
    void clearWeapons();
    // The weapons that are switched on and available, in the type's order; refreshed by
    // updateEnabledWeapons (new weapons, upgrades, switches).
    const std::vector<Weapon*>& getEnabledWeapons() const { return enabledWeapons; }
    void updateEnabledWeapons();
    // The weapons that fired in the current combat (combat fills them). Besides the unit's own
    // weapons a combat may list a weapon that strikes as the unit for one call only (an
    // ability's weapon damage); whoever frees such a weapon takes it out first, since saves,
    // checksums and the melee test read the list long after the combat.
    const std::vector<Weapon*>& getAttackWeapons() const { return attackWeapons; }
    void addAttackWeapon(Weapon& weapon) { attackWeapons.push_back(&weapon); }
    void removeAttackWeapon(const Weapon& weapon);
    void clearAttackWeapons() { attackWeapons.clear(); }
    // Some weapon of the current combat has an active "Melee" trait.
    bool isFiringMeleeWeapons() const;
    // Combat's step after the unit fired: firing a melee weapon counts as moving, and the bound
    // action of the current order uses up one use.
    void onWeaponsUsed(const std::vector<Weapon*>& used);
    bool hasEnabledWeapon() const;
    // Among the enabled weapons: one with an active "Melee" trait, one without, one with an
    // active trait of the name.
    bool hasMeleeWeapon() const;
    bool hasRangedWeapon() const;
    bool hasWeaponWithTrait(const std::string& name) const;
    // The first weapon of the type, enabled or not; null when none.
    Weapon* getWeapon(const std::string& typeName) const;
    // The largest maximum range of the enabled weapons (0 without any) and their smallest
    // minimum range (the largest unsigned value without any).
    std::uint32_t getRangeMax() const;
    std::uint32_t getRangeMin() const;
    // The labels of the switched-on weapons, joined by one blank.
    std::string getWeaponLabels() const;
    // The labels of the enabled weapons (switched on and available), in order, joined by one
    // blank: what the selection panel shows.
    std::string getWeaponsText() const;
    // The unit on the first tile within the enabled weapons' largest range, in the order of the
    // range search, that the unit's player sees and where an enemy of that player stands; null
    // when there is none.
    Unit* getEnemyInWeaponRange() const;

    // Overwatch: the units this one fired at, and those that fired at it.
    const std::set<Unit*>& getOverwatchTargets() const { return overwatchTargets; }
    const std::set<Unit*>& getOverwatchShooters() const { return overwatchShooters; }
    void addOverwatchTarget(Unit& target);
    void clearOverwatchTargets();

    // The unit's record in the world's serializer passes, after its actor part: its values and
    // type (pass 1), its references, its weapons and the current combat's by id, cargo and items
    // (pass 2) and its tile (pass 4). The weapons themselves are entities of the weapon manager.
    // A bad record changes nothing of the unit's own fields.
    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;
    using ferun::core::Serializable::deserialize;

    // Hints. The property text: armour with its damage reductions, hitpoints with members and
    // healing, morale with the bark, action points, movement and level; shown for a carried
    // unit by getProperties, and by the selection panel directly.
    std::string getPropertiesText() const;
    std::string getProperties() const override;
    std::string getDetailedProperties() const override;
    std::string getUpkeep() const override;
    // The icon hints of the unit's traits and, unless it takes nothing from its surroundings,
    // of its player's, its tile's and the tile's features' traits.
    std::vector<std::string> getTraitIconHints(const ModifierParameters& parameters, bool all) const;
    std::string getTraitIconHintText(const ModifierParameters& parameters, bool all) const;

    // Barks: the unit's line for its situation, or empty. A situation speaks one time in oneIn,
    // with one of the lines its set ("Barks/" + the type's name, else that name) counts.
    std::string getBark() const;
    std::string getBarkText(const std::string& situation, int oneIn) const;
    std::string getRelationBark(const Unit& other, int oneIn) const;

    // The direction the unit faces: towards its facing tile, else along the last step of its
    // path, else the default diagonal.
    ferun::core::Vector getFacingDirection() const;

    // The actor's action list has no move action.
    bool isImmobile() const;
    bool isMobile() const { return !isImmobile(); }

    // The unit's tile is visible to the player, or the unit cannot move and its tile is explored.
    bool isVisibleTo(const Player& player) const;
    // Alive, not capturable by the player, not invulnerable, an enemy's and seen (by the
    // controlled player when controlledView, else by the player).
    bool isAttackableBy(const Player& player, bool controlledView) const;
    // Alive with an active "Capturable" trait, seen, by a listed player when the unit names
    // any, else by an ally or by an enemy when no allied unit that could fight stands next to it.
    bool isCapturableBy(const Player& player, bool controlledView) const;
    // The players that alone may capture the unit; empty: any player the rules let.
    const std::set<const Player*>& getCapturableBy() const { return capturableBy; }
    void setCapturableBy(std::set<const Player*> next) { capturableBy = std::move(next); }
    // An "Invulnerable" unit is immune to everything; a "PsychicBlock" unit to enemy psychic
    // powers, each at the cost of one use of the block's action.
    bool isImmuneTo(const action::Action& action) const;
    // Marks the unit's tile, and the tiles within its sight that its line of sight reaches, in
    // lists by tile id with a slot for every tile of the map.
    void addSightTiles(std::vector<std::uint8_t>& visible, std::vector<std::uint8_t>& explored) const;
    int getSight() const;
    bool canEnter(const Tile& tile, bool respectVisibility, bool allowBoarding, bool controlledView) const;
    // A trait carries the unit over low tiles (water): flying, hovering or amphibious.
    bool crossesLowTiles() const;
    bool canEmbark(const Unit& transport) const;
    // No "Flyer" trait, active or not, and action points to act with.
    bool canCapture() const;
    bool canCaptureUnit(const Tile& from, const Unit* target, const Tile& targetTile) const;
    bool canAttack(const Tile& from, const Unit* target, const Tile& targetTile, bool meleeOnly,
                   bool requireVisible) const;
    // Some enabled weapon may fire overwatch and can attack the visible target.
    bool canOverwatch(const Tile& from, const Unit* target, const Tile& targetTile) const;
    // Some action of the unit may fire overwatch at the tile.
    bool canOverwatchTile(const Tile& tile) const;
    // What a click on the tile stands for: capturing a unit there the player may capture, else
    // moving there (when the move may go) while no attackable unit stands there, else attacking
    // it with an enabled weapon; null when none fits.
    action::Action* getDefaultAction(const Tile& tile) const;
    // Spends what the action consumes, never below 0.
    void payActionCost(const action::UnitAction& action);
    // Claims one of the player's unclaimed items into a free item slot; an item that finds no
    // slot stays unclaimed.
    void addItem(Item& item);
    // Hitpoints to 0 (counted as damage) and the order "Die".
    void kill(bool applyMoraleLoss, bool allowDeath);
    double getExpectedDamage(const Tile& from, const Unit& target, const Tile& targetTile, bool controlledView) const;

    bool hasTrait(const std::string& name) const;
    // Carries "Invulnerable" or "Artefact", active or not.
    bool isInvulnerable() const;
    // An active trait of the name.
    bool isCapturable() const;
    bool isHeadquarters() const;
    bool isHero() const;
    // An active instinctive behaviour of the creatures.
    bool hasInstinctiveBehaviour() const;
    // Adds a "Capturable" trait from the unit, or lets the first one go, unless the unit
    // already is (or is not) capturable.
    void setCapturable(bool capturable);

    // Modifiers changed the unit within an action of their source, or outside one.
    bool isChangedInAction() const { return changedInAction; }
    void setChangedInAction(bool next) { changedInAction = next; }
    bool isChangedOutsideAction() const { return changedOutsideAction; }
    void setChangedOutsideAction(bool next) { changedOutsideAction = next; }

private:
    bool isRegistered() const;
    // The production cost before the game's pace and resource-cost choices scale it.
    double getBaseProductionCost() const;
    void gainInfluenceFromCombat();
    // The trait type's list for its arrival (or departure) acts on the unit and then its tile.
    void applyTraitList(const Trait& trait, bool added);
    // The overwatch tests of this unit as a watcher of the arriving unit.
    bool drawsOverwatchFrom(const Unit& arrival) const;
    // Traits change the unit's points: outside a temporary scope, for a unit alive, with a
    // player, that takes from its surroundings.
    bool takesTraitPoints() const;
    // The steps of a new unit that need its type: the artefact rule, full values, slot counts.
    void initializeFromType();
    // A new trait of the named type from the unit, permanent unless a duration is given.
    Trait& addStateTrait(const std::string& name, double duration = 0.0);
    // A champion's end after a kill: it dies where it stands and a creature of the eclipse of the
    // same player, with its experience, takes its tile.
    void transformByEclipse();
    // A champion's reward for a kill: each boon its player has researched may come, once.
    void grantBoonsOfEclipse();
    void applyMoraleChanges(Actor* source, double previous, double next);
    void startReaction(const std::string& action);
    // Outside a temporary scope the weapon joins the weapon manager, which gives it its id, and a
    // live world announces it once the unit holds it; inside one it is parked with the world's
    // temporary objects, without id or message. Appended after the unit's other weapons.
    Weapon& adoptWeapon(std::unique_ptr<Weapon> weapon);

    double actionPoints = 0.0;
    std::int32_t alertTurns = 0;
    bool attackedThisTurn = false;
    std::vector<Weapon*> attackWeapons;
    // Players, not their order, matter: membership only.
    std::set<const Player*> capturableBy;
    std::unique_ptr<Cargo> cargo;
    bool changedInAction = false;
    bool changedOutsideAction = false;
    City* city = nullptr;
    bool damagedThisTurn = false;
    std::vector<Weapon*> enabledWeapons;
    bool endurePending = false;
    double experience = 0.0;
    Tile* facingTile = nullptr;
    double hitpoints = 0.0;
    Tile* homeTile = nullptr;
    Actor* lastHitpointsSource = nullptr;
    // The tile being left while its traits' share of the points is taken back: it no longer
    // counts among the unit's modifier sources.
    Tile* leavingTile = nullptr;
    std::uint32_t levelUps = 1;
    double morale = 0.0;
    bool moraleLostThisTurn = false;
    bool movedThisTurn = false;
    double movement = 0.0;
    std::string name;
    // Membership only: what is done to each member does not depend on the order.
    std::set<Unit*> overwatchShooters;
    std::set<Unit*> overwatchTargets;
    std::vector<Tile*> path;
    double previousHitpoints = 0.0;
    Player* questPlayer = nullptr;
    bool regroupPending = false;
    Tile* tile = nullptr;
    std::string token;
    Unit* transport = nullptr;
    // Owned by the weapon manager, or parked with the world's temporary objects.
    std::vector<Weapon*> weapons;
};

} // namespace brennix::world
