#include "Brennix/World/City/BuildingGroupResources.h"

#include "Brennix/World/Type/ActionReadings.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingResources.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Hint/HintBuilder.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Type/Hint/LanguageText.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"

#include <boost/format.hpp>
#include <boost/locale/conversion.hpp>

#include <cmath>
#include <sstream>

namespace brennix::world::resource {

void BuildingGroupResources::reset()
{
    block<Resources>(*this).clear();
    block<ResourcesFromAdjacentBuildings>(*this).clear();
    block<ResourcesFromBuildings>(*this).clear();
    block<ResourcesFromDestruction>(*this).clear();
    block<ResourcesFromFeatures>(*this).clear();
    block<ResourcesFromLoyalty>(*this).clear();
    block<ResourcesFromShortage>(*this).clear();
}

void BuildingGroupResources::compute(std::uint32_t cityPopulationRequired)
{
    const City::PopulationRequiredMemo memo(group.getCity(), cityPopulationRequired);
    reset();
    for (Building* building : group.getBuildings()) {
        BuildingResources& record = building->getResources();
        record.update();
        block<Resources>(*this) += block<Resources>(record);
        block<ResourcesFromAdjacentBuildings>(*this) += block<ResourcesFromAdjacentBuildings>(record);
        block<ResourcesFromBuildings>(*this) += block<ResourcesFromBuildings>(record);
        block<ResourcesFromDestruction>(*this) += block<ResourcesFromDestruction>(record);
        block<ResourcesFromFeatures>(*this) += block<ResourcesFromFeatures>(record);
        block<ResourcesFromShortage>(*this) += block<ResourcesFromShortage>(record);
    }
    group.setUpdated();
}

void BuildingGroupResources::applyLoyalty()
{
    CityResources& city = group.getCity().getResources();
    const double factor = city.getLoyaltyFactor();
    auto scale = [&](auto quantity) {
        using Q = decltype(quantity);
        const double total = get<Q>(block<Resources>(*this));
        if (!(total > 0.0)) {
            return;
        }
        const double bonus = (factor - 1.0) * total;
        get<Q>(block<ResourcesFromLoyalty>(*this)) = bonus;
        get<Q>(block<Resources>(*this)) += bonus;
        get<Q>(block<Resources>(city)) += bonus;
        get<Q>(block<ResourcesFromLoyalty>(city)) += bonus;
    };
    scale(BiomassPerTurn{});
    scale(EnergyPerTurn{});
    scale(FoodPerTurn{});
    scale(InfluencePerTurn{});
    scale(OrePerTurn{});
    scale(ProductionPerTurn{});
    scale(RequisitionsPerTurn{});
    scale(ResearchPerTurn{});
}

namespace {

// A format text of one argument; a text that is no valid format shows as it stands.
std::string formatOne(const std::string& key, const std::string& text, const std::string& argument)
{
    try {
        boost::format format(text);
        format.exceptions(boost::io::all_error_bits ^ boost::io::too_many_args_bit);
        return (format % argument).str();
    } catch (const boost::io::format_error& error) {
        warnUnfitText(key, "Format text \"" + key + "\" is invalid: " + error.what());
        return text;
    }
}

std::string formatTwo(const std::string& key, const std::string& text, double first, const std::string& second)
{
    try {
        boost::format format(text);
        format.exceptions(boost::io::all_error_bits ^ boost::io::too_many_args_bit);
        return (format % first % second).str();
    } catch (const boost::io::format_error& error) {
        warnUnfitText(key, "Format text \"" + key + "\" is invalid: " + error.what());
        return text;
    }
}

} // namespace

template <typename Q>
std::string BuildingGroupResources::getEntry(const std::string& name, const char* firstLineKey) const
{
    const double total = get<Q>(block<Resources>(*this));
    if (total == 0.0) {
        return {};
    }
    World& world = group.getWorld();
    const ferun::core::StringManager& strings = languageOf(world);
    HintBuilder builder(strings, ValueFormat(true, true, false, true, true), true);
    const Faction& faction = factionOf(group.getPlayer());
    builder.addLine(faction.getAttributeHint(name) + "<br/>");
    if constexpr (std::is_same_v<Q, ProductionPerTurn>) {
        const Order& order = group.getCurrentOrder();
        const double cost = order.action != nullptr ? actionProductionCostOf(*order.action) : 0.0;
        const std::string progress = ferun::core::formatDecimal(group.getProgress(), 1, false) + "/" +
                                     ferun::core::formatDecimal(cost, 1, false);
        builder.addLine(formatOne("GUI/ResourceAccumulated", strings.get("GUI/ResourceAccumulated"), progress));
    }
    builder.addFormatted(firstLineKey, total);
    builder.addFormatted("GUI/ResourceFromBuildings", get<Q>(block<ResourcesFromBuildings>(*this)));
    builder.addFormatted("GUI/ResourceFromAdjacentBuildings", get<Q>(block<ResourcesFromAdjacentBuildings>(*this)));
    builder.addFormatted("GUI/ResourceFromDestruction", get<Q>(block<ResourcesFromDestruction>(*this)));
    builder.addFormatted("GUI/ResourceFromFeatures", get<Q>(block<ResourcesFromFeatures>(*this)));
    builder.addFormatted("GUI/ResourceFromLoyalty", get<Q>(block<ResourcesFromLoyalty>(*this)));
    builder.addFormatted("GUI/ResourceFromShortage", get<Q>(block<ResourcesFromShortage>(*this)));
    // Half away from zero; a negative total that rounds to zero keeps its sign. The icon stays on
    // the line of its value when the panel wraps the entries.
    return "<hint>" + builder.getText() + "</hint><icon height='20' texture='Icons/Attributes/" + name + "'/><nbsp/>" +
           ferun::core::toString(std::round(total)) + "<hint/>  ";
}

template <typename Q>
std::string BuildingGroupResources::getEntryWithShortage(const std::string& name, double factor,
                                                         std::string& shortageLines) const
{
    if (get<Q>(block<Resources>(*this)) < 0.0 && factor < 1.0) {
        const ferun::core::StringManager& strings = languageOf(group.getWorld());
        const std::string resource = boost::locale::to_lower(strings.get("Attributes/" + name), std::locale());
        shortageLines += formatTwo("GUI/ResourceShortage", strings.get("GUI/ResourceShortage"), (1.0 - factor) * 100.0,
                                   resource) +
                         "<br/>";
    }
    return getEntry<Q>(name, "GUI/ResourcePerTurn");
}

std::string BuildingGroupResources::getSummary() const
{
    const Player& player = group.getPlayer();
    const Faction& faction = factionOf(player);
    const PlayerResources& stock = resourcesOf(player);
    std::string row;
    std::string shortage;
    if (faction.usesProduction()) {
        row += getEntry<ProductionPerTurn>("Production", "GUI/ResourcePerTurn");
    }
    row += getEntry<PopulationLimit>("PopulationLimit", "GUI/ResourceLimit");
    row += getEntry<GrowthPerTurn>("Growth", "GUI/ResourcePerTurn");
    if (faction.usesFood()) {
        row += getEntryWithShortage<FoodPerTurn>("Food", stock.getFoodShortageFactor(), shortage);
    }
    if (faction.usesOre()) {
        row += getEntryWithShortage<OrePerTurn>("Ore", stock.getOreShortageFactor(), shortage);
    }
    if (faction.usesRequisitions()) {
        row += getEntryWithShortage<RequisitionsPerTurn>("Requisitions", stock.getRequisitionsShortageFactor(), shortage);
    }
    if (faction.usesBiomass()) {
        row += getEntryWithShortage<BiomassPerTurn>("Biomass", stock.getBiomassShortageFactor(), shortage);
    }
    if (faction.usesEnergy()) {
        row += getEntryWithShortage<EnergyPerTurn>("Energy", stock.getEnergyShortageFactor(), shortage);
    }
    if (faction.usesResearch()) {
        row += getEntry<ResearchPerTurn>("Research", "GUI/ResourcePerTurn");
    }
    if (faction.usesInfluence()) {
        row += getEntryWithShortage<InfluencePerTurn>("Influence", stock.getInfluenceShortageFactor(), shortage);
    }
    if (faction.usesLoyalty()) {
        row += getEntry<Loyalty>("Loyalty", "GUI/ResourceTotal");
    }
    if (!shortage.empty()) {
        while (shortage.size() >= 5 && shortage.compare(shortage.size() - 5, 5, "<br/>") == 0) {
            shortage.erase(shortage.size() - 5);
        }
        const ferun::core::StringManager& strings = languageOf(group.getWorld());
        row = "<hint><style name='Title'/>" + strings.get("GUI/ResourceShortageTitle") + "<br/><style name='Default'/>" +
              shortage + "</hint><icon texture='Icons/ResourceShortage' color='GUI/Red' height='20'/>  " + row;
    }
    if (row.size() >= 2) {
        row.erase(row.size() - 2);
    }
    return row;
}

} // namespace brennix::world::resource
