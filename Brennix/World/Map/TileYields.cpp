#include "Brennix/World/Map/Tile.h"

#include "Brennix/World/Map/TileYieldTerms.h"
#include "Brennix/Constants.h"
#include "Brennix/World/Type/CityReadings.h"
#include "Brennix/World/Map/CitySiteSurvey.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Parameter/Option.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Type/UnitReadings.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Attribute/ValueFormat.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"

#include <boost/format.hpp>

#include <array>
#include <cmath>
#include <limits>

// How a tile's yields are shown (one fragment per resource, the line of all of them, the hover
// hint) and how the computer players value a tile: its estimated yield and its score as a site
// for a new city.

namespace brennix::world {

namespace {

const std::string separatorBlanks = "  ";

std::string text(const World& world, const std::string& key) { return languageOf(world).get(key, true); }

// The holder's active traits for the player whose types are shown on tiles.
std::vector<const Trait*> getTraitsShownOnTiles(const Traits& traits, const Player* player)
{
    std::vector<const Trait*> shown;
    for (const Trait* trait : traits.getActiveTraits(player)) {
        if (trait->getType().getVisibilityCategory() == TraitVisibilityCategory::Tile && trait->getType().isVisible()) {
            shown.push_back(trait);
        }
    }
    return shown;
}

} // namespace

std::string Tile::getAttributeHint(AttributeKind kind, const std::string& name, const std::string& suffix,
                                   const ModifierParameters& parameters, bool enabled) const
{
    if (!enabled) {
        return {};
    }
    Attribute attribute(kind, 0.0);
    modify(attribute, parameters);
    const World& world = getWorld();
    const std::string icon = text(world, "Attributes/" + name + "Icon");
    std::string hint;
    if (std::fabs(attribute.mult - 1.0) >= 0.001) {
        hint += icon;
        if (getFeatureByCategory(FeatureCategory::Resource) != nullptr) {
            hint += "<style color='GUI/Yellow'/>";
        }
        const auto percent = static_cast<int>(std::round((attribute.mult - 1.0) * 100.0));
        hint += "<nbsp/>" + ValueFormat(true, false, false, false, true).formatInt(percent) +
                "<style color='Default'/>%" + suffix;
    }
    if (std::fabs(attribute.add) >= 0.001) {
        const auto flat = static_cast<int>(std::round(attribute.add));
        hint += icon + "<nbsp/>" + ValueFormat(true, false, false, false, false).formatInt(flat) + suffix;
    }
    return hint;
}

std::string Tile::getYieldText(Player& player, bool lineBreaks) const
{
    const std::string separator = lineBreaks ? "<br/>" : separatorBlanks;
    const ModifierParameters parameters(*this);
    const Faction& faction = factionOf(player);
    GenericAttribute<attribute::BuildingSlots> slots;
    modify(slots, parameters);
    std::string line = text(getWorld(), "Attributes/BuildingSlotsIcon") + " " +
                       ferun::core::formatDecimal(slots.getValue(), 1, true) + separator;
    const struct {
        AttributeKind kind;
        const char* name;
        bool enabled;
    } yields[] = {
        {AttributeKind::Biomass, "Biomass", faction.usesBiomass()},
        {AttributeKind::BiomassOnConsume, "BiomassOnConsume", faction.usesBiomass()},
        {AttributeKind::Food, "Food", faction.usesFood()},
        {AttributeKind::Ore, "Ore", faction.usesOre()},
        {AttributeKind::Requisitions, "Requisitions", faction.usesRequisitions()},
        {AttributeKind::Energy, "Energy", faction.usesEnergy()},
        {AttributeKind::Research, "Research", faction.usesResearch()},
        {AttributeKind::Production, "Production", faction.usesProduction()},
        {AttributeKind::Influence, "Influence", faction.usesInfluence()},
        {AttributeKind::Loyalty, "Loyalty", faction.usesLoyalty()},
        {AttributeKind::Growth, "Growth", true},
        {AttributeKind::PopulationLimit, "PopulationLimit", true},
    };
    for (const auto& yield : yields) {
        line += getAttributeHint(yield.kind, yield.name, separator, parameters, yield.enabled);
    }
    return line;
}

std::string Tile::getHint() const
{
    const World& world = getWorld();
    Player& viewer = controlledPlayerOf(world);
    if (onMapEdge) {
        return "<style color='GUI/Red'/>" + text(world, "GUI/Inaccessible");
    }
    if (!hasExploredTile(viewer, *this)) {
        return text(world, "GUI/Unexplored");
    }
    const std::string bullet = "<br/><icon texture='GUI/Bullet'/>";
    std::string hint = "(" + ferun::core::toString(gridPosition.x) + ", " + ferun::core::toString(gridPosition.y) +
                       ", " + ferun::core::toString(level) + ")";
    const std::string yields = getYieldText(viewer, false);
    if (!yields.empty()) {
        hint += separatorBlanks + yields;
    }
    for (const Feature* feature : features) {
        const FeatureType* type = feature->findType();
        if (type == nullptr || !type->isVisible()) {
            continue;
        }
        hint += bullet + type->getLocalizedName();
        if (feature->getDuration() != 0.0) {
            const double remaining = feature->getDuration() - feature->getAge();
            hint += " " + (boost::format(text(world, "GUI/(Turns)")) % ferun::core::toString(remaining)).str();
        }
        if (!feature->isExplored()) {
            if (type->isExplorable()) {
                hint += " (" + text(world, "GUI/Unexplored") + ")";
            }
        } else if (feature->getExploreCooldown() > 0.0) {
            hint += " (" + text(world, "GUI/Charging") + " \u00B7 " +
                    (boost::format(text(world, "GUI/XTurns")) % ferun::core::toString(feature->getExploreCooldown())).str() +
                    ")";
        } else {
            hint += " (" + text(world, "GUI/Explored") + ")";
        }
        for (const Trait* trait : getTraitsShownOnTiles(feature->getTraits(), feature->getPlayer())) {
            hint += " " + trait->getType().getDescription();
        }
        // The city's marker speaks for the city: its lasting traits are told with it.
        if (city != nullptr && type->getCategory() == FeatureCategory::Building) {
            for (const Trait* trait : getTraitsShownOnTiles(cityTraitsOf(*city), findCityPlayer(*city))) {
                hint += " " + trait->getType().getDescription();
            }
        }
    }
    if (seesTile(viewer, *this)) {
        for (const Trait* trait : getTraitsShownOnTiles(getTraits(), getPlayer())) {
            hint += bullet + trait->getType().getLocalizedName();
        }
        // What befalls the city for a while (a siege, a festival) shows while the tile is seen.
        if (city != nullptr) {
            for (const Trait* trait : cityTraitsOf(*city).getActiveTraits(findCityPlayer(*city))) {
                if (trait->getDuration() != 0.0 && trait->getRemainingDuration() != 0.0) {
                    hint += bullet + trait->getName();
                }
            }
        }
        if (unit != nullptr && findUnitType(*unit) != nullptr) {
            hint += bullet + findUnitType(*unit)->getLocalizedName();
        }
    }
    return hint;
}

double Tile::getResourceYield(const Player& player) const
{
    if (level < 2) {
        return 0.0;
    }
    // The kinds the faction uses, in one walk of the modifiers.
    const TileYieldTerms::Weighing weighing = TileYieldTerms::getWeighing(player);
    if (weighing.used == 0) {
        return 0.0;
    }
    return TileYieldTerms(*this, weighing.used)
        .getYield(weighing, getFeatureByCategory(FeatureCategory::Resource) != nullptr,
                  getFeatureByCategory(FeatureCategory::WireWeed) != nullptr);
}

double Tile::getCitySiteScore(Player& player, std::vector<double>* yields) const
{
    return CitySiteSurvey(player, yields).score(*this);
}

} // namespace brennix::world
