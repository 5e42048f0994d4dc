#include "Brennix/World/Parameter/Option.h"

#include "Brennix/World/Parameter/ParameterReadings.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"

#include <boost/format.hpp>
#include <boost/property_tree/ptree.hpp>

#include <cmath>

namespace brennix::world::parameter {

std::string Option::getFactionLabel(const Faction& faction) const
{
    return parameter::getLanguage(faction).get(
        "WorldParameters/" + getOptionName() + std::to_string(id) + parameter::getResourceName(faction), true);
}

std::string Option::getFactionHint(const Faction& faction) const
{
    const std::string key = "WorldParameters/" + getOptionName() + std::to_string(id) + "FactionHint";
    const std::string* hint = parameter::getLanguage(faction).find(key);
    if (hint == nullptr) {
        return {};
    }
    // Texts come from mods too: one whose places do not fit is shown as written.
    try {
        boost::format format(*hint);
        format.exceptions(boost::io::all_error_bits ^ boost::io::too_many_args_bit);
        return (format % getFactionLabel(faction)).str();
    } catch (const boost::io::format_error&) {
        FERUN_LOG_WARNING("The text \"" + key + "\" is no format with one place; it is shown as written.");
        return *hint;
    }
}

ModifierOption::ModifierOption(std::uint32_t id, std::string name, const ferun::core::Serializable::Node& node)
    : Option(id), name(std::move(name)), modifier(readAttribute<double>(node.second, "modifier"))
{
}

Difficulty::Difficulty(std::uint32_t id, const ferun::core::Serializable::Node& node)
    : Option(id), levelModifier(readAttribute<double>(node.second, "levelModifier", 0.0)),
      loyaltyModifier(readAttribute<double>(node.second, "loyaltyModifier", 0.0))
{
}

Size::Size(std::uint32_t id, const ferun::core::Serializable::Node& node)
    : Option(id), recommendedPlayers(0)
{
    const std::string text = node.second.get<std::string>("<xmlattr>.dimension");
    dimension = text;
    // The generator walks every row and column, and a save holds every tile.
    const auto side = [](float value) {
        return value >= 1.0f && value <= static_cast<float>(ferun::core::limits::maxMapSide) &&
               value == std::floor(value);
    };
    if (!side(dimension.x) || !side(dimension.y)) {
        FERUN_THROW("Invalid map dimension \"" + text + "\": each side must be a whole number from 1 to " +
                    std::to_string(ferun::core::limits::maxMapSide) + ".");
    }
    if (static_cast<std::uint64_t>(dimension.x) * static_cast<std::uint64_t>(dimension.y) >
        ferun::core::limits::maxMapTiles) {
        FERUN_THROW("Invalid map dimension \"" + text + "\": more than " +
                    std::to_string(ferun::core::limits::maxMapTiles) + " tiles.");
    }
    recommendedPlayers = readAttribute<std::uint32_t>(node.second, "recommendedPlayers");
}

} // namespace brennix::world::parameter
