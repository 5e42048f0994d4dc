#include "Brennix/World/Type/Areas.h"

#include "Brennix/World/Type/Area.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

Areas::Areas(World& world) : world(world) {}

Areas::~Areas() = default;

void Areas::load(const Node& node)
{
    clear();
    for (const Node& child : node.second) {
        if (child.first != "area") {
            FERUN_THROW("Invalid element \"" + child.first + "\".");
        }
        auto area = std::make_unique<Area>(world);
        area->load(child);
        areas.push_back(std::move(area));
    }
}

void Areas::clear() { areas.clear(); }

bool Areas::foldsOnTilesForAnyone(const Attribute& attribute) const
{
    const GenericAttribute<attribute::Radius> radius;
    for (const std::unique_ptr<Area>& area : areas) {
        // An area with no effect of the kind is passed by without its radius being asked.
        const Modifiers& modifiers = area->getModifiers();
        if (area->getAffects() == Area::Affects::Tile && modifiers.mayModify(attribute) &&
            (!modifiers.foldsForAnyone(attribute) || !modifiers.foldsForAnyone(radius))) {
            return false;
        }
    }
    return true;
}

std::string Areas::getDescription(const ModifierParameters& parameters) const
{
    std::string text;
    for (const std::unique_ptr<Area>& area : areas) {
        if (!text.empty()) {
            text += "<br/>";
        }
        text += area->getDescription(parameters);
    }
    return text;
}

std::string Areas::getProperties(const ModifierParameters& parameters) const
{
    std::string text;
    for (const std::unique_ptr<Area>& area : areas) {
        if (!text.empty()) {
            text += "<br/>";
        }
        text += area->getProperties(parameters);
    }
    return text;
}

} // namespace brennix::world
