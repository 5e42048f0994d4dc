#pragma once

#include "Brennix/World/Type/ActorType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brennix::world {

class Faction;
class UnitModel;
class Weapon;

// The definition of a unit: its faction, how its members stand in formation, how it looks, the
// weapons it carries, how the map generator places it and how much it is worth, and, as an
// actor type, its actions, responses, modifiers and costs. Every unit type starts with the
// actions every unit has, before those its file adds.
class UnitType : public ActorType {
public:
    // How the members of a unit stand: rows of rowSize, deltaX and deltaY apart, displaced at
    // random by up to the randomisation.
    class Group : public ferun::core::Serializable {
    public:
        // The most members a squad may list: each is a model drawn on one tile.
        static constexpr std::int32_t maxSize = 64;

        // Any other key throws "Invalid node \"<key>\"".
        void deserializeNode(const Node& node) override;

        float getMemberDeltaX() const { return memberDeltaX; }
        float getMemberDeltaY() const { return memberDeltaY; }
        float getMemberDeltaRandomization() const { return memberDeltaRandomization; }
        std::int32_t getRowSize() const { return rowSize; }
        std::int32_t getSize() const { return size; }

    private:
        float memberDeltaX = 64.0f;
        float memberDeltaY = 64.0f;
        float memberDeltaRandomization = 0.0f;
        std::int32_t rowSize = 1;
        std::int32_t size = 1;
    };

    UnitType(World& world, const std::string& name, const std::filesystem::path& path);
    ~UnitType() override;

    std::string getKeyPrefix() const override { return "Units/"; }
    // The built-in actions, the file, then the faction of the name's first part when the file
    // names none.
    void load() override;
    void deserializeNode(const Node& node) override;
    // The lines of the type's modifiers; unit types have no "Properties" text.
    std::string getProperties(const ModifierParameters& parameters) const override;
    using Resource::getProperties;
    // What its actions, innate traits and weapons require.
    std::vector<const Upgrade*> getRequiredUpgrades() const override;
    const Attributable* getDefaultModifiers() const override;

    // Asserts "faction" and "model" when unset.
    const Faction& getFaction() const;
    const UnitModel& getModel() const;
    bool isHero() const;
    bool isArtefact() const;

    // The worth of a unit of the given cost: 2^(cost / 12 - 4) between whole steps of 12,
    // linear in between, times the strength modifier, doubled for heroes.
    double getValue(double cost) const;
    // The same for the type's own production cost, taken without the game's pace and
    // resource-cost choices, so those presets do not change a unit's worth.
    double getValue() const;

    const std::string& getDiscoveryQuest() const { return discoveryQuest; }
    const Group& getGroup() const { return group; }
    const UnitModel* findModel() const { return model.get(); }
    double getProductionWeight() const { return productionWeight; }
    std::int32_t getSpawnCountMax() const { return spawnCountMax; }
    std::int32_t getSpawnDistanceMin() const { return spawnDistanceMin; }
    std::int32_t getSpawnWeight() const { return spawnWeight; }
    double getStrengthModifier() const { return strengthModifier; }
    // The template weapons in document order; each knows its position.
    const std::vector<std::unique_ptr<Weapon>>& getWeapons() const { return weapons; }

private:
    std::string discoveryQuest;
    const Faction* faction = nullptr;
    Group group;
    std::unique_ptr<UnitModel> model;
    double productionWeight = 1.0;
    std::int32_t spawnCountMax = 7;
    std::int32_t spawnDistanceMin = 9;
    std::int32_t spawnWeight = 1;
    double strengthModifier = 1.0;
    std::vector<std::unique_ptr<Weapon>> weapons;
};

} // namespace brennix::world
