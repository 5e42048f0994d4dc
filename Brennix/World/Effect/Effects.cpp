#include "Brennix/World/Type/Effects.h"

#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Effect/AddTraitEffect.h"
#include "Brennix/World/Type/Attribute/AttributeEffect.h"
#include "Brennix/World/Type/Attribute/AttributeKind.h"
#include "Brennix/World/Effect/EffectFactory.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Effect/PlayerEffect.h"
#include "Brennix/World/Effect/RemoveTraitEffect.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Effect/TileEffect.h"
#include "Brennix/World/Effect/TraitEffect.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Effect/UnitEffect.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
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

static_assert(attributeKindCount <= 256, "every attribute kind has a bit of the kind set");

Effects::Effects(World& world) : world(world) {}

Effects::~Effects() = default;

void Effects::deserialize(ferun::core::Packet&) {}

void Effects::serialize(ferun::core::Packet&) const {}

void Effects::deserializeNode(const Node& node)
{
    effectFactoryOf(world).create(node, attributeEffects, playerEffects, tileEffects, traitEffects, unitEffects);
    attributeKinds.reset();
    for (const std::unique_ptr<AttributeEffect>& effect : attributeEffects) {
        attributeKinds.set(static_cast<std::size_t>(effect->getKind()));
    }
}

void Effects::affect(Unit& unit, const ModifierParameters& parameters) const
{
    for (const std::unique_ptr<UnitEffect>& effect : unitEffects) {
        effect->affect(unit, parameters);
    }
    for (const std::unique_ptr<TraitEffect>& effect : traitEffects) {
        effect->affect(unit, parameters);
        effect->affect(static_cast<Traitable&>(unit), parameters);
    }
}

void Effects::affect(Traitable& holder, const ModifierParameters& parameters) const
{
    for (const std::unique_ptr<TraitEffect>& effect : traitEffects) {
        effect->affect(holder, parameters);
    }
}

void Effects::affect(Tile& tile, const ModifierParameters& parameters) const
{
    for (const std::unique_ptr<TileEffect>& effect : tileEffects) {
        effect->affect(tile, parameters);
    }
    for (const std::unique_ptr<TraitEffect>& effect : traitEffects) {
        effect->affect(tile, parameters);
        effect->affect(static_cast<Traitable&>(tile), parameters);
    }
}

void Effects::affect(Player& player, const ModifierParameters& parameters) const
{
    for (const std::unique_ptr<PlayerEffect>& effect : playerEffects) {
        effect->affect(player, parameters);
    }
    for (const std::unique_ptr<TraitEffect>& effect : traitEffects) {
        effect->affect(player, parameters);
        effect->affect(traitableOf(player), parameters);
    }
}

std::vector<std::pair<const TraitType*, bool>> Effects::getTraitChanges() const
{
    std::vector<std::pair<const TraitType*, bool>> changes;
    for (const std::unique_ptr<TraitEffect>& effect : traitEffects) {
        const TraitType* type = effect->findTraitType();
        if (type == nullptr) {
            continue;
        }
        if (dynamic_cast<const AddTraitEffect*>(effect.get()) != nullptr) {
            changes.emplace_back(type, true);
        } else if (dynamic_cast<const RemoveTraitEffect*>(effect.get()) != nullptr) {
            changes.emplace_back(type, false);
        }
    }
    return changes;
}

void Effects::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    for (const std::unique_ptr<AttributeEffect>& effect : attributeEffects) {
        attribute.modify(*effect, parameters);
    }
}

bool Effects::hasAttributeEffect(const Attribute& attribute) const { return attribute.matchesAnyOf(attributeKinds); }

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

namespace {
// A separator before every line once there is text, also before an empty line.
template <typename K>
void describe(const std::vector<std::unique_ptr<K>>& effects, const ModifierParameters& parameters,
              const std::string& suffix, std::string& description)
{
    for (const std::unique_ptr<K>& effect : effects) {
        if (!description.empty()) {
            description += lineBreak;
        }
        description += effect->getDescription(parameters) + suffix;
    }
}
} // namespace

std::string Effects::getEffectDescription(const ModifierParameters& parameters, const Upgrade* upgrade) const
{
    const std::string suffix = getUpgradeSuffix(upgrade);
    std::string description;
    describe(playerEffects, parameters, suffix, description);
    describe(tileEffects, parameters, suffix, description);
    describe(traitEffects, parameters, suffix, description);
    describe(unitEffects, parameters, suffix, description);
    return description;
}

void Effects::createWeapons(std::vector<std::unique_ptr<Weapon>>& weapons, const ModifierParameters& parameters) const
{
    for (const std::unique_ptr<UnitEffect>& effect : unitEffects) {
        if (std::unique_ptr<Weapon> weapon = effect->createWeapon(parameters)) {
            weapons.push_back(std::move(weapon));
        }
    }
}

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
    // A minus sign is refused instead of wrapped into billions of draws; the rest goes through
    // the checked reader.
    const std::string& text = getNodeText(node);
    if (text.find('-') != std::string::npos) {
        FERUN_THROW("Invalid count \"" + text + "\".");
    }
    count = readCount<std::uint32_t>("count", node.second);
}

namespace {

// count draws among the candidates of the two lists (each weighing 100, the first list first);
// the chosen one is handed to act. No candidate: no draw is made.
template <typename A, typename B, typename F>
void draw(std::uint32_t count, const std::vector<std::unique_ptr<A>>& first,
          const std::vector<std::unique_ptr<B>>* second, F&& act)
{
    const std::size_t candidates = first.size() + (second != nullptr ? second->size() : 0);
    if (candidates == 0) {
        return;
    }
    const std::uint64_t total = 100 * static_cast<std::uint64_t>(candidates);
    for (std::uint32_t index = 0; index < count; ++index) {
        const auto chosen = static_cast<std::size_t>(ferun::core::Random::getInt(std::uint64_t(0), total - 1) / 100);
        if (chosen < first.size()) {
            act(*first[chosen]);
        } else {
            act(*(*second)[chosen - first.size()]);
        }
    }
}

} // namespace

void RandomEffects::affect(Unit& unit, const ModifierParameters& parameters) const
{
    draw(count, unitEffects, &traitEffects, [&](const Effect& effect) { effect.affect(unit, parameters); });
}

void RandomEffects::affect(Traitable& holder, const ModifierParameters& parameters) const
{
    draw(count, traitEffects, static_cast<const std::vector<std::unique_ptr<TraitEffect>>*>(nullptr),
         [&](const Effect& effect) { effect.affect(holder, parameters); });
}

void RandomEffects::affect(Tile& tile, const ModifierParameters& parameters) const
{
    draw(count, tileEffects, &traitEffects, [&](const Effect& effect) { effect.affect(tile, parameters); });
}

void RandomEffects::affect(Player& player, const ModifierParameters& parameters) const
{
    draw(count, playerEffects, &traitEffects, [&](const Effect& effect) { effect.affect(player, parameters); });
}

void RandomEffects::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    // A drawn effect of another kind leaves the accumulator alone.
    draw(count, attributeEffects, static_cast<const std::vector<std::unique_ptr<AttributeEffect>>*>(nullptr),
         [&](const AttributeEffect& effect) { attribute.modify(effect, parameters); });
}

} // namespace brennix::world
