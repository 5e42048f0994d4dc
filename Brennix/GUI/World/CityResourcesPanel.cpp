#include "Brennix/GUI/World/CityResourcesPanel.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Menu/FormatText.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/SelectionControllerMessage.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Unit/ResourceBlocks.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Hint/HintBuilder.h"
#include "Brennix/World/Type/Attribute/ValueFormat.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/Label.h"

#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

namespace brennix::gui::world {

namespace bw = brennix::world;
namespace resource = brennix::world::resource;

namespace {

// Where a part of a city's yield comes from, with the line that names it.
enum class CitySource {
    buildings,
    adjacentBuildings,
    cities,
    destruction,
    difficulty,
    features,
    loyalty,
    population,
    shortage,
    tiles,
    units,
    utopia,
};

const char* citySourceKey(CitySource source)
{
    switch (source) {
    case CitySource::buildings:
        return "GUI/ResourceFromBuildings";
    case CitySource::adjacentBuildings:
        return "GUI/ResourceFromAdjacentBuildings";
    case CitySource::cities:
        return "GUI/ResourceFromCities";
    case CitySource::destruction:
        return "GUI/ResourceFromDestruction";
    case CitySource::difficulty:
        return "GUI/ResourceFromDifficulty";
    case CitySource::features:
        return "GUI/ResourceFromFeatures";
    case CitySource::loyalty:
        return "GUI/ResourceFromLoyalty";
    case CitySource::population:
        return "GUI/ResourceFromPopulation";
    case CitySource::shortage:
        return "GUI/ResourceFromShortage";
    case CitySource::tiles:
        return "GUI/ResourceFromTiles";
    case CitySource::units:
        return "GUI/ResourceFromUnits";
    case CitySource::utopia:
        return "GUI/ResourceFromUtopia";
    }
    return "";
}

// A source block that keeps no quantity Q (tiles yield only influence and loyalty) adds nothing.
template <typename Q, typename Block>
double cityPart(const resource::CityResources& resources)
{
    if constexpr (std::is_base_of_v<Q, Block>) {
        return resource::get<Q>(resource::block<Block>(resources));
    } else {
        return 0.0;
    }
}

template <typename Q>
double citySourceValue(const resource::CityResources& r, CitySource source)
{
    switch (source) {
    case CitySource::buildings:
        return cityPart<Q, resource::ResourcesFromBuildings>(r);
    case CitySource::adjacentBuildings:
        return cityPart<Q, resource::ResourcesFromAdjacentBuildings>(r);
    case CitySource::cities:
        return cityPart<Q, resource::ResourcesFromCities>(r);
    case CitySource::destruction:
        return cityPart<Q, resource::ResourcesFromDestruction>(r);
    case CitySource::difficulty:
        return cityPart<Q, resource::ResourcesFromDifficulty>(r);
    case CitySource::features:
        return cityPart<Q, resource::ResourcesFromFeatures>(r);
    case CitySource::loyalty:
        return cityPart<Q, resource::ResourcesFromLoyalty>(r);
    case CitySource::population:
        return cityPart<Q, resource::ResourcesFromPopulation>(r);
    case CitySource::shortage:
        return cityPart<Q, resource::ResourcesFromShortage>(r);
    case CitySource::tiles:
        return cityPart<Q, resource::ResourcesFromTiles>(r);
    case CitySource::units:
        return cityPart<Q, resource::ResourcesFromUnits>(r);
    case CitySource::utopia:
        return cityPart<Q, resource::ResourcesFromUtopia>(r);
    }
    return 0.0;
}

// What one row writes: its total's line and the lines of its sources, each with its value.
struct CityRowLines {
    const char* firstKey;
    double total;
    std::vector<std::pair<const char*, double>> breakdown;
};

template <typename Q>
CityRowLines cityRowLines(const resource::CityResources& r, const char* firstKey, std::initializer_list<CitySource> sources)
{
    CityRowLines lines{firstKey, resource::get<Q>(resource::block<resource::Resources>(r)), {}};
    for (const CitySource source : sources) {
        lines.breakdown.emplace_back(citySourceKey(source), citySourceValue<Q>(r, source));
    }
    return lines;
}

// The rows' names in the blueprint and their attribute; the icon is the attribute's.
struct CityRowName {
    const char* prefix;
    const char* attribute;
    bool hasContainer;
};

constexpr CityRowName cityRowNames[CityResourcesPanel::rowCount] = {
    {"biomass", "Biomass", true},          {"energy", "Energy", true},
    {"food", "Food", true},                {"growth", "Growth", false},
    {"loyalty", "Loyalty", false},         {"influence", "Influence", false},
    {"ore", "Ore", true},                  {"population", "Population", false},
    {"requisitions", "Requisitions", true}, {"research", "Research", false},
};

} // namespace

CityResourcesPanel::CityResourcesPanel(GUI& gui)
    : ferun::gui::Panel(gui, nullptr), worldHUD(*gui.getWorldScreen()->getWorldHUD())
{
    worldHUD.assignRegisteredComponent(*this, "cityResourcesPanel");
    for (std::size_t row = 0; row < rowCount; ++row) {
        const std::string prefix = cityRowNames[row].prefix;
        registerComponent(prefix + "AttributeLabel", attributeLabels[row]);
        if (cityRowNames[row].hasContainer) {
            registerComponent(prefix + "Container", containers[row]);
        }
        registerComponent(prefix + "ValueLabel", valueLabels[row]);
    }
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/CityResourcesPanel", true));
    setVisible(false, false, false);
    bw::World& world = worldHUD.getWorld();
    world.getBuildingManager().getListeners().add(static_cast<brennix::world::BuildingListener&>(*this));
    world.getCityManager().getListeners().add(static_cast<brennix::world::CityListener&>(*this));
    getSelectionController().getSelectionListeners().add(*this);
}

CityResourcesPanel::~CityResourcesPanel()
{
    getSelectionController().getSelectionListeners().remove(*this);
    bw::World& world = worldHUD.getWorld();
    world.getCityManager().getListeners().remove(static_cast<brennix::world::CityListener&>(*this));
    world.getBuildingManager().getListeners().remove(static_cast<brennix::world::BuildingListener&>(*this));
}

SelectionController& CityResourcesPanel::getSelectionController() const
{
    return worldHUD.getWorldScreen().getSelectionController();
}

void CityResourcesPanel::refresh(const bw::City& city)
{
    using S = CitySource;
    const bw::Faction& faction = city.getPlayer().getFaction();
    const resource::CityResources& r = city.getResources();
    const bw::ValueFormat labelFormat(true, false, false, false, true);
    const bw::ValueFormat plain(false, false, false, false, false);
    bw::HintBuilder builder(getStringManager(), bw::ValueFormat(true, true, false, false, true), true);

    const std::int64_t turns = r.getTurnsToGrow();
    const double populationLimit = resource::get<resource::PopulationLimit>(resource::block<resource::Resources>(r));
    const std::uint32_t required = city.getPopulationRequired();

    const CityRowLines lines[rowCount] = {
        cityRowLines<resource::BiomassPerTurn>(
            r, "GUI/ResourcePerTurn",
            {S::buildings, S::destruction, S::features, S::units, S::loyalty, S::population, S::shortage}),
        cityRowLines<resource::EnergyPerTurn>(
            r, "GUI/ResourcePerTurn",
            {S::buildings, S::adjacentBuildings, S::destruction, S::features, S::units, S::loyalty, S::shortage}),
        cityRowLines<resource::FoodPerTurn>(r, "GUI/ResourcePerTurn",
                                            {S::buildings, S::adjacentBuildings, S::destruction, S::features, S::units,
                                             S::loyalty, S::population, S::shortage}),
        cityRowLines<resource::GrowthPerTurn>(
            r, "GUI/ResourcePerTurn", {S::buildings, S::destruction, S::features, S::units, S::population, S::shortage}),
        cityRowLines<resource::Loyalty>(r, "GUI/ResourceTotal",
                                        {S::buildings, S::adjacentBuildings, S::utopia, S::cities, S::destruction,
                                         S::difficulty, S::features, S::units, S::population, S::shortage, S::tiles}),
        cityRowLines<resource::InfluencePerTurn>(r, "GUI/ResourcePerTurn",
                                                 {S::buildings, S::adjacentBuildings, S::destruction, S::features,
                                                  S::units, S::loyalty, S::population, S::shortage, S::tiles}),
        cityRowLines<resource::OrePerTurn>(r, "GUI/ResourcePerTurn",
                                           {S::buildings, S::adjacentBuildings, S::destruction, S::features, S::units,
                                            S::loyalty, S::population, S::shortage}),
        cityRowLines<resource::PopulationLimit>(r, "GUI/ResourceLimit",
                                                {S::buildings, S::destruction, S::features, S::units, S::shortage}),
        cityRowLines<resource::RequisitionsPerTurn>(
            r, "GUI/ResourcePerTurn",
            {S::buildings, S::destruction, S::features, S::units, S::loyalty, S::population, S::shortage}),
        cityRowLines<resource::ResearchPerTurn>(
            r, "GUI/ResourcePerTurn",
            {S::buildings, S::adjacentBuildings, S::destruction, S::features, S::units, S::loyalty, S::shortage}),
    };
    const bool shown[rowCount] = {faction.usesBiomass(), faction.usesEnergy(), faction.usesFood(), true, true, true,
                                  faction.usesOre(),     true,                 faction.usesRequisitions(), true};

    for (std::size_t row = 0; row < rowCount; ++row) {
        if (ferun::gui::Container* container = containers[row]) {
            container->setVisible(shown[row], true, true);
        }
        // A hidden row keeps its old texts.
        if (!shown[row]) {
            continue;
        }
        const std::string attribute = cityRowNames[row].attribute;
        const std::string attributeHint = faction.getAttributeHint(attribute);
        builder.clear();
        builder.addLine(attributeHint + "<br/>");
        if (row == growth) {
            builder.addLine(menu::formatText(getText(*this, "GUI/ResourceAccumulated"),
                                             plain.formatDouble(r.getGrowthProgress()) + "/" +
                                                 plain.formatDouble(resource::CityResources::growthPerStep)));
        }
        builder.addFormatted(lines[row].firstKey, lines[row].total);
        for (const auto& [key, value] : lines[row].breakdown) {
            // A source that adds nothing gets no line.
            if (value != 0.0) {
                builder.addFormatted(key, value);
            }
        }
        attributeLabels[row]->setHint(attributeHint);

        std::string valueText;
        if (row == population) {
            const std::string shortage =
                r.getPopulation() < required
                    ? "<style color='GUI/Red'/><icon texture='Icons/ResourceShortage' color='GUI/Red' height='20'/> "
                    : "";
            valueText = ferun::core::toString(static_cast<unsigned long long>(r.getPopulation())) + "/" +
                        ferun::core::toString(populationLimit) + " " +
                        menu::formatText(getText(*this, "GUI/(Required)"),
                                         shortage + ferun::core::toString(static_cast<unsigned long long>(required)) +
                                             "<style color='Default'/>");
        } else {
            valueText = labelFormat.formatDouble(lines[row].total);
            if (row == growth) {
                valueText += " " + menu::formatText(getText(*this, "GUI/(Turns)"),
                                                    ferun::core::toString(static_cast<long long>(turns)));
            }
        }
        const std::string icon = row == population ? "PopulationLimit" : attribute;
        valueLabels[row]->setCaption(ferun::core::UTF32String("<hint>" + builder.getText() +
                                                              "</hint><icon height='20' texture='Icons/Attributes/" +
                                                              icon + "'/> " + valueText));
    }
    setRearrangeRequired(true);
}

void CityResourcesPanel::onMessage(const bw::CityUpdatedMessage& message)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    bw::City* city = message.findEntity();
    if (city != nullptr && city == getSelectionController().getSelectedCity()) {
        refresh(*city);
    }
}

void CityResourcesPanel::onMessage(const UnitSelectedMessage&) { setVisible(false, true, true); }

void CityResourcesPanel::onMessage(const NothingSelectedMessage&) { setVisible(false, true, true); }

void CityResourcesPanel::onMessage(const CitySelectedMessage& message)
{
    refresh(message.selected);
    setVisible(true, true, true);
}

} // namespace brennix::gui::world
