#pragma once

#include "Brennix/World/Type/ActorType.h"

#include <memory>

namespace brennix::world {

class Faction;
class Modifiers;

// The buildings of a city: which faction they belong to (the first part of the name), whether
// they may be switched off, and what modifies their production. A producing building type can
// sleep and skip.
class BuildingType : public ActorType {
public:
    BuildingType(World& world, const std::string& name, const std::filesystem::path& path);
    ~BuildingType() override;

    std::string getKeyPrefix() const override { return "Buildings/"; }
    void load() override;
    void unload() override {}
    void deserializeNode(const Node& node) override;
    // The lines of the type's modifiers, as for unit types.
    std::string getProperties(const ModifierParameters& parameters) const override;
    using Resource::getProperties;
    // What its actions and innate traits require.
    std::vector<const Upgrade*> getRequiredUpgrades() const override;

    bool isDisablable() const { return disablable; }
    // The building slots of a tile a building of the type takes.
    double getSlotsRequired() const;
    // Asserts "faction" for a type that has none.
    const Faction& getFaction() const;
    const Modifiers& getProductionModifiers() const { return *productionModifiers; }

private:
    bool disablable = true;
    const Faction* faction = nullptr;
    std::unique_ptr<Modifiers> productionModifiers;
};

} // namespace brennix::world
