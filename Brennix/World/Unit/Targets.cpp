#include "Brennix/World/Unit/Targets.h"

#include "Brennix/World/Type/Areas.h"
#include "Brennix/World/Type/Unit/Target.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

Targets::Targets(World& world) : world(world) {}

Targets::~Targets() = default;

void Targets::load(const Node& node)
{
    for (const Node& child : node.second) {
        std::unique_ptr<Target> target;
        if (child.first == "target") {
            target = std::make_unique<Target>(world);
        } else if (child.first == "selfTarget") {
            target = std::make_unique<SelfTarget>(world);
        } else {
            FERUN_THROW("Invalid element \"" + child.first + "\".");
        }
        target->load(child);
        if (child.first == "target") {
            selectable = true;
        }
        targets.push_back(std::move(target));
    }
}

void Targets::clear()
{
    targets.clear();
    selectable = false;
}

std::string Targets::getDescription(const ModifierParameters& parameters) const
{
    std::string text;
    for (const std::unique_ptr<Target>& target : targets) {
        if (!text.empty()) {
            text += "<br/>";
        }
        text += target->getDescription(parameters);
    }
    return text;
}

std::string Targets::getProperties(const ModifierParameters& parameters) const
{
    std::string text;
    for (const std::unique_ptr<Target>& target : targets) {
        if (!text.empty()) {
            text += "<br/>";
        }
        if (const Areas* areas = target->getAreas()) {
            text += areas->getProperties(parameters);
        }
    }
    return text;
}

} // namespace brennix::world
