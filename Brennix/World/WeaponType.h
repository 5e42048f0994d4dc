#pragma once

#include "Brennix/World/Attributable.h"
#include "Brennix/World/Resource.h"

#include <memory>

namespace brennix::world {

class Modifiers;

// The definition of a weapon: its icon and modifiers, and whether the carrying unit's modifiers
// act on it. Its model and target (range, sight, areas) join with the weapons.
class WeaponType : public Attributable, public Resource {
public:
    WeaponType(World& world, const std::string& name, const std::filesystem::path& path);
    ~WeaponType() override;

    std::string getKeyPrefix() const override { return "Weapons/"; }
    std::string getIcon() const override;
    void load() override;
    void deserializeNode(const Node& node) override;

    void modify(Attribute& attribute, const ModifierParameters& parameters) const override;
    using Attributable::modify;

    bool isAttributesModifiedByUnit() const { return attributesModifiedByUnit; }
    const Modifiers& getModifiers() const { return *modifiers; }

private:
    bool attributesModifiedByUnit = true;
    std::string weaponIcon;
    std::unique_ptr<Modifiers> modifiers;
};

} // namespace brennix::world
