#pragma once

#include "Brennix/World/Type/Attribute/Attributable.h"
#include "Brennix/World/Entity/Entity.h"
#include "Brennix/World/Type/Hint/Hintable.h"
#include "Brennix/World/Type/Payable.h"
#include "Ferun/Core/Serializable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brennix::world {
class Actor;
class Conditions;
class ConditionParameters;
class Item;
class ModifierParameters;
class Modifiers;
class Player;
class Target;
class Targets;
class Tile;
class Trait;
class Upgrade;
class Weapon;
} // namespace brennix::world

namespace brennix::world::ai {
class OrderAgent;
}

namespace brennix::world::action {

class ActionListener;
class ActionModel;
class Actions;

// One action of one owner: the attack of a particular unit, the production order of a building
// group, the ability of a player. Prototypes are read from the type definitions and kept by the
// world's action type manager under their registered name; actors and items get copies, which
// share the prototype's definition record and carry their own state: charges left, cooldown
// remaining, rank, the on/off switch, the owner, the traits it created and the tiles it occupies.
//
// Costs and the cooldown are attributes computed from the definition's modifiers at every request,
// never stored.
//
// The base stands with the types, whose action lists hold it, so the actors and items that run
// their actions include it from below; its source and the kinds stay with the actions.
class Action : public Entity,
               public Attributable,
               public Payable,
               public Hintable,
               public ferun::core::Serializable {
public:
    // The definition shared by a prototype and all its copies; read once, never changed after.
    struct Data {
        explicit Data(World& world);
        ~Data();

        // The targets at which the action can begin (range, sight, areas and conditions of each);
        // null when the type names none.
        std::unique_ptr<Targets> beginTargets;
        // The unit's disappearance begins this action instead when it is unlocked, enabled and
        // usable.
        bool beginOnDisappear = false;
        // Uses when chargesMin and chargesMax are not both given; -1: unlimited.
        std::int32_t charges = -1;
        // Uses at full rank and at rank fraction 0; -1: not given.
        std::int32_t chargesMax = -1;
        std::int32_t chargesMin = -1;
        // One use is consumed when they hold at the end of a combat.
        std::unique_ptr<Conditions> combatEndedProcessUseConditions;
        std::unique_ptr<Conditions> conditions;
        // Turns of cooldown after a use when cooldownMin and cooldownMax are not both given.
        std::int32_t cooldown = 0;
        std::int32_t cooldownMax = -1;
        std::int32_t cooldownMin = -1;
        bool cooldownScalesWithPace = false;
        // Every cost is multiplied by the player's cities plus its queued orders of the kind.
        bool costScalesWithCities = false;
        // Every cost is multiplied by the game's pace and resource-cost choices.
        bool costScalesWithPace = true;
        // The player may switch the action off (overwatch, for instance).
        bool disableable = false;
        // An order of the action ends by itself once this many seconds have passed; 0: never.
        double durationInSeconds = 0.0;
        // Raising the rank needs unit level 5; the name shows in the elite colour.
        bool elite = false;
        // The targets at which the action ends; null when the type names none.
        std::unique_ptr<Targets> endTargets;
        // A click runs the action at once instead of queueing an order (the map tools).
        bool executeImmediately = false;
        std::string icon;
        std::string interfaceSound;
        std::uint32_t interfaceSoundCount = 1;
        // Weight by which the computer players' level-ups pick this action.
        double levelUpPriority = 0.0;
        std::unique_ptr<ActionModel> model;
        std::unique_ptr<Modifiers> modifiers;
        // baseName, or baseName + "/" + variantName (kept by updateTypeName); the "name" key sets
        // it plainly.
        std::string name;
        // The building, unit or feature type a parameterised kind stands for.
        std::string variantName;
        // Never an order: its modifiers act on their own.
        bool passive = false;
        // One use is consumed at the turn step when they hold (unit actions).
        std::unique_ptr<Conditions> perTurnProcessUseConditions;
        // Units with the "PsychicBlock" trait are immune to it.
        bool psychicPower = false;
        // Highest rank of a levelable action; -1: not levelable.
        std::int32_t rankMax = -1;
        const Upgrade* requiredUpgrade = nullptr;
        // Read by the kinds that scale their influence cost (unit deployment, prayers).
        bool scaleInfluenceCost = false;
        // An actor whose current order is this action can be selected.
        bool selectableActor = true;
        // The action has a target other than its actor.
        bool selectableTarget = false;
        // Type names of the actor's other actions whose cooldown starts with this one's.
        std::vector<std::string> sharedCooldowns;
        std::string shoutString;
        // The element's name with its first letter in upper case, unless "name" is given.
        std::string baseName;
        // The button shows only while the conditions hold (the key is spelled so in the data).
        bool useConditionsForVisiblity = false;
        bool visible = true;
        World& world;

        const std::string& getName() const { return name; }
    };

    // The duration of an order that does its work as it begins: a timed order ends in the next
    // update pass, its use processed, its end announced and its tiles given back, and the actor's
    // next order begins.
    static constexpr double instantOrderSeconds = 0.001;

    explicit Action(World& world);
    // Copies every instance field and shares the definition.
    Action(const Action& other);
    Action& operator=(const Action&) = delete;
    // On a live authoritative world outside previews the traits it created lose their source
    // (those meant to die with it leave their holders) and its tiles are released.
    ~Action() override;

    // -- Definition --

    // Sets the base and full name from the element's name, applies every key (attributes first,
    // then children in document order), then sets the charges of the current rank and scales a
    // preset cooldown by the pace when the type asks for it.
    void deserialize(const Node& node) override;
    // The five-pass record: pass 1 the id and the state, pass 2 the created traits, the occupied
    // tiles and the item. Reading stops at the first invalid field.
    void deserialize(ferun::core::Packet& packet) override;
    void serialize(ferun::core::Packet& packet) const override;
    // One key of the definition; "Invalid node \"<key>\"." for any key the action does not read.
    void deserializeNode(const Node& node) override;

    const Data& getData() const { return *data; }
    Data& getData() { return *data; }
    // Asserts "data->model".
    const ActionModel& getModel() const;
    bool isPassive() const;
    bool isVisible() const { return data->visible; }
    // Units with the "PsychicBlock" trait are immune to a psychic power of an enemy.
    bool isPsychicPower() const { return data->psychicPower; }
    // Seconds an order of the action lasts in the scene; above 0 marks a timed order.
    virtual double getDurationInSeconds() const { return data->durationInSeconds; }
    void setVisible(bool visible) { data->visible = visible; }
    const Upgrade* getRequiredUpgrade() const { return data->requiredUpgrade; }
    // The owner's name, "/" and the type name, for a prototype of the action type manager.
    const std::string& getRegisteredName() const { return registeredName; }
    void setRegisteredName(const std::string& name) { registeredName = name; }
    // name := baseName, or baseName + "/" + variantName.
    void updateTypeName();

    // -- Owner --

    // The actor of the item's holder when the action belongs to a held item, else the actor;
    // asserts "actor" when there is neither.
    Actor& getActor() const;
    // The same, or null.
    Actor* findActor() const;
    virtual void setActor(Actor* next);
    virtual bool hasActor() const;
    Item* getItem() const { return item; }
    void setItem(Item* next) { item = next; }
    // The player of the actor.
    Player& getPlayer() const;

    // -- Charges, cooldown and rank --

    virtual std::int32_t getRank() const;
    // rank / rankMax, or -1 when rankMax is below 1 (no rank to interpolate by).
    double getRankFraction() const;
    // The charges of the current rank: charges, or chargesMin x (1 - t) + chargesMax x t
    // truncated when both are given.
    std::int32_t getChargesMax() const;
    // The cooldown of the current rank in turns: the base (or its interpolation), changed by the
    // action's modifiers, scaled by the pace when the type asks for it, rounded half away from 0.
    double getCooldown() const;
    std::int32_t getCharges() const { return charges; }
    virtual void setCharges(std::int32_t next);
    double getCooldownRemaining() const { return cooldownRemaining; }
    void setCooldownRemaining(double turns) { cooldownRemaining = turns; }
    std::int32_t getPaymentDepth() const { return paymentDepth; }
    // The hint of one of the action's queued orders, composed as while its cost is paid: the
    // order is already in the queue, so the action gives no reason against its use and the
    // order does not count twice among the queued ones. The depth falls again also when
    // composing throws.
    std::string getQueuedOrderHint(const HintParameters& parameters);
    bool isWeaponDamageDealt() const { return weaponDamageDealt; }
    void setWeaponDamageDealt(bool next) { weaponDamageDealt = next; }
    double getLevelUpPriority() const { return data->levelUpPriority; }

    // The action itself, its rank fraction and its actor's player.
    virtual ModifierParameters getModifierParameters() const;
    // The action's modifiers act on the attribute; without parameters, with the action's own.
    void modify(Attribute& attribute, const ModifierParameters& parameters) const override;
    void modify(Attribute& attribute) const override;

    // -- Targets and occupied tiles --

    // Asserts "data->beginTargets && data->beginTargets->getAll().size() > i".
    const Target& getBeginTarget(unsigned i) const;
    // The begin and end targets in document order; empty when the type names none.
    const std::vector<std::unique_ptr<Target>>& getBeginTargets() const;
    const std::vector<std::unique_ptr<Target>>& getEndTargets() const;
    // Occupies the tile while the action is its actor's current order.
    void addAffectedTile(Tile& tile);
    void releaseAffectedTiles() { clearAffectedTiles(); }
    void clearAffectedTiles();
    const std::vector<Tile*>& getAffectedTiles() const { return affectedTiles; }
    // An area of units, their actions or their weapons is about to affect the actor on behalf
    // of the action; nothing by default.
    virtual void onAffected(Actor& actor);

    // The traits the action put on units and tiles; withdrawing its modifiers removes them.
    const std::vector<Trait*>& getCreatedTraits() const { return createdTraits; }
    void addTrait(Trait& trait);
    void removeTrait(const Trait& trait);

    // -- Costs (each scaled by pace and resource cost, and by cities when the type asks) --

    double getBiomassCost(const ModifierParameters& parameters) const override;
    double getEnergyCost(const ModifierParameters& parameters) const override;
    double getFoodCost(const ModifierParameters& parameters) const override;
    double getInfluenceCost(const ModifierParameters& parameters) const override;
    double getOreCost(const ModifierParameters& parameters) const override;
    double getProductionCost(const ModifierParameters& parameters) const override;
    double getRequisitionsCost(const ModifierParameters& parameters) const override;
    // The costs and upkeep are the action's own modifiers.
    const Attributable& getAttributable(const ModifierParameters& parameters) const override;
    // Production points the actor's current order of this action gains per turn.
    virtual double getProductionPerTurn() const { return 0.0; }
    // The production an order of this action must gather before it ends: its production cost.
    virtual double getRequiredProduction() const;
    // The player's cities plus the queued orders of this very kind (the player's and its
    // units'), less the one being paid for; never below 0.
    std::uint32_t getCityScaleCount() const;
    // The actor can afford the action (its player's stocks, a city's population too).
    virtual bool isAffordable() const;

    // -- The order's steps and the kinds' answers, in the table's order --

    virtual void applyTileModifiers() {}
    virtual void applyUnitModifiers() {}
    virtual void applyModifiers();
    // The scene's visitor: its handler for exactly this kind animates the action.
    virtual void accept(ActionListener& listener) = 0;
    // A copy sharing the definition; the kinds' wrapper makes it.
    virtual std::unique_ptr<Action> clone() const = 0;
    // Offers the computer player's order agent the targets worth scoring, one addOrder call per
    // target; nothing by default.
    virtual void addOrders(ai::OrderAgent& agent);
    virtual void begin() {}
    // False when exhausted, or when the target tile or a tile of the begin or end targets' areas
    // around it is occupied by an action or busy.
    virtual bool canBegin(const Tile* target) const;
    // The actor begins the order right after canBegin said yes, with nothing changed between: the
    // begin may build on the check's work. Nothing by default.
    virtual void keepCheckForBegin() const {}
    virtual bool canEnd() const { return true; }
    virtual bool canIncreaseRank() const;
    // The actor's player spends a level-up on the action's next rank, as the unit's panel of
    // level-ups offers it: true when the rank rose. Only a unit's actions level up, paid with the
    // unit's level-ups; a player's or a city's action takes its rank from the rules alone.
    virtual bool levelUp() { return false; }
    // The actor cancels its current order of this action.
    virtual void cancel() {}
    // The kinds the list keeps a dedicated entry for store themselves there.
    virtual void registerWith(Actions& actions);
    // The player gets the costs back (a cancelled queued order).
    virtual void refundCost();
    // Ends the actor's order: the plain action goes back to "Idle".
    virtual void end();
    // The player pays the costs (an order is queued); the change is announced.
    virtual void payCost();
    // An instant order on the tile, null for an action that takes none (not a selectable
    // target): the plain action is used.
    virtual void execute(Tile* target);
    // "GUI/Upgrade", "GUI/LevelableAction" or empty.
    virtual std::string getLevelHintKey() const;
    virtual double getConsumedActionPoints(const ModifierParameters& parameters) const;
    virtual double getConsumedMovement(const ModifierParameters& parameters) const;
    // "Icons/Actions/" + the type name.
    virtual std::string getDefaultIcon() const;
    // The item type's icon, else "Icons/" + icon, else the default icon.
    virtual std::string getIcon() const;
    // The weapons the weapon-damage effects of the begin targets' areas would use; the caller
    // owns them.
    virtual std::vector<std::unique_ptr<Weapon>> createAreaWeapons() const;
    virtual std::vector<Tile*> getSuggestedTargets() const { return {}; }
    virtual double getRequiredActionPoints(const ModifierParameters& parameters) const;
    virtual double getRequiredMovement() const { return 0.0; }
    virtual int getRequiredUnitLevel() const { return 0; }
    virtual double getScore(const Tile* target) const;
    virtual std::vector<Tile*> getTargetTiles() const { return {}; }
    virtual Weapon* getWeapon() const { return nullptr; }
    virtual std::string getTileHint(const Tile* tile) const;
    virtual bool hasValidTarget() const;
    virtual bool hasTileHint() const { return false; }
    virtual bool isAttack() const { return false; }
    // The current order fights with weapons (attack and the weapon kinds).
    virtual bool isWeaponAttack() const { return false; }
    virtual bool isAvailable() const;
    virtual bool isUsable() const;
    // The unit group follows the order's path.
    virtual bool followsPath() const { return false; }
    virtual bool isDisableable() const;
    virtual bool isEnabled() const { return enabled; }
    // The action carries its unit through the air: the map's searches treat the unit as flying.
    virtual bool isFlight() const { return false; }
    virtual bool isIdle() const { return false; }
    virtual bool isLimitReached() const { return false; }
    // A step along a path: skipped when the actor looks for its next order.
    virtual bool isMovement() const { return false; }
    // An order that carries its unit to the target (Move, Fly): the actor passes over queued
    // ones when it looks for its next order.
    virtual bool isMovementOrder() const { return false; }
    // No charge left or a cooldown running.
    virtual bool isExhausted() const;
    virtual bool isProduction() const { return false; }
    virtual bool isUnlocked() const;
    virtual bool isValid(const Tile* target) const;
    virtual bool isValidTarget(const Tile* target) const { return isValid(target); }
    virtual bool isValidForOverwatch(const Tile* target) const;
    // Whether the map marks the tile as a target while the action is selected.
    virtual bool isHighlightedTarget(const Tile* target) const { return isValid(target); }
    // "Heal", "HoldPosition", "Skip" and "Sleep": never offered, kept until something replaces
    // them.
    virtual bool isHidden() const { return false; }
    virtual bool areConditionsMet() const { return true; }
    // One use when the end-of-combat conditions hold for the encounter.
    virtual void processCombatEndedUse(const ConditionParameters& parameters);
    virtual void onWeaponsUsed(const std::vector<Weapon*>& weapons);
    virtual void afterWeaponEvaluation() {}
    virtual void beforeWeaponEvaluation() {}
    // One turn of production of the actor's current order.
    virtual void advanceProduction() {}
    // Once a turn: the cooldown runs down; its end gives back a charge and restarts it.
    virtual void updateCooldown();
    virtual void processPerTurnUse() {}
    // One use: the cooldown (and the shared ones), a charge, an item used up. It neither tests
    // usability nor pays.
    virtual void processUse();
    virtual void reapplyModifiers();
    virtual void removeUnitModifiers() {}
    virtual void removeTileModifiers() {}
    virtual void removeModifiers();
    virtual bool isDisband() const { return false; }
    // The selection first queues a move to the target.
    virtual bool movesToTarget() const { return false; }
    // The player confirms the order with a second click (disbanding).
    virtual bool requiresConfirmation() const { return false; }
    virtual void onUsedOn(Actor& actor);
    virtual void setEnabled(bool next);
    virtual void setRank(std::int32_t next);
    virtual bool targetsBuildings() const { return false; }
    // An action that is never an order of its actor refuses the queue: a passive one acts on its
    // own, one executed at once never becomes current, and the level-up and shop buttons open a
    // mode of the screen. Unit production refuses too, when the type's limit for the player is
    // reached. Begun, such an order would stay current for ever: nothing would end it.
    virtual bool refusesQueue() const;

    // Why the action cannot be used now (localised), or empty.
    std::string getUnusableReason() const;
    // Why the action gives no order on the tile (localised), empty when it takes the tile: the
    // kind's own reason for the tile, else why the action cannot be used at all, else the text
    // of "GUI/InvalidTarget". A refused click and the map's hint show it.
    std::string getInvalidTargetReason(const Tile* target) const;
    // The kind's own reason why it refuses the tile, in the order of its checks (localised);
    // empty by default and for a tile it takes.
    virtual std::string getTileRefusal(const Tile& target) const;
    bool usesUpgrade(const Upgrade& upgrade) const;
    void restoreCharges();
    void resetCooldown() { cooldownRemaining = 0.0; }

    // -- Presentation --

    // The localised name ("Actions/" + base name), decorated with the rank and the elite colour.
    std::string getName() const override;
    // Appends " <rank + 1>/<rankMax + 1>" for a ranked action, and wraps an elite one in its
    // colour.
    std::string decorateName(std::string text) const;
    std::string getFlavor() const override;
    std::string getDescription() const override;
    std::string getProperties() const override;
    std::string getUpkeep() const override;
    // The cooldown, charges, target, passive and required-upgrade lines.
    virtual std::string getSummary() const;
    // The production turns and cost, then the actor's cost lines.
    std::string getCost() const override;

    // Publishes ActionUpdatedMessage when the action is registered in the action manager and no
    // preview is open; otherwise the flag stays set.
    void onUpdated() override;

protected:
    std::shared_ptr<Data> data;

    // The localised text of the key with the one argument put in; a text that is no such format
    // is warned about once and shown as it is.
    std::string formatText(const std::string& key, const std::string& argument) const;

private:
    // The cost attribute A of the action's modifiers with the type's scaling.
    template <typename A>
    double computeCost(const ModifierParameters& parameters) const;

    Actor* actor = nullptr;
    // Insertion order, so the packet and the clean-up walk them the same way on every machine.
    std::vector<Trait*> createdTraits;
    std::vector<Tile*> affectedTiles;
    std::int32_t charges = -1;
    double cooldownRemaining = 0.0;
    bool enabled = true;
    std::string registeredName;
    std::int32_t paymentDepth = 0;
    Item* item = nullptr;
    std::int32_t rank = 0;
    bool weaponDamageDealt = false;
};

} // namespace brennix::world::action
