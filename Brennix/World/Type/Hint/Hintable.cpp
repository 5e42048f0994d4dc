#include "Brennix/World/Type/Hint/Hintable.h"

#include "Brennix/World/Type/ActionReadings.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Type/TileReadings.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Type/Hint/LanguageText.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"

#include "Ferun/Core/Logger.h"

#include <boost/format.hpp>

namespace brennix::world {

HintParameters::HintParameters(const action::Action& action, std::string reason)
    : action(&action), format("Actions/" + actionBaseNameOf(action) + "Hint"), reason(std::move(reason))
{
}

std::string Hintable::getRequirements() const { return {}; }

std::string Hintable::getCost() const { return {}; }

std::string Hintable::getDescription() const { return {}; }

std::string Hintable::getDetailedProperties() const { return getProperties(); }

std::string Hintable::getName() const { return {}; }

std::string Hintable::getProperties() const { return {}; }

std::string Hintable::getFlavor() const { return {}; }

std::string Hintable::getUpkeep() const { return {}; }

namespace {

std::string withBreaks(const std::string& part) { return part.empty() ? part : part + "<br/><br/>"; }

} // namespace

std::string Hintable::getHint(const HintParameters& parameters) const
{
    const ferun::core::StringManager& strings = languageOf(*world);
    const Hintable* action = actionHintableOf(parameters.action);

    std::string name = getName();
    if (parameters.control != nullptr) {
        name += " [" + parameters.control->getBindingName(0) + "]";
    }
    const std::string tile = parameters.tile != nullptr ? " " + tileCoordinatesTextOf(*parameters.tile) : std::string();
    const std::string reason = parameters.reason.empty()
                                   ? std::string()
                                   : "<style color='GUI/Red'/>" + parameters.reason + "<style color='Default'/><br/><br/>";
    std::string requirements = action != nullptr ? withBreaks(action->getRequirements()) : std::string();
    requirements += withBreaks(getRequirements());
    const std::string description = withBreaks(getDescription());
    std::string properties;
    if (action != nullptr) {
        properties = withBreaks(parameters.detailed ? action->getDetailedProperties() : action->getProperties());
    }
    properties += withBreaks(parameters.detailed ? getDetailedProperties() : getProperties());
    std::string cost = action != nullptr ? action->getCost() : getCost();
    if (!cost.empty()) {
        cost = "<style name='Heading'/>" + strings.get("GUI/Cost") + "<style name='Default'/><br/>" + cost + "<br/><br/>";
    }
    std::string upkeep = getUpkeep();
    if (!upkeep.empty()) {
        upkeep = "<style name='Heading'/>" + strings.get("GUI/Upkeep") + "<style name='Default'/><br/>" + upkeep +
                 "<br/><br/>";
    }
    const std::string flavor = withBreaks(getFlavor());

    // A format text may use fewer than the nine parts: the others are dropped. A modder's text
    // that is no valid format, or asks for a tenth part, shows as it stands.
    const std::string& text = strings.get(parameters.format);
    std::string hint;
    try {
        boost::format format(text);
        format.exceptions(boost::io::all_error_bits ^ boost::io::too_many_args_bit);
        format % name % tile % reason % requirements % description % properties % cost % upkeep % flavor;
        hint = format.str();
    } catch (const boost::io::format_error& error) {
        warnUnfitText(parameters.format, "Hint format \"" + parameters.format + "\" is invalid: " + error.what());
        hint = text;
    }
    ferun::core::removeTrailingTags(hint);
    return hint;
}

std::string Hintable::getInfo() const
{
    HintParameters parameters("GUI/InfoFormat");
    parameters.detailed = true;
    return getHint(parameters);
}

} // namespace brennix::world
