// The unit's hints and barks.
#include "Brennix/World/Unit/Unit.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Hint/HintBuilder.h"
#include "Brennix/World/Type/Attribute/ValueFormat.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/StringManager.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/PlayerQuests.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Type/Hint/LanguageText.h"

#include <boost/format.hpp>
#include <boost/locale/conversion.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace brennix::world {

namespace {

const std::string hintBullet = "<icon texture='GUI/Bullet'/>";

std::string lowerName(const ferun::core::StringManager& strings, const std::string& name)
{
    return boost::locale::to_lower(strings.get("Attributes/" + name), std::locale());
}

// One bullet line of an extra hint: the value, the attribute's icon and its lower-case name.
std::string bulletLine(const ferun::core::StringManager& strings, const std::string& value, const std::string& name)
{
    return hintBullet + value + " " + strings.get("Attributes/" + name + "Icon") + " " + lowerName(strings, name);
}

std::string wholeText(double value) { return ferun::core::toString(std::max(value, 0.0)); }

// "current/maximum" of rounded points, red when none are left.
std::string pointsText(double current, double maximum)
{
    const std::string color = current <= 0.0 ? "<style color='GUI/Red'/>" : std::string();
    return color + wholeText(std::round(current)) + "/" + wholeText(std::round(maximum)) + "<style color='Default'/>";
}

// The reductions the armour entry explains, in the order they are listed.
template <typename... Kinds>
void addReductions(HintBuilder& builder, const Unit& unit, const ModifierParameters& parameters,
                   const std::array<const char*, sizeof...(Kinds)>& names)
{
    const std::array<double, sizeof...(Kinds)> values{unit.getAttributeValue<Kinds>(0.0, parameters)...};
    for (std::size_t index = 0; index < names.size(); ++index) {
        builder.addPercent(names[index], values[index] >= 0.83 ? 0.83 : values[index]);
    }
}

} // namespace

std::string Unit::getPropertiesText() const
{
    const ferun::core::StringManager& strings = languageOf(getWorld());
    const ValueFormat mainFormat(true, true, false, false, false);
    HintBuilder builder(strings, mainFormat, false);
    const bool invulnerable = isInvulnerable();
    if (invulnerable) {
        builder.addLine(strings.get("GUI/Invulnerable"));
    } else {
        const double armor = getAttributeValue<attribute::Armor>(0.0);
        HintBuilder reductions(strings, ValueFormat(true, true, false, true, false), true);
        reductions.addPercent("ArmorDamageReduction", std::min(std::max(armor, 0.0), 10.0) / 12.0);
        const ModifierParameters parameters(const_cast<Unit&>(*this));
        addReductions<attribute::HeroDamageReduction, attribute::FeelNoPainDamageReduction,
                      attribute::CityDamageReduction, attribute::InvulnerableDamageReduction,
                      attribute::WitchfireDamageReduction, attribute::MeleeDamageReduction,
                      attribute::RangedDamageReduction, attribute::RangedInvulnerableDamageReduction>(
            reductions, *this, parameters,
            {"HeroDamageReduction", "FeelNoPainDamageReduction", "CityDamageReduction", "InvulnerableDamageReduction",
             "WitchfireDamageReduction", "MeleeDamageReduction", "RangedDamageReduction",
             "RangedInvulnerableDamageReduction"});
        builder.addAttribute("Armor", ferun::core::toString(armor), reductions.getText());

        const double maximum = getHitpointsMax();
        const std::string hitpointsHint =
            bulletLine(strings,
                       ferun::core::formatDecimal(std::min(std::ceil(10.0 * hitpoints) / 10.0, maximum), 1, false) +
                           "/" + ferun::core::formatDecimal(maximum, 1, false),
                       "Hitpoints") +
            "<br/>" +
            bulletLine(strings,
                       std::to_string(static_cast<unsigned>(std::max(0, getCurrentGroupSize()))) + "/" +
                           ferun::core::toString(getGroupSizeMax()),
                       "GroupSize") +
            "<br/>" + bulletLine(strings, mainFormat.formatPercent(getHealingRate()), "HealingRate");
        builder.addAttribute("Hitpoints",
                             wholeText(std::ceil(hitpoints - 0.01)) + "/" + wholeText(std::ceil(maximum - 0.01)),
                             hitpointsHint);

        const double moraleMax = getMoraleMax();
        std::string moraleHint =
            bulletLine(strings,
                       ferun::core::formatDecimal(morale, 1, false) + "/" + ferun::core::formatDecimal(moraleMax, 1, false),
                       "Morale") +
            "<br/>" +
            bulletLine(strings, mainFormat.formatPercent(getAttributeValue<attribute::MoraleRegeneration>(0.0)),
                       "MoraleRegeneration") +
            "<br/>" + bulletLine(strings, mainFormat.formatPercent(getMoraleLossFactor()), "MoraleLossFactor");
        const std::string bark = getBark();
        if (!bark.empty()) {
            moraleHint += "<br/><br/><style name='Italic'/>" + bark + "<style name='Default'/><br/>";
        }
        std::string moraleText;
        if (isBroken()) {
            moraleText = "<style color='GUI/Broken'/>";
        } else if (isShaken()) {
            moraleText = "<style color='GUI/Shaken'/>";
        }
        moraleText += wholeText(std::round(morale)) + "/" + wholeText(std::round(moraleMax)) + "<style color='Default'/>";
        builder.addAttribute("Morale", moraleText, moraleHint);
    }
    builder.addAttribute("Actions", pointsText(actionPoints, getActionPointsMax()), {});
    builder.addAttribute("Movement", pointsText(getMovement(), getMovementMax()), {});
    if (!invulnerable) {
        const double levelMax = getLevelMax();
        const double next = std::min(std::trunc(levelMax), static_cast<double>(getLevel() + 1));
        const std::string& format = strings.get("GUI/LevelHint");
        std::string levelHint;
        // A text that is no valid format for the three values shows as it stands.
        try {
            boost::format formatted(format);
            formatted.exceptions(boost::io::all_error_bits ^ boost::io::too_many_args_bit);
            levelHint = (formatted % ferun::core::formatDecimal(experience, 1, true) % getExperienceForLevel(next) %
                         ferun::core::formatDecimal(getDeathExperience(), 1, true))
                            .str();
        } catch (const boost::io::format_error& error) {
            warnUnfitText("GUI/LevelHint", "Format text \"GUI/LevelHint\" is invalid: " + std::string(error.what()));
            levelHint = format;
        }
        builder.addAttribute("Level", std::to_string(getLevel() + 1) + "/" + ferun::core::toString(levelMax + 1.0),
                             levelHint + "<br/>");
    }
    return builder.getText();
}

std::string Unit::getProperties() const { return transport != nullptr ? getPropertiesText() : std::string(); }

std::string Unit::getDetailedProperties() const
{
    const ferun::core::StringManager& strings = languageOf(getWorld());
    HintBuilder builder(strings, ValueFormat(true, true, false, false, true), false);
    const auto heading = [&strings](const std::string& key) {
        return "<style name='Heading'/>" + strings.get(key) + "<style name='Default'/><br/>";
    };
    builder.addLine(heading("GUI/Attributes"));
    builder.addValue("Armor", getAttributeValue<attribute::Armor>(0.0));
    builder.addValue("Hitpoints", std::round(getHitpointsMax()));
    builder.addValue("Morale", getAttributeValue<attribute::MoraleMax>(0.0));
    builder.addValue("Movement", getAttributeValue<attribute::MovementMax>(0.0));
    builder.addValue("Sight", getAttributeValue<attribute::Sight>(0.0));
    builder.addValue("ItemSlots", getAttributeValue<attribute::ItemSlots>(0.0));
    builder.addValue("CargoSlots", getAttributeValue<attribute::CargoSlots>(0.0));
    const std::string weaponLabels = getWeaponLabels();
    if (!weaponLabels.empty()) {
        builder.addLine("<br/><br/>" + heading("GUI/Weapons"));
        builder.addLine(weaponLabels);
    }
    const ModifierParameters parameters(const_cast<Unit&>(*this));
    const std::string traitHints = getTraitIconHintText(parameters, false);
    if (!traitHints.empty()) {
        builder.addLine("<br/><br/>" + heading("GUI/Traits"));
        builder.addLine(traitHints);
    }
    const std::string actionIcons = getActions().getIconsHint();
    if (!actionIcons.empty()) {
        builder.addLine("<br/><br/>" + heading("GUI/Actions"));
        builder.addLine(actionIcons);
    }
    return builder.getText();
}

std::string Unit::getUpkeep() const
{
    HintBuilder builder(languageOf(getWorld()), ValueFormat(), false);
    builder.addUpkeep("Biomass", -getAttributeValue<attribute::BiomassUpkeep>());
    builder.addUpkeep("Food", -getAttributeValue<attribute::FoodUpkeep>());
    builder.addUpkeep("Ore", -getAttributeValue<attribute::OreUpkeep>());
    builder.addUpkeep("Requisitions", -getAttributeValue<attribute::RequisitionsUpkeep>());
    builder.addUpkeep("Energy", -getAttributeValue<attribute::EnergyUpkeep>());
    builder.addUpkeep("Influence", -getAttributeValue<attribute::InfluenceUpkeep>());
    return builder.getText();
}

std::vector<std::string> Unit::getTraitIconHints(const ModifierParameters& parameters, bool all) const
{
    std::vector<std::string> hints = getTraits().getIconHints(TraitVisibilityCategory::Unit, parameters, all);
    const auto append = [&](const Traits& traits) {
        std::vector<std::string> more = traits.getIconHints(TraitVisibilityCategory::Unit, parameters, all);
        hints.insert(hints.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    };
    if (getTraits().isIncludingSurroundings()) {
        if (const Player* owner = findPlayer()) {
            append(traitableOf(*owner).getTraits());
        }
        if (tile != nullptr) {
            append(tile->getTraits());
            for (const Feature* feature : tile->getFeatures()) {
                append(feature->getTraits());
            }
        }
    }
    return hints;
}

std::string Unit::getTraitIconHintText(const ModifierParameters& parameters, bool all) const
{
    std::string text;
    for (const std::string& hint : getTraitIconHints(parameters, all)) {
        if (!text.empty()) {
            text += "  ";
        }
        text += hint;
    }
    return text;
}

namespace {

// Barks are words on screen, asked for by whatever shows a unit: their draws come from an engine
// of their own, so that looking at units never moves the draws of the world's rules.
ferun::core::Random::Engine& getBarkEngine()
{
    thread_local ferun::core::Random::Engine engine;
    return engine;
}

} // namespace

std::string Unit::getBarkText(const std::string& situation, int oneIn) const
{
    if (ferun::core::Random::getInt(getBarkEngine(), 0, std::max(oneIn, 1) - 1) != 0) {
        return {};
    }
    const ferun::core::Language& strings = languageOf(getWorld());
    const std::string typeName = findType() != nullptr ? findType()->ferun::core::XMLResource::getName() : std::string();
    const std::string* set = strings.find("Barks/" + typeName);
    const std::string key = "Barks/" + (set != nullptr ? *set : typeName) + ":" + situation;
    const std::string* countText = strings.find(key + "Count");
    if (countText == nullptr) {
        return {};
    }
    // A count that is no number, or 0, names no line: the situation stays silent.
    unsigned count = 0;
    try {
        count = ferun::core::toUnsignedInt(*countText);
    } catch (const std::exception&) {
        count = 0;
    }
    if (count == 0) {
        FERUN_LOG_WARNING("No barks for \"" + key + "\": \"" + key + "Count\" is not a positive number.");
        return {};
    }
    const int index =
        ferun::core::Random::getInt(getBarkEngine(), 0, static_cast<int>(std::min<unsigned>(count, 1u << 30)) - 1);
    return strings.get(key + "#" + std::to_string(index));
}

std::string Unit::getRelationBark(const Unit& other, int oneIn) const
{
    std::string bark;
    if (other.getTraits().get(trait::artefact) != nullptr) {
        bark = getBarkText("Artefact", oneIn);
    }
    if (!bark.empty()) {
        return bark;
    }
    const std::string typeName =
        other.findType() != nullptr ? other.findType()->ferun::core::XMLResource::getName() : std::string();
    const std::string factionName = factionOf(other.getPlayer()).ferun::core::XMLResource::getName();
    const bool enemy = areEnemies(other.getPlayer(), getPlayer());
    bark = getBarkText((enemy ? "EnemyUnit:" : "AlliedUnit:") + typeName, oneIn);
    if (bark.empty()) {
        bark = getBarkText((enemy ? "EnemyFaction:" : "AlliedFaction:") + factionName, oneIn);
    }
    return bark;
}

std::string Unit::getBark() const
{
    std::string bark;
    if (isBroken()) {
        bark = getBarkText("Broken", 1);
    }
    if (bark.empty() && isShaken()) {
        bark = getBarkText("Shaken", 1);
    }
    if (bark.empty() && tile != nullptr && tile->getFeatureByCategory(FeatureCategory::WireWeed) != nullptr) {
        bark = getBarkText("WireWeed", 1);
    }
    const double maximum = getHitpointsMax();
    if (bark.empty() && maximum > 0.0 && hitpoints / maximum <= 0.33) {
        bark = getBarkText("Hurt", 5);
    }
    if (bark.empty() && tile != nullptr) {
        for (const Tile* around : tile->getNeighborsInRangeCached(3)) {
            const Unit* other = around->getUnit();
            if (other != nullptr && other != this && other->findPlayer() != nullptr && seesTile(getPlayer(), *around)) {
                bark = getRelationBark(*other, 5);
                if (!bark.empty()) {
                    break;
                }
            }
        }
    }
    if (bark.empty() && tile != nullptr &&
        (tile->getFeatureByCategory(FeatureCategory::Building) != nullptr ||
         tile->getFeatureByCategory(FeatureCategory::Forest) != nullptr ||
         tile->getFeatureByCategory(FeatureCategory::HegemonRuins) != nullptr)) {
        bark = getBarkText("Cover", 5);
    }
    if (bark.empty() && findPlayer() != nullptr) {
        for (const std::string& name : playerQuestsOf(getPlayer()).getActiveQuestNames()) {
            bark = getBarkText("QuestStory" + name, 5);
            if (!bark.empty()) {
                break;
            }
        }
    }
    if (bark.empty()) {
        bark = getBarkText("Idle", 1);
    }
    return bark;
}

} // namespace brennix::world
