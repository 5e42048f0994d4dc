#include "Brennix/World/Area.h"

#include "Brennix/World/ModifierParameters.h"
#include "Brennix/World/PropertiesFilter.h"
#include "Ferun/Core/Exception.h"
#include "Brennix/World/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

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
    radius = readAttribute<std::uint32_t>(element, "radius", 0);
    radiusMax = readAttribute<std::int32_t>(element, "radiusMax", -1);
    radiusMin = readAttribute<std::int32_t>(element, "radiusMin", -1);
    excludeRadius = readAttribute<std::int32_t>(element, "excludeRadius", -1);
    if (const auto shapeText = element.get_optional<std::string>("<xmlattr>.shape")) {
        if (*shapeText == "Circle") {
            shape = Shape::Circle;
        } else if (*shapeText == "Cone") {
            shape = Shape::Cone;
        } else if (*shapeText == "Line") {
            shape = Shape::Line;
        } else {
            FERUN_THROW("Invalid shape \"" + *shapeText + "\".");
        }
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
    return static_cast<int>(std::trunc(getAttributeValue<attribute::Radius>(base, parameters)));
}

std::string Area::getProperties(const ModifierParameters& parameters) const
{
    std::string text = modifiers.getProperties(parameters, PropertiesFilter());
    static const std::string lineBreak = "<br/>";
    while (text.size() >= lineBreak.size() &&
           text.compare(text.size() - lineBreak.size(), lineBreak.size(), lineBreak) == 0) {
        text.resize(text.size() - lineBreak.size());
    }
    return text;
}

void Area::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    modifiers.modify(attribute, parameters);
}

} // namespace brennix::world
