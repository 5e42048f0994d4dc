#include "Brennix/World/Effects.h"

#include "Brennix/World/Attribute.h"
#include "Brennix/World/AttributeEffect.h"
#include "Brennix/World/EffectFactory.h"
#include "Brennix/World/ModifierParameters.h"
#include "Brennix/World/Upgrade.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Random.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

namespace {
const std::string lineBreak = "<br/>";

void trimBreaks(std::string& text)
{
    while (text.size() > lineBreak.size() &&
           text.compare(text.size() - lineBreak.size(), lineBreak.size(), lineBreak) == 0) {
        text.resize(text.size() - lineBreak.size());
    }
}

std::string getUpgradeSuffix(const Upgrade* upgrade)
{
    if (upgrade == nullptr) {
        return {};
    }
    return " (" + upgrade->getIconText(20, "GUI/Upgrade") + " " + upgrade->getLocalizedName() + ")";
}
} // namespace

Effects::Effects(World& world) : world(world) {}

Effects::~Effects() = default;

void Effects::deserializeNode(const Node& node) { world.getEffectFactory().create(node, attributeEffects); }

void Effects::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    for (const std::unique_ptr<AttributeEffect>& effect : attributeEffects) {
        attribute.modify(*effect, parameters);
    }
}

bool Effects::hasAttributeEffect(const Attribute& attribute) const
{
    for (const std::unique_ptr<AttributeEffect>& effect : attributeEffects) {
        if (attribute.matches(*effect)) {
            return true;
        }
    }
    return false;
}

bool Effects::affectsResources() const
{
    for (const std::unique_ptr<AttributeEffect>& effect : attributeEffects) {
        if (effect->affectsResources()) {
            return true;
        }
    }
    return false;
}

std::string Effects::getAttributeDescription(const ModifierParameters& parameters, const Upgrade* upgrade) const
{
    const std::string suffix = getUpgradeSuffix(upgrade);
    std::string description;
    for (const std::unique_ptr<AttributeEffect>& effect : attributeEffects) {
        const std::string line = effect->getDescription(parameters.t);
        if (line.empty()) {
            continue;
        }
        if (!description.empty()) {
            description += lineBreak;
        }
        description += line + suffix;
    }
    return description;
}

// The player, tile, trait and unit effects join with their entities; until then no effect of
// this list has a description of its own.
std::string Effects::getEffectDescription(const ModifierParameters&, const Upgrade*) const { return {}; }

std::string Effects::getDescription(const ModifierParameters& parameters, const Upgrade* upgrade) const
{
    std::string text;
    const std::string attributes = getAttributeDescription(parameters, upgrade);
    if (!attributes.empty()) {
        text += attributes + lineBreak;
    }
    const std::string others = getEffectDescription(parameters, upgrade);
    if (!others.empty()) {
        text += others + lineBreak;
    }
    trimBreaks(text);
    return text;
}

void RandomEffects::deserializeNode(const Node& node)
{
    if (node.first != "count") {
        Effects::deserializeNode(node);
        return;
    }
    const std::string& text = getNodeText(node);
    if (text.find('-') != std::string::npos) {
        FERUN_THROW("Invalid count \"" + text + "\".");
    }
    count = ferun::core::toUnsignedInt(text);
}

void RandomEffects::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    if (attributeEffects.empty()) {
        return;
    }
    // Every candidate weighs 100; a drawn effect of another kind leaves the accumulator alone.
    const std::uint64_t total = 100 * static_cast<std::uint64_t>(attributeEffects.size());
    for (std::uint32_t draw = 0; draw < count; ++draw) {
        const std::uint64_t roll = ferun::core::Random::getInt(std::uint64_t(0), total - 1);
        attribute.modify(*attributeEffects[static_cast<std::size_t>(roll / 100)], parameters);
    }
}

} // namespace brennix::world
