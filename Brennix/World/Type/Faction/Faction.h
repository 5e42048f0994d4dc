#pragma once

#include "Brennix/World/Type/ActorType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brennix::world {

class CityType;
class Modifiers;
class UnitSpecifications;
namespace quest {
class Quest;
}

// The type of a player: which resources its economy uses and how its computer players pool
// them, what a player starts a game with (resources, units, a city), its modifiers, quests and
// music, its texts and images, and the flags that make it playable, auxiliary or special in its
// cities and buildings. Every faction also has the map tools of the world's editor: one per
// building, feature and unit type.
class Faction : public ActorType {
public:
    Faction(World& world, const std::string& name, const std::filesystem::path& path);
    ~Faction() override;

    std::string getKeyPrefix() const override { return "Factions/"; }
    // The editor's tools, then the file.
    void load() override;
    void deserializeNode(const Node& node) override;
    // "Images/" and the faction's own image, or "Images/<name>/Faction".
    std::string getImage() const override;
    // The properties, a blank line, the flavour.
    std::string getInfo() const override;
    // Factions are not built.
    double getBuildCost() const override { return 0.0; }

    // The city type of the faction's name; each faction needs one ("\"<name>\" does not
    // exist." otherwise).
    const CityType& getCityType() const;
    // The faction's starting stocks scaled by the game's pace and starting-resources choices;
    // research only by the pace.
    double getStartingBiomass() const;
    double getStartingEnergy() const;
    double getStartingFood() const;
    double getStartingInfluence() const;
    double getStartingOre() const;
    double getStartingRequisitions() const;
    double getStartingResearch() const;

    // Normal factions before auxiliary ones, then by shown name.
    bool isListedBefore(const Faction& other) const;

    // Texts: the actions panel's title; the lobby's short flavour; the texts of losing and of
    // winning by elimination or by quest; a resource's hint in the faction's own words when it
    // has them.
    std::string getActionsTitle() const;
    std::string getShortFlavor() const;
    std::string getLostFlavor() const;
    std::string getWonEliminationFlavor() const;
    std::string getWonQuestFlavor() const;
    std::string getAttributeHint(const std::string& attribute) const;

    bool isAuxiliary() const { return auxiliary; }
    // The resources the faction's economy has: setting a stock of one it lacks does nothing.
    bool usesBiomass() const { return biomass; }
    double getBiomassPooling() const { return biomassPooling; }
    std::int32_t getBuildingVariations() const { return buildingVariations; }
    const std::string& getConstructSound() const { return constructSound; }
    bool usesEnergy() const { return energy; }
    double getEnergyPooling() const { return energyPooling; }
    bool usesFood() const { return food; }
    double getFoodPooling() const { return foodPooling; }
    bool usesInfluence() const { return influence; }
    bool isInfluencePopulationUpkeep() const { return influencePopulationUpkeep; }
    double getInfluencePooling() const { return influencePooling; }
    bool usesLoyalty() const { return loyalty; }
    // The faction's own modifiers (the buildable list of the base stays empty).
    const Modifiers& getModifiers() const { return *modifiers; }
    bool isMonolithicBuildings() const { return monolithicBuildings; }
    // The main track first.
    const std::vector<std::string>& getMusic() const { return music; }
    bool usesOre() const { return ore; }
    bool isOrePopulationUpkeep() const { return orePopulationUpkeep; }
    double getOrePooling() const { return orePooling; }
    bool isPlayable() const { return playable; }
    // A lobby seat may hold it: a faction players lead, or one that stands in for a choice (the
    // draw by lot, watching, an empty seat). The neutral player's faction is nobody's seat.
    bool isSeatChoice() const;
    bool usesProduction() const { return production; }
    // In document order; the quest template registry owns them.
    const std::vector<const quest::Quest*>& getQuests() const { return quests; }
    bool usesRequisitions() const { return requisitions; }
    double getRequisitionsPooling() const { return requisitionsPooling; }
    bool usesResearch() const { return research; }
    const std::string& getSecondaryHeadquarters() const { return secondaryHeadquarters; }
    bool isStartingCity() const { return startingCity; }
    const UnitSpecifications& getStartingUnits() const { return *startingUnits; }
    bool isUtopia() const { return utopia; }
    bool isWalls() const { return walls; }
    const std::string& getLumveyGate() const { return lumveyGate; }

private:
    // Defined with the quests, which read their templates.
    void readQuests(const Node& node);

    std::string actionsTitle;
    bool auxiliary = false;
    bool biomass = false;
    double biomassPooling = 1.0;
    std::int32_t buildingVariations = 4;
    std::string constructSound;
    bool energy = false;
    double energyPooling = 1.0;
    bool food = false;
    double foodPooling = 1.0;
    // The compendium image; the resource's own image key is not used by factions.
    std::string image;
    bool influence = false;
    bool influencePopulationUpkeep = false;
    double influencePooling = 1.0;
    bool loyalty = false;
    // Read from "modifiers" instead of the buildable list of the base.
    std::unique_ptr<Modifiers> modifiers;
    bool monolithicBuildings = false;
    std::vector<std::string> music;
    bool ore = false;
    bool orePopulationUpkeep = false;
    double orePooling = 1.0;
    bool playable = false;
    bool production = false;
    std::vector<const quest::Quest*> quests;
    bool requisitions = false;
    double requisitionsPooling = 1.0;
    bool research = false;
    std::string secondaryHeadquarters;
    double startingBiomass = 0.0;
    bool startingCity = false;
    double startingEnergy = 0.0;
    double startingFood = 0.0;
    double startingInfluence = 0.0;
    double startingOre = 0.0;
    double startingRequisitions = 0.0;
    double startingResearch = 0.0;
    std::unique_ptr<UnitSpecifications> startingUnits;
    bool utopia = false;
    bool walls = true;
    std::string lumveyGate;
};

} // namespace brennix::world
