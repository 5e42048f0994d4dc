#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brennix::world::action {

// Switches which one of a list of the unit's weapons is on: a click runs it at once.
class CycleWeapon : public UnitAction {
public:
    struct Data {
        std::vector<std::string> weaponSlotNames;
    };

    explicit CycleWeapon(World& world);
    CycleWeapon(const CycleWeapon& other);
    ~CycleWeapon() override;

    // "weaponSlotNames" (blank-separated, at least one); the rest to the unit action.
    void deserializeNode(const Node& node) override;
    // The list must not be empty: "Invalid node \"weaponSlotNames\".".
    void deserialize(const Node& node) override;
    // Pass 1 adds the active index (one byte); an index outside the list resets to 0.
    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

    void execute(Tile* target) override;
    // The next slot becomes the active one: exactly its weapon is enabled afterwards.
    void cycleWeapon();
    // Asserts the index against the list and "weapon".
    Weapon& getActiveWeapon() const;
    std::uint32_t getActiveWeaponIndex() const { return activeWeaponIndex; }
    const Data& getCycleData() const { return *cycleData; }

    std::string getDefaultIcon() const override;
    std::string getFlavor() const override;
    // The action's text, then one line per slot with the inactive weapons greyed.
    std::string getProperties() const override;
    bool isAvailable() const override { return false; }

private:
    std::uint32_t activeWeaponIndex = 0;
    std::shared_ptr<Data> cycleData;
};

// Cycles by itself after the active weapon fired.
class CycleWeaponOnUse : public CycleWeapon {
public:
    explicit CycleWeaponOnUse(World& world);

    void onWeaponsUsed(const std::vector<Weapon*>& weapons) override;
};

} // namespace brennix::world::action
