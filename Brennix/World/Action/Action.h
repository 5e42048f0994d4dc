#pragma once

#include "Brennix/World/Attributable.h"
#include "Brennix/World/Entity.h"
#include "Brennix/World/Hintable.h"
#include "Ferun/Core/Serializable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brennix::world {
class Actor;
class Item;
class Modifiers;
class Tile;
class Trait;
class Upgrade;
} // namespace brennix::world

namespace brennix::world::action {

class Actions;

// One action of one owner: the attack of a particular unit, the production order of a building
// group. Prototypes are read from the type definitions and kept by the world's action template
// registry under their type name; actors and items get copies, which share the prototype's
// definition record and carry their own state (cooldown, rank, on/off switch, owner).
//
// The definition keys read here are the common ones; the complete set, costs, targets, charges
// and the hint texts join with the action framework.
class Action : public Entity, public Attributable, public Hintable, public ferun::core::Serializable {
public:
    // The definition shared by a prototype and all its copies; read once, never changed.
    struct Data {
        explicit Data(World& world);
        ~Data();

        // The element's name with its first letter in upper case, unless "name" is given.
        std::string baseName;
        std::string variantName;
        std::string icon;
        std::int32_t cooldown = 0;
        // The player may switch the action off (overwatch, for instance).
        bool disableable = false;
        // An order of the action ends by itself once this many seconds have passed; 0: never.
        double durationInSeconds = 0.0;
        // A click runs the action at once instead of queueing an order (the map tools).
        bool executeImmediately = false;
        std::unique_ptr<Modifiers> modifiers;
        bool passive = false;
        // A psychic power: a unit with a "PsychicBlock" trait is immune to it.
        bool psychicPower = false;
        std::int32_t rankMax = -1;
        const Upgrade* requiredUpgrade = nullptr;
        // The order may be given to a chosen actor, and carries a chosen tile.
        bool selectableActor = true;
        bool selectableTarget = false;
        bool visible = true;
        World& world;

        // baseName, or baseName + "/" + variantName.
        std::string getName() const { return variantName.empty() ? baseName : baseName + "/" + variantName; }
    };

    explicit Action(World& world);
    Action(const Action& other);
    Action& operator=(const Action&) = delete;
    ~Action() override;

    // A copy sharing the definition; the kinds' wrapper makes it.
    virtual std::unique_ptr<Action> clone() const = 0;
    // The kinds the list keeps a dedicated entry for store themselves there.
    virtual void registerWith(Actions& actions);
    // Once a turn: the cooldown runs down by one turn and the action is marked updated.
    virtual void updateCooldown();

    // Sets the base name from the element's name, then applies every key.
    void deserialize(const Node& node) override;
    using ferun::core::Serializable::deserialize;
    void deserializeNode(const Node& node) override;

    // The action's modifiers act on the attribute.
    void modify(Attribute& attribute, const ModifierParameters& parameters) const override;
    using Attributable::modify;

    // The name the prototype is registered under: its owner's prefix, "/" and the data's name.
    const std::string& getTypeName() const { return typeName; }
    void setTypeName(const std::string& name) { typeName = name; }
    const Data& getData() const { return *data; }
    Data& getData() { return *data; }

    bool isVisible() const { return data->visible; }
    // The action carries its unit through the air (fly, jet charge, jump pack, levitate): the
    // map's searches then treat the unit as flying.
    virtual bool isFlying() const { return false; }
    // The action is an attack with a weapon.
    virtual bool isWeaponAttack() const { return false; }
    void setVisible(bool visible) { data->visible = visible; }
    bool isPassive() const { return data->passive; }
    bool isPsychicPower() const { return data->psychicPower; }
    bool isDisableable() const { return data->disableable; }
    const Upgrade* getRequiredUpgrade() const { return data->requiredUpgrade; }

    Actor* getActor() const { return actor; }
    void setActor(Actor* next) { actor = next; }
    Item* getItem() const { return item; }
    void setItem(Item* next) { item = next; }
    double getCooldownRemaining() const { return cooldownRemaining; }
    void setCooldownRemaining(double turns) { cooldownRemaining = turns; }
    bool isEnabled() const { return enabled; }
    void setEnabled(bool next) { enabled = next; }
    std::int32_t getRank() const { return rank; }

    // The steps of an order of the action, as its actor's queue runs them. The plain action is
    // valid on any tile, begins and ends at once, costs nothing and produces nothing; the kinds
    // override what they do differently.
    virtual void begin();
    virtual bool canBegin(const Tile* target) const { return isValid(target); }
    virtual bool canEnd() const { return true; }
    // Undoes what begin started (a cancelled current order).
    virtual void abort();
    // The actor pays the costs (factor 1) or gets them back (factor -1).
    virtual void pay();
    virtual void refund();
    // Ends the actor's order: the plain action goes back to "Idle".
    virtual void end();
    // An instant order, run at once instead of queued.
    virtual void execute(const Tile* target);
    virtual bool canAfford() const { return true; }
    virtual bool isIdle() const { return false; }
    // Only unit production refuses, when the type's limit for the player is reached.
    virtual bool refusesQueue() const { return false; }
    // Move and fly: a plain step along a path.
    virtual bool isPlainMovement() const { return false; }
    virtual bool isExhausted() const { return false; }
    // Usable now: not exhausted and affordable (the use limit, the conditions and the targets
    // join these tests with the action framework).
    virtual bool isUsable() const { return !isExhausted() && canAfford(); }
    virtual bool isValid(const Tile* target) const;
    // The action may fire overwatch at an enemy arriving on the tile (the attacks).
    virtual bool isValidForOverwatch(const Tile* target) const
    {
        static_cast<void>(target);
        return false;
    }
    // "Heal", "HoldPosition", "Skip" and "Sleep": kept until something replaces them.
    virtual bool isStandingOrder() const;
    // Seconds an order of the action lasts; above 0 marks a timed order.
    virtual double getDurationInSeconds() const { return 0.0; }
    // Production orders: the cost to reach and the progress made per turn.
    virtual double getProductionCost() const { return 0.0; }
    virtual double getProductionPerTurn() const { return 0.0; }
    // Adds this turn's production to the actor's progress.
    virtual void processProduction();
    // One use: the cooldown starts again.
    virtual void processUse();

    // The traits the action created; each leaves when the action is destroyed on a live
    // authoritative world.
    const std::vector<Trait*>& getTraits() const { return traits; }
    void addTrait(Trait& trait);
    void removeTrait(const Trait& trait);

    // The tiles the action changed while it applied its modifiers, in the order recorded (once
    // each). Asserts "!isPassive()": a passive action changes nothing as an action.
    void addAffectedTile(Tile& tile);
    const std::vector<Tile*>& getAffectedTiles() const { return affectedTiles; }
    // An area of units, their actions or their weapons is about to affect the actor on behalf
    // of the action; nothing by default.
    virtual void onAffected(Actor& actor);
    // A weapon-damage effect struck on behalf of the action.
    bool hasDealtWeaponDamage() const { return weaponDamage; }
    void setWeaponDamage(bool next) { weaponDamage = next; }

protected:
    std::shared_ptr<Data> data;

private:
    Actor* actor = nullptr;
    Item* item = nullptr;
    double cooldownRemaining = 0.0;
    bool enabled = true;
    std::int32_t rank = 0;
    std::vector<Trait*> traits;
    std::string typeName;
    std::vector<Tile*> affectedTiles;
    bool weaponDamage = false;
};

} // namespace brennix::world::action
