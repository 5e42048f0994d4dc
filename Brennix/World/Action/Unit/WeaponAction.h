#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

#include <memory>
#include <string>

namespace brennix::world::action {

// The base of the actions bound to one named weapon of the unit. The weapon is found when the
// actor is set; the name, description, flavour and icon are the weapon's.
class WeaponAction : public UnitAction {
public:
    struct Data {
        std::string weaponSlotName;
    };

    explicit WeaponAction(World& world);
    WeaponAction(const WeaponAction& other);
    ~WeaponAction() override;

    // "weaponSlotName" (it also becomes the type name's variant); the rest to the unit action.
    void deserializeNode(const Node& node) override;
    void deserialize(const Node& node) override;
    using UnitAction::deserialize;

    // Binds the unit's weapon of the slot name, then re-applies the enabled state.
    void setActor(Actor* next) override;
    // Asserts "weapon".
    Weapon* getWeapon() const override;
    Weapon* findWeapon() const { return weapon; }
    const Data& getWeaponData() const { return *weaponData; }

    std::string getDefaultIcon() const override;
    std::string getName() const override;
    std::string getDescription() const override;
    std::string getFlavor() const override;
    // The action's own text, then the weapon's, read while the weapon is held by the action.
    std::string getProperties() const override;

protected:
    // The kinds whose texts are the action type's own.
    virtual bool usesOwnTexts() const { return false; }

private:
    std::shared_ptr<Data> weaponData;
    Weapon* weapon = nullptr;
};

} // namespace brennix::world::action
