#include "Brennix/World/Type/Area.h"

#include "Brennix/World/Type/ActionReadings.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Hint/LanguageText.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"
#include "Brennix/World/Type/PropertiesFilter.h"
#include "Ferun/Core/Exception.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Brennix/World/Type/Attribute/BoundedCount.h"
#include "Ferun/Core/Limits.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cmath>

namespace brennix::world {

Area::Area(World& world) : world(world) {}

Area::~Area() = default;

void Area::load(const Node& node)
{
    const boost::property_tree::ptree& element = node.second;
    const std::string affectsText = element.get<std::string>("<xmlattr>.affects");
    static const std::pair<const char*, Affects> affectsNames[] = {
        {"City", Affects::City}, {"Player", Affects::Player},         {"Tile", Affects::Tile},
        {"Unit", Affects::Unit}, {"UnitAction", Affects::UnitAction}, {"Weapon", Affects::Weapon}};
    affects = Affects::None;
    for (const auto& [text, value] : affectsNames) {
        if (affectsText == text) {
            affects = value;
        }
    }
    if (affects == Affects::None) {
        FERUN_THROW("Invalid affects \"" + affectsText + "\".");
    }
    // A minus sign is refused: the checked reader never wraps it into a huge radius.
    const auto radiusNode = element.get_child_optional("<xmlattr>.radius");
    if (radiusNode && radiusNode->data().find('-') != std::string::npos) {
        radius = readValue<std::uint32_t>(*radiusNode);
    }
    radius = readAttribute<std::uint32_t>(element, "radius", 0);
    radiusMax = readAttribute<std::int32_t>(element, "radiusMax", -1);
    radiusMin = readAttribute<std::int32_t>(element, "radiusMin", -1);
    excludeRadius = readAttribute<std::int32_t>(element, "excludeRadius", -1);
    // A radius sizes the loops over the area's tiles.
    const std::int64_t limit = ferun::core::limits::maxDefinitionCount;
    const std::pair<const char*, std::int64_t> radii[] = {
        {"radius", radius}, {"radiusMax", radiusMax}, {"radiusMin", radiusMin}, {"excludeRadius", excludeRadius}};
    for (const auto& [bounded, value] : radii) {
        if (value > limit || value < -limit) {
            FERUN_THROW("Invalid " + std::string(bounded) + " " + std::to_string(value) + ": beyond the limit of " +
                        std::to_string(limit) + ".");
        }
    }
    if (const auto shapeText = element.get_optional<std::string>("<xmlattr>.shape")) {
        // Cones and lines are named in the data's vocabulary but have no tiles.
        if (*shapeText != "Circle") {
            FERUN_THROW("Invalid shape \"" + *shapeText + "\".");
        }
        shape = Shape::Circle;
    }
    for (const Node& child : element) {
        if (child.first == "<xmlattr>") {
            continue;
        }
        if (child.first == "modifiers") {
            modifiers.load(world, child);
        } else {
            FERUN_THROW("Invalid element \"" + child.first + "\".");
        }
    }
}

int Area::getRadius(const ModifierParameters& parameters) const
{
    double base = radius;
    if (radiusMin >= 0 && radiusMax >= 0) {
        const double t = parameters.t;
        base = std::round(radiusMax * t + (1.0 - t) * radiusMin);
    }
    return static_cast<int>(
        toBoundedCount(getAttributeValue<attribute::Radius>(base, parameters), ferun::core::limits::maxDefinitionCount));
}

std::vector<Tile*> Area::getTiles(const Tile& centre, const ModifierParameters& parameters) const
{
    if (shape != Shape::Circle) {
        FERUN_THROW("Not implemented.");
    }
    return centre.getTilesInRangeWithSelf(getRadius(parameters), excludeRadius);
}

bool Area::contains(const Tile& tile, const Tile& centre, const ModifierParameters& parameters) const
{
    const std::vector<Tile*> tiles = getTiles(centre, parameters);
    return std::find(tiles.begin(), tiles.end(), &tile) != tiles.end();
}

namespace {

// Gives the parameters back the condition parameters they came with, however the area ends.
class ConditionParametersGuard {
public:
    explicit ConditionParametersGuard(ModifierParameters& parameters)
        : parameters(parameters), saved(parameters.conditionParameters)
    {
    }
    ConditionParametersGuard(const ConditionParametersGuard&) = delete;
    ConditionParametersGuard& operator=(const ConditionParametersGuard&) = delete;
    ~ConditionParametersGuard() { parameters.conditionParameters = saved; }

    const ConditionParameters* getSaved() const { return saved; }

private:
    ModifierParameters& parameters;
    const ConditionParameters* saved;
};

// The unit the action may affect: immune ones are skipped, the others hear of it first.
bool admits(const action::Action* action, Unit& unit)
{
    if (action == nullptr) {
        return true;
    }
    if (unit.isImmuneTo(*action)) {
        return false;
    }
    onActionAffected(const_cast<action::Action&>(*action), unit);
    return true;
}

} // namespace

void Area::modify(const Tile& centre, ModifierParameters& parameters, const action::Action* action) const
{
    const ConditionParametersGuard guard(parameters);
    for (Tile* tile : getTiles(centre, parameters)) {
        switch (affects) {
        case Affects::City:
            if (City* city = tile->getCity()) {
                parameters.conditionParameters = guard.getSaved();
                modifiers.modify(*city, parameters);
                city->setUpdated();
            }
            break;
        case Affects::Player:
            if (Unit* unit = tile->getUnit()) {
                Player& player = unit->getPlayer();
                const UnitConditionParameters conditions(*unit);
                parameters.conditionParameters = &conditions;
                modifiers.modify(player, parameters);
                markPlayerUpdated(player);
            }
            break;
        case Affects::Tile: {
            const TileConditionParameters conditions(*tile);
            parameters.conditionParameters = &conditions;
            modifiers.modify(*tile, parameters);
            tile->setUpdated();
            break;
        }
        case Affects::Unit: {
            Unit* unit = parameters.sourceUnit != nullptr && parameters.sourceUnit->findTile() == tile
                             ? parameters.sourceUnit
                             : tile->getUnit();
            if (unit == nullptr || !admits(action, *unit)) {
                break;
            }
            const UnitConditionParameters conditions(*unit);
            parameters.conditionParameters = &conditions;
            modifiers.modify(*unit, parameters);
            break;
        }
        case Affects::UnitAction: {
            Unit* unit = tile->getUnit();
            if (unit == nullptr || !admits(action, *unit)) {
                break;
            }
            // A copy: an effect may change the unit's list of actions.
            const std::vector<action::Action*> actions = unit->getActions().getActions();
            for (action::Action* affected : actions) {
                const ActionConditionParameters conditions(affected);
                parameters.conditionParameters = &conditions;
                modifiers.modify(*affected, tile, parameters);
            }
            break;
        }
        case Affects::Weapon: {
            Unit* unit = tile->getUnit();
            if (unit == nullptr || !admits(action, *unit)) {
                break;
            }
            for (Weapon* weapon : unit->getWeapons()) {
                const WeaponConditionParameters conditions(weapon);
                parameters.conditionParameters = &conditions;
                modifiers.modify(static_cast<Traitable&>(*weapon), parameters);
            }
            break;
        }
        case Affects::None:
            break;
        }
        parameters.conditionParameters = guard.getSaved();
    }
}

std::string Area::getRadiusText(const ModifierParameters& parameters) const
{
    const ferun::core::Language& language = languageOf(world);
    const double t = parameters.t;
    if (radiusMin >= 0 && radiusMax >= 0 && t > -1.0 && t < 0.0) {
        const std::string range = ferun::core::toString(getAttributeValue<attribute::Radius>(radiusMin, parameters)) +
                                  "..." +
                                  ferun::core::toString(getAttributeValue<attribute::Radius>(radiusMax, parameters));
        return formatLanguageText(language, "GUI/RadiusTiles", {range});
    }
    const std::string value = ferun::core::toString(getRadius(parameters));
    if (value == "0") {
        return {};
    }
    return formatLanguageText(language, value == "1" ? "GUI/RadiusTile" : "GUI/RadiusTiles", {value});
}

std::string Area::getDescription(const ModifierParameters& parameters) const
{
    std::string text = getRadiusText(parameters);
    ferun::core::removeTrailing("<br/>", text);
    return text;
}

std::string Area::getProperties(const ModifierParameters& parameters) const
{
    std::string text = modifiers.getProperties(parameters, PropertiesFilter());
    ferun::core::removeTrailing("<br/>", text);
    return text;
}

void Area::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    modifiers.modify(attribute, parameters);
}

} // namespace brennix::world
