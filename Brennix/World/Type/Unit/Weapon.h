#pragma once

#include "Brennix/World/Type/Attribute/Attributable.h"
#include "Brennix/World/Type/Hint/Hintable.h"
#include "Brennix/World/Entity/Entity.h"
#include "Brennix/World/Type/Trait/Traitable.h"
#include "Ferun/Core/Serializable.h"

#include "Brennix/World/Type/Unit/Damage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brennix::world {

class ModifierParameters;
class Tile;
class Trait;
class Unit;
class Upgrade;
class WeaponModel;
class WeaponType;
namespace action {
class Action;
}

// One weapon of a unit. What every weapon of one weapon entry of a unit type shares (its type,
// how many each member carries, its model, the upgrade that unlocks it) lives in one Data
// record; the weapon's own state is its on/off switch, its position in its unit type's list,
// its unit and the action bound to it. Unit types keep template weapons read from their
// "weapons" element; units carry copies that share the record.
//
// Besides the definition side (reading an entry, the record, the attribute sources), a weapon
// holds its own traits and answers what the map's searches and combat ask of it: its ranges,
// whether it can attack a target from a tile, and what one attack does. Every number is an
// expected value: no random number is drawn here.
// Declared with the unit types, which hold the template weapons; the units' folder defines it
// (Unit/Weapon.cpp), as its tests read units, tiles and actions.
class Weapon : public Entity, public Attributable, public Hintable, public Traitable, public ferun::core::Serializable {
public:
    struct Data {
        Data();
        Data(const Data&) = delete;
        Data& operator=(const Data&) = delete;
        ~Data();

        std::uint32_t count = 1;
        std::string slotName;
        std::unique_ptr<WeaponModel> model;
        const Upgrade* requiredUpgrade = nullptr;
        const WeaponType* type = nullptr;
    };

    // An empty weapon with a record of its own.
    explicit Weapon(World& world);
    // A weapon of the type: the count, and a copy of the type's model.
    Weapon(const WeaponType& type, std::uint32_t count);
    // Shares the record; the copy starts without traits.
    Weapon(const Weapon& other);
    Weapon& operator=(const Weapon&) = delete;
    ~Weapon() override;

    // "count", "enabled", "name" (the type, whose model it copies), "requiredUpgrade",
    // "slotName" and "model" (changes the copied model, or makes one); any other key fails.
    void deserializeNode(const Node& node) override;

    // The carrying unit's modifiers when the type lets them act on its weapons, the type's, the
    // bound action's, then the weapon's own traits.
    void modify(Attribute& attribute, const ModifierParameters& parameters) const override;
    using Attributable::modify;

    // Asserts "data->type".
    const WeaponType& getType() const;
    const WeaponType* findType() const { return data->type; }
    const Data& getData() const { return *data; }
    std::uint32_t getCount() const { return data->count; }
    const std::string& getSlotName() const { return data->slotName; }
    const WeaponModel* getModel() const { return data->model.get(); }
    const Upgrade* getRequiredUpgrade() const { return data->requiredUpgrade; }

    // Replaces the traits by those the type lists, with the unit's player (or none) as source.
    void resetTraits();
    // A stand-alone weapon of the type for a list of the compendium: type, unit, traits.
    void setPreview(const WeaponType& type, Unit* unit);
    // The unit may count the weapon among its enabled weapons: unlocked, and not of type "None".
    bool isAvailable() const;
    // No required upgrade, or the unit's player has it.
    bool isUnlocked() const;

    bool meetsTraitRequirements(const Trait& trait) const override;
    bool isInnate(const Trait& trait) const override;

    // Targeting. The ranges start from the type's and pass the weapon's modifiers; a "Salvo"
    // weapon whose unit moved this turn reaches half as far unless the unit is "Relentless".
    // Truncated, never below 0.
    std::uint32_t getRangeMax(const ModifierParameters& parameters) const;
    std::uint32_t getRangeMax() const;
    std::uint32_t getRangeMin(const ModifierParameters& parameters) const;
    std::uint32_t getRangeMin() const;
    // An active "Melee" trait.
    bool isMelee() const;
    bool canOverwatch() const;
    // What the line of fire at a target asks of the weapon whatever the tiles: melee reach, or
    // the range, with the line of sight traced or not. Asserts "unit" for a ranged weapon.
    struct Reach {
        bool melee = false;
        bool ignoresSight = false;
        // Only asked when ignoring sight.
        std::uint32_t rangeMin = 0;
        std::uint32_t rangeMax = 0;
    };
    Reach getReach(const Unit* target) const;
    // The same tile always; a melee weapon needs reach, a ranged one the traced line of fire or,
    // ignoring sight, the range. Asserts "unit" for two different tiles. The reach must be the
    // weapon's against the same target, in the same world: one reach serves the many tiles of
    // a search.
    bool hasLineOfFire(const Tile& from, const Unit* target, const Tile& to) const;
    bool hasLineOfFire(const Reach& reach, const Tile& from, const Unit* target, const Tile& to) const;
    // The steps of canAttack that ask no tile: the overwatch restriction, the target's
    // qualification and a non-zero accuracy.
    bool mayAttack(const Unit* target) const;
    // Overwatch restriction, the target's qualification, a non-zero accuracy, the visible target
    // tile, then the line of fire. Overwatch and visibility are not asked inside a temporary
    // scope (previews).
    bool canAttack(const Tile& from, const Unit* target, const Tile& to, bool requireVisible,
                   bool useControlledPlayer = false) const;

    // Damage. Accuracy is a hit chance in twelfths: 0 (modifiers gave exactly -999) or at least 2.
    double getAccuracy(const ModifierParameters& attacker, const ModifierParameters& defender, const Unit* target) const;
    double getArmorPenetration(const ModifierParameters& parameters) const;
    // The count times the unit's living members (unless the weapon's action is passive).
    double getTotalCount() const;
    double getAttacks(const ModifierParameters& parameters) const;
    double getDamage(const ModifierParameters& parameters) const;
    // The expected damage of all the weapon's attacks against the target.
    double getDamageAgainst(const ModifierParameters& attacker, const ModifierParameters& defender, const Tile* from,
                            const Unit* target, const Tile* to) const;
    // One hit after the target's armour and reductions.
    void applyDamageReduction(double& damage, const ModifierParameters& attacker, const ModifierParameters& defender,
                              const Unit& target, double armorPenetration) const;
    // The records of one attack: the target's damage first (even when 0), then damage returned,
    // self damage and the stolen life shared out among wounded allies in the order of their ids.
    // Empty when the target is immune or the attack is impossible; asserts "targetUnit".
    std::vector<Damage> getEffectiveDamage(const ModifierParameters& attacker, const ModifierParameters& defender,
                                           const Tile* from, const Unit* targetUnit, const Tile* to,
                                           bool useControlledPlayer) const;
    std::vector<Damage> getEffectiveDamage(const Tile* from, const Unit* targetUnit, const Tile* to,
                                           bool useControlledPlayer) const;
    // The sum of the positive amounts of the records.
    double getExpectedDamage(const Tile* from, const Unit* target, const Tile* to, bool useControlledPlayer) const;
    // What getExpectedDamage works out about a target on its tile apart from the tile attacked
    // from, for searches that ask about many such tiles: all that is left per tile is the line of
    // fire and whether it is close.
    struct Forecast {
        // The target takes the weapon's damage, and the weapon may fire at it there.
        bool possible = false;
        // The amounts depend on the tile attacked from in other ways too (stolen life shared
        // out around it): each tile is asked in full.
        bool perTile = false;
        bool useControlledPlayer = false;
        Reach reach;
        std::uint32_t rangeMax = 0;
        double expectedFar = 0.0;
        double expectedClose = 0.0;
        double returned = 0.0;
        double self = 0.0;
    };
    Forecast getForecast(const Unit& target, const Tile& to, bool useControlledPlayer) const;
    // What every weapon's blow asks of the two units whatever the weapon: the target's
    // getGroupSizeMax, getHitpointsMax and getHitpointsMaxForGroupSize(1), and the carrier's
    // getCurrentGroupSize (0 without a carrier).
    struct Sizes {
        const Unit* carrier = nullptr;
        const Unit* target = nullptr;
        double targetMembers = 0.0;
        double targetHitpointsMax = 0.0;
        double targetMemberHitpointsMax = 0.0;
        int carriers = 0;
    };
    static Sizes getSizes(const Unit* carrier, const Unit& target);
    // The same forecast with the sizes of the weapon's unit and the target asked before, in the
    // same world: a search that forecasts many weapons against the same units asks them once.
    // Asserts that they are of these units.
    Forecast getForecast(const Unit& target, const Tile& to, bool useControlledPlayer, const Sizes& sizes) const;
    // getExpectedDamage(&from, &target, &to, the forecast's view), from the forecast about the
    // same target and tile in the same world.
    double getExpectedDamage(const Forecast& forecast, const Tile& from, const Unit& target, const Tile& to) const;
    // Combat's step after a record of this weapon was applied to the unit: the fight lists of
    // the weapon's traits act on it (nothing against a psychic block of a psychic weapon).
    void onHit(Unit& hitUnit) const;

    // In every pass the traits first; pass 1 the switch and the slot index (with the legacy
    // values of saves up to 1.5.0), pass 2 the action and unit ids. On an authoritative world a
    // slot index that does not index the unit type's weapons fails the packet; a replica may hear
    // of a rearmed unit's new weapons before the unit's new type, and keeps such a weapon until
    // the unit's record attaches it.
    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;
    using ferun::core::Serializable::deserialize;

    action::Action* getAction() const { return action; }
    void setAction(action::Action* next) { action = next; }
    bool isEnabled() const { return enabled; }
    void setEnabled(bool next) { enabled = next; }
    std::int32_t getSlotIndex() const { return slotIndex; }
    void setSlotIndex(std::int32_t index) { slotIndex = index; }
    // Asserts "unit".
    Unit& getUnit() const;
    Unit* findUnit() const { return unit; }

    // Hints: the type's name with the number carried, the upgrade that unlocks the weapon, its
    // combat numbers and traits, and a compact label coloured by whether it can hit a target.
    std::string getRequirements() const override;
    std::string getDescription() const override;
    std::string getName() const override;
    std::string getProperties() const override;
    std::string getFlavor() const override;
    std::string getProperties(const ModifierParameters& parameters) const;
    // One line per visible, active trait of the container that shows on weapons (every trait
    // of the weapon's own container).
    std::string getTraitLines(const Traits& container, const ModifierParameters& parameters) const;
    std::string getLabel(const Unit* target) const;
    // Asserts "unit". An authoritative world hands the weapon's traits of the previous unit's
    // player (or none) to the new unit's; a replica takes the shared record of its slot.
    void setUnit(Unit* next);
    // The unit is gone before the weapon (a replica's, until the host removes the weapon too).
    void forgetUnit() { unit = nullptr; }

private:
    // The record of the unit type's template weapon at the slot index; false when the index does
    // not name one.
    bool shareTemplateData();
    // getDamageAgainst with the closeness of the tiles given.
    double getDamageAgainst(const ModifierParameters& attacker, const ModifierParameters& defender, const Unit* target,
                            bool close) const;
    // The steps of mayAttack before the accuracy: the overwatch restriction and the target's
    // qualification.
    bool mayTarget(const Unit* target) const;
    // The numbers above with the weapon's melee trait already looked up.
    double getAccuracy(const ModifierParameters& attacker, const ModifierParameters& defender, const Unit* target,
                       bool melee) const;
    double getArmorPenetration(const ModifierParameters& parameters, bool melee) const;
    double getAttacks(const ModifierParameters& parameters, bool melee) const;
    double getDamage(const ModifierParameters& parameters, bool melee) const;

    // What applyDamageReduction asks of the target and the weapon, asked once: a far and a close
    // hit differ only in the armour penetration.
    struct Reduction {
        double armor = 0.0;
        bool soaks = false;
        double soak = 0.0;
        double floor = 0.0;
        double hero = 0.0;
        double feelNoPain = 0.0;
        double city = 0.0;
        // The witchfire or melee reduction, or the ranged one after its bypass (clamped at 0).
        double kind = 0.0;
        bool clampedKind = false;
        double invulnerable = 0.0;

        // applyDamageReduction's steps on the hit, in its order.
        void apply(double& damage, double armorPenetration) const;
    };
    Reduction getReduction(const ModifierParameters& attacker, const ModifierParameters& defender, const Unit& target,
                           double memberHitpointsMax, bool melee) const;
    // getTotalCount with the carrier's living members given.
    double getTotalCount(int carriers) const;
    // What getDamageAgainst works out about a target whatever the distance: the close blow of a
    // "Fusar" weapon pierces 2 more, that of a "RapidFire" one attacks twice as often.
    struct Blow {
        bool fusar = false;
        bool rapidFire = false;
        // getDamage, the attacks per carrier and the carriers, kept apart for the damage to self.
        double damage = 0.0;
        double attacksEach = 0.0;
        double totalCount = 0.0;
        double cap = 0.0;
        // One member's hit before the reductions.
        double hit = 0.0;
        double penetration = 0.0;
        Reduction reduction;
        double accuracy = 0.0;
        bool moreMembers = false;
        double membersHit = 0.0;
        // After a salvo's halving.
        double attacks = 0.0;
    };
    Blow getBlow(const ModifierParameters& attacker, const ModifierParameters& defender, const Unit& target,
                 const Sizes& sizes, double accuracy, bool melee) const;
    double getDamageAgainst(const Blow& blow, const ModifierParameters& defender, const Unit& target, bool close) const;

    action::Action* action = nullptr;
    std::shared_ptr<Data> data;
    bool enabled = true;
    std::int32_t slotIndex = -1;
    Unit* unit = nullptr;
};

} // namespace brennix::world
