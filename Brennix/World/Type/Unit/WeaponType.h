#pragma once

#include "Brennix/World/Type/Attribute/Attributable.h"
#include "Brennix/World/Type/Resource.h"

#include <cstdint>
#include <memory>

namespace brennix::world {

class Modifiers;
class Target;
class WeaponModel;

// The definition of a weapon: its icon, how it looks when it fires, what and how far it can
// attack, the modifiers through which it changes attributes, and whether the carrying unit's
// modifiers act on it too.
class WeaponType : public Attributable, public Resource {
public:
    WeaponType(World& world, const std::string& name, const std::filesystem::path& path);
    ~WeaponType() override;

    std::string getKeyPrefix() const override { return "Weapons/"; }
    // "Icons/" and the type's own icon name when it has one.
    std::string getIcon() const override;
    void load() override;
    void deserializeNode(const Node& node) override;

    void modify(Attribute& attribute, const ModifierParameters& parameters) const override;
    using Attributable::modify;

    // The target's bounds through the type's RangeMax and RangeMin modifiers, truncated.
    std::int32_t getRangeMax() const;
    std::int32_t getRangeMin() const;

    bool isAttributesModifiedByUnit() const { return attributesModifiedByUnit; }
    const Modifiers& getModifiers() const { return *modifiers; }
    // Null when the type names none.
    const WeaponModel* getModel() const { return model.get(); }
    const Target& getTarget() const { return *target; }

private:
    bool attributesModifiedByUnit = true;
    // The weapon's own icon name below "Icons/"; the resource's icon key is not used.
    std::string icon;
    std::unique_ptr<WeaponModel> model;
    std::unique_ptr<Modifiers> modifiers;
    std::unique_ptr<Target> target;
};

} // namespace brennix::world
