#pragma once

#include "Brennix/World/Attributable.h"
#include "Brennix/World/Entity.h"
#include "Brennix/World/Traitable.h"
#include "Ferun/Core/Serializable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace brennix::world {

class Tile;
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
// holds its own traits and answers what the map's searches ask of it: its ranges, whether it
// can attack a target from a tile and the damage it may expect there. Accuracy, the damage roll,
// hints and the save form join with combat.
class Weapon : public Entity, public Attributable, public Traitable, public ferun::core::Serializable {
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
    const Data& getData() const { return *data; }
    std::uint32_t getCount() const { return data->count; }
    const std::string& getSlotName() const { return data->slotName; }
    const WeaponModel* getModel() const { return data->model.get(); }
    const Upgrade* getRequiredUpgrade() const { return data->requiredUpgrade; }

    // The ranges through all the weapon's modifiers (1 when none set them), truncated, never
    // below 0.
    std::uint32_t getRangeMax() const;
    std::uint32_t getRangeMin() const;
    bool isMelee() const;
    // A target (a unit or, without one, the tile) lies within the weapon's ranges from the tile
    // and, for a melee weapon, within reach; a ranged weapon needs the line of sight.
    // requireVisible: the unit's player must see the target unit. False for a switched-off
    // weapon or one without a unit.
    bool canAttack(const Tile& from, const Unit* target, const Tile& targetTile, bool requireVisible) const;
    // Damage times attacks when the weapon can attack the target from the tile, else 0.
    double getExpectedDamage(const Tile& from, const Unit& target, const Tile& targetTile) const;

    action::Action* getAction() const { return action; }
    void setAction(action::Action* next) { action = next; }
    bool isEnabled() const { return enabled; }
    void setEnabled(bool next) { enabled = next; }
    std::int32_t getSlotIndex() const { return slotIndex; }
    void setSlotIndex(std::int32_t index) { slotIndex = index; }
    Unit* findUnit() const { return unit; }
    void setUnit(Unit* next) { unit = next; }

private:
    action::Action* action = nullptr;
    std::shared_ptr<Data> data;
    bool enabled = true;
    std::int32_t slotIndex = -1;
    Unit* unit = nullptr;
};

} // namespace brennix::world
