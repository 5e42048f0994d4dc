#include "Brennix/World/Type/Unit/Target.h"

#include "Brennix/World/Type/Areas.h"
#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Type/Hint/LanguageText.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"

#include <boost/property_tree/ptree.hpp>

#include <initializer_list>
#include <vector>

namespace brennix::world {

namespace {

// A range bound: an unsigned number, or -1 for no bound. Anything else keeps the current value.
std::uint32_t readBound(const boost::property_tree::ptree& element, const char* name, std::uint32_t current)
{
    const auto value = element.get_child_optional(std::string("<xmlattr>.") + name);
    if (!value) {
        return current;
    }
    try {
        return readValue<std::uint32_t>(*value);
    } catch (const boost::property_tree::ptree_error&) {
    }
    try {
        if (readValue<std::int32_t>(*value) == -1) {
            return Target::unbounded;
        }
    } catch (const boost::property_tree::ptree_error&) {
    }
    return current;
}

std::string formatRange(const World& world, const std::string& key, std::initializer_list<std::uint32_t> values)
{
    std::vector<std::string> texts;
    for (const std::uint32_t value : values) {
        texts.push_back(ferun::core::toString(value));
    }
    if (texts.size() == 1) {
        return formatLanguageText(languageOf(world), key, {texts[0]});
    }
    return formatLanguageText(languageOf(world), key, {texts[0], texts[1]});
}

} // namespace

Target::Target(World& world, std::uint32_t rangeMax) : rangeMax(rangeMax), world(world) {}

Target::~Target() = default;

void Target::load(const Node& node)
{
    const boost::property_tree::ptree& element = node.second;
    lineOfSight = readAttribute<bool>(element, "lineOfSight", lineOfSight);
    melee = readAttribute<bool>(element, "melee", melee);
    sighted = readAttribute<bool>(element, "sighted", sighted);
    rangeMax = readBound(element, "rangeMax", rangeMax);
    rangeMin = readBound(element, "rangeMin", rangeMin);
    for (const Node& child : element) {
        if (child.first == "<xmlattr>") {
            continue;
        }
        if (child.first == "areas") {
            auto next = std::make_unique<Areas>(world);
            next->load(child);
            areas = std::move(next);
        } else if (child.first == "conditions") {
            auto next = std::make_unique<Conditions>(world);
            next->deserialize(child);
            conditions = std::move(next);
        } else {
            FERUN_THROW("Invalid element \"" + child.first + "\".");
        }
    }
}

std::string Target::getRangeText() const
{
    if (rangeMin == 0) {
        return rangeMax == unbounded ? std::string() : formatRange(world, "GUI/RangeTilesMax", {rangeMax});
    }
    return formatRange(world, "GUI/RangeTilesMinMax", {rangeMin, rangeMax});
}

Tile* Target::getTile(const Unit& unit) const
{
    if (Tile* target = unit.getCurrentOrder().target) {
        return target;
    }
    return &unit.getTile();
}

std::string Target::getDescription(const ModifierParameters& parameters) const
{
    std::string text = getRangeText();
    if (!text.empty()) {
        text += "<br/>";
    }
    if (areas != nullptr) {
        text += areas->getDescription(parameters);
    }
    ferun::core::removeTrailing("<br/>", text);
    return text;
}

Tile* SelfTarget::getTile(const Unit& unit) const { return &unit.getTile(); }

std::string SelfTarget::getRangeText() const { return languageOf(world).get("GUI/RangeSelf", true); }

} // namespace brennix::world
