#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/Constants.h"

#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/Type/City/CityType.h"
#include "Brennix/World/Type/City/CityTypeManager.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Type/TypeActions.h"
#include "Brennix/World/Type/Unit/UnitSpecifications.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/XMLLoader.h"

#include <boost/property_tree/ptree.hpp>

#include <map>

namespace brennix::world {

namespace {

// The member each flag, number and text key of a faction file sets.
struct Keys {
    std::map<std::string, bool Faction::*, std::less<>> flags;
    std::map<std::string, double Faction::*, std::less<>> numbers;
    std::map<std::string, std::string Faction::*, std::less<>> texts;
};

} // namespace

Faction::Faction(World& world, const std::string& name, const std::filesystem::path& path)
    : ActorType(world, name, path), modifiers(std::make_unique<Modifiers>()),
      startingUnits(std::make_unique<UnitSpecifications>(world))
{
}

Faction::~Faction()
{
    startingUnits.reset();
    modifiers.reset();
}

void Faction::load()
{
    const std::string prefix = getActionPrefix();
    action::Actions& actions = getActions();
    action::addFactionActions(actions, world, prefix);
    ferun::core::XMLLoader("faction", ferun::core::limits::maxDefinitionListLength).load(*this);
    ActorType::load();
}

void Faction::deserializeNode(const Node& node)
{
    static const Keys keys = {
        {
            {"auxiliary", &Faction::auxiliary},
            {"biomass", &Faction::biomass},
            {"energy", &Faction::energy},
            {"food", &Faction::food},
            {"influence", &Faction::influence},
            {"influencePopulationUpkeep", &Faction::influencePopulationUpkeep},
            {"loyalty", &Faction::loyalty},
            {"monolithicBuildings", &Faction::monolithicBuildings},
            {"ore", &Faction::ore},
            {"orePopulationUpkeep", &Faction::orePopulationUpkeep},
            {"playable", &Faction::playable},
            {"production", &Faction::production},
            {"requisitions", &Faction::requisitions},
            {"research", &Faction::research},
            {"startingCity", &Faction::startingCity},
            {"utopia", &Faction::utopia},
            {"walls", &Faction::walls},
        },
        {
            {"biomassPooling", &Faction::biomassPooling},
            {"energyPooling", &Faction::energyPooling},
            {"foodPooling", &Faction::foodPooling},
            {"influencePooling", &Faction::influencePooling},
            {"orePooling", &Faction::orePooling},
            {"requisitionsPooling", &Faction::requisitionsPooling},
            {"startingBiomass", &Faction::startingBiomass},
            {"startingEnergy", &Faction::startingEnergy},
            {"startingFood", &Faction::startingFood},
            {"startingInfluence", &Faction::startingInfluence},
            {"startingOre", &Faction::startingOre},
            {"startingRequisitions", &Faction::startingRequisitions},
            {"startingResearch", &Faction::startingResearch},
        },
        {
            {"actionsTitle", &Faction::actionsTitle},
            {"constructSound", &Faction::constructSound},
            {"image", &Faction::image},
            {"secondaryHeadquarters", &Faction::secondaryHeadquarters},
            {"lumveyGate", &Faction::lumveyGate},
        },
    };
    const std::string& key = node.first;
    const boost::property_tree::ptree& value = node.second;
    if (const auto flag = keys.flags.find(key); flag != keys.flags.end()) {
        this->*flag->second = readValue<bool>(value);
    } else if (const auto number = keys.numbers.find(key); number != keys.numbers.end()) {
        this->*number->second = readValue<double>(value);
    } else if (const auto text = keys.texts.find(key); text != keys.texts.end()) {
        this->*text->second = value.data();
    } else if (key == "buildingVariations") {
        buildingVariations = readValue<std::int32_t>(value);
    } else if (key == "modifiers") {
        modifiers->load(world, node);
    } else if (key == "music") {
        for (const Node& child : value) {
            if (child.first == "<xmlattr>") {
                continue;
            }
            const std::string track = child.second.get<std::string>("<xmlattr>.name");
            if (child.first == "mainTrack") {
                music.insert(music.begin(), track);
            } else if (child.first == "track") {
                music.push_back(track);
            }
        }
    } else if (key == "quests") {
        readQuests(node);
    } else if (key == "startingUnits") {
        startingUnits->deserialize(node);
    } else {
        ActorType::deserializeNode(node);
    }
}

std::string Faction::getImage() const { return "Images/" + (image.empty() ? getName() + "/Faction" : image); }

std::string Faction::getInfo() const { return Resource::getProperties() + "<br/><br/>" + getFlavor(); }

const CityType& Faction::getCityType() const { return cityTypeManagerOf(world).get(getName(), true); }

namespace {

double getStartingModifier(const World& world)
{
    const parameter::WorldParameters& parameters = worldParametersOf(world);
    return parameters.getPaceModifier() * parameters.getModifierOptions("startingResources").getActive().getModifier();
}

} // namespace

double Faction::getStartingBiomass() const { return startingBiomass * getStartingModifier(world); }

double Faction::getStartingEnergy() const { return startingEnergy * getStartingModifier(world); }

double Faction::getStartingFood() const { return startingFood * getStartingModifier(world); }

double Faction::getStartingInfluence() const { return startingInfluence * getStartingModifier(world); }

double Faction::getStartingOre() const { return startingOre * getStartingModifier(world); }

double Faction::getStartingRequisitions() const { return startingRequisitions * getStartingModifier(world); }

double Faction::getStartingResearch() const { return startingResearch * worldParametersOf(world).getPaceModifier(); }

bool Faction::isListedBefore(const Faction& other) const
{
    if (auxiliary != other.auxiliary) {
        return !auxiliary;
    }
    return compareByName(other);
}

std::string Faction::getActionsTitle() const
{
    return actionsTitle.empty() ? std::string() : languageOf(world).get(actionsTitle, true);
}

bool Faction::isSeatChoice() const { return (playable || auxiliary) && getName() != brennix::faction::neutral; }

std::string Faction::getShortFlavor() const { return languageOf(world).get("Factions/" + getName() + "ShortFlavor", true); }

std::string Faction::getLostFlavor() const { return languageOf(world).get("Factions/" + getName() + "LostFlavor", true); }

std::string Faction::getWonEliminationFlavor() const
{
    return languageOf(world).get("Factions/" + getName() + "WonEliminationFlavor", true);
}

std::string Faction::getWonQuestFlavor() const
{
    return languageOf(world).get("Factions/" + getName() + "WonQuestFlavor", true);
}

std::string Faction::getAttributeHint(const std::string& attribute) const
{
    if (const std::string* own = languageOf(world).find("Attributes/" + getName() + "/" + attribute + "Hint")) {
        return *own;
    }
    return languageOf(world).get("Attributes/" + attribute + "Hint", true);
}

} // namespace brennix::world
