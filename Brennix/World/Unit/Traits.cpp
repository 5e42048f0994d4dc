#include "Brennix/World/Type/Trait/Traits.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Area.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Type/Areas.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Unit/TraitManager.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Trait/Traitable.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Packet.h"

#include <algorithm>

namespace brennix::world {

namespace {

// A tile's modifier pass reads the traits of the tile and of its features; path searches keep
// its result while its tiles' modifier stamps stay, so a trait that joins either renews them.
// One that leaves needs nothing: a tile or feature with traits is never kept.
void renewTraitHolderStamp(Traitable& holder)
{
    const Tile* tile = dynamic_cast<const Tile*>(&holder);
    if (tile == nullptr) {
        if (const auto* feature = dynamic_cast<const Feature*>(&holder)) {
            tile = feature->findTile();
        }
    }
    if (tile != nullptr) {
        tileManagerOf(tile->getWorld()).onModifiersChanged(*tile);
    }
}

} // namespace

Traits::~Traits()
{
    if (isWorldLive(world)) {
        clear();
    }
}

Trait& Traits::add(std::unique_ptr<Trait> trait)
{
    FERUN_ASSERT(trait);
    Trait* added = trait.get();
    if (isWorldTemporary(world)) {
        parkTemporary(world, std::move(trait));
    } else {
        TraitManager& manager = traitManagerOf(world);
        added = manager.add(std::move(trait));
        manager.getListeners().send(TraitAddedMessage(*added, world));
        if (action::Action* source = added->getSourceAction()) {
            source->addTrait(*added);
        }
    }
    addShared(*added);
    return *added;
}

void Traits::addKinds(const Trait& trait)
{
    const TraitType& type = trait.getType();
    modifierKinds |= type.getModifiers().getAttributeKinds();
    opponentModifierKinds |= type.getModifierList(TraitType::ModifierList::OpponentModifiers).getAttributeKinds();
}

void Traits::addShared(Trait& trait)
{
    trait.addHolder(traitable);
    if (kindsUnknown) {
        modifierKinds.reset();
        opponentModifierKinds.reset();
        for (const auto& [name, held] : traits) {
            addKinds(*held);
        }
        kindsUnknown = false;
    }
    addKinds(trait);
    presence.set(getPresenceBit(trait.getType().ferun::core::XMLResource::getName()));
    // A new entry goes behind those of its key.
    traits.emplace_hint(traits.upper_bound(trait.getType().ferun::core::XMLResource::getName()),
                        trait.getType().ferun::core::XMLResource::getName(), &trait);
    traitable.onTraitAdded(trait);
    renewTraitHolderStamp(traitable);
}

bool Traits::isActive(const Trait& trait) const { return trait.isActive() && traitable.isTraitActive(trait); }

void Traits::renewPresence()
{
    presence.reset();
    for (const auto& [name, trait] : traits) {
        presence.set(getPresenceBit(name));
    }
}

Trait* Traits::findHeld(const std::string& name) const
{
    const auto found = traits.find(name);
    return found == traits.end() ? nullptr : found->second;
}

// The entries of one name from the first on: one descent, not the two of a range.
Trait* Traits::getHeld(const std::string& name) const
{
    for (auto entry = traits.lower_bound(name); entry != traits.end() && entry->first == name; ++entry) {
        if (isActive(*entry->second)) {
            return entry->second;
        }
    }
    return nullptr;
}

Trait* Traits::getApplicableHeld(const std::string& name, const ModifierParameters& parameters) const
{
    for (auto entry = traits.lower_bound(name); entry != traits.end() && entry->first == name; ++entry) {
        const Trait& trait = *entry->second;
        if (!isActive(trait)) {
            continue;
        }
        const ModifierParameters traitParameters(trait, parameters);
        if (trait.getType().isAlwaysVisible() || trait.getType().appliesTo(traitParameters)) {
            return entry->second;
        }
    }
    return nullptr;
}

bool Traits::holds(const Trait& trait) const
{
    return std::any_of(traits.begin(), traits.end(), [&trait](const auto& entry) { return entry.second == &trait; });
}

namespace {

double getStrength(const Trait& trait)
{
    return trait.getRank() + (trait.getDuration() == 0.0 ? 0.9999 : trait.getRemainingDuration() * 0.0001);
}

} // namespace

std::vector<Trait*> Traits::getActiveTraits(const Player* player) const
{
    std::vector<Trait*> active;
    active.reserve(traits.size());
    forEachActive(player, [&active](Trait& trait) { active.push_back(&trait); });
    return active;
}

void Traits::visitActive(const Player* player, void (*visit)(Trait&, void*), void* context) const
{
    Trait* allied = nullptr;
    Trait* other = nullptr;
    const std::string* currentName = nullptr;
    const auto flush = [&]() {
        if (allied != nullptr) {
            visit(*allied, context);
        }
        if (other != nullptr) {
            visit(*other, context);
        }
        allied = nullptr;
        other = nullptr;
    };
    for (const auto& [name, trait] : traits) {
        if (!isActive(*trait)) {
            continue;
        }
        if (trait->getType().isStacking()) {
            visit(*trait, context);
            continue;
        }
        if (currentName == nullptr || *currentName != name) {
            flush();
            currentName = &name;
        }
        const Player* source = trait->getSourcePlayer();
        Trait*& winner = (player == nullptr || source == nullptr || areAllies(*source, *player)) ? allied : other;
        if (winner == nullptr || getStrength(*trait) > getStrength(*winner)) {
            winner = trait;
        }
    }
    flush();
}

bool Traits::isShown(const Trait& trait, const ModifierParameters& parameters, TraitVisibilityCategory category) const
{
    const TraitType& type = trait.getType();
    if (!type.isVisible()) {
        return false;
    }
    if (category == TraitVisibilityCategory::None) {
        return true;
    }
    if (type.getVisibilityCategory() != category) {
        return false;
    }
    const ModifierParameters traitParameters(trait, parameters);
    return type.isAlwaysVisible() || type.appliesTo(traitParameters);
}

std::vector<Trait*> Traits::getVisible(const ModifierParameters& parameters, TraitVisibilityCategory category) const
{
    std::vector<Trait*> visible = getActiveTraits(parameters.getSourcePlayer());
    visible.erase(std::remove_if(visible.begin(), visible.end(),
                                 [&](const Trait* trait) { return !isShown(*trait, parameters, category); }),
                  visible.end());
    return visible;
}

std::vector<std::string> Traits::getIconHints(TraitVisibilityCategory category, const ModifierParameters& parameters,
                                              bool all) const
{
    std::vector<Trait*> candidates;
    if (all) {
        for (const auto& [name, trait] : traits) {
            candidates.push_back(trait);
        }
    } else {
        candidates = getActiveTraits(parameters.getSourcePlayer());
    }
    const HintParameters hintParameters("GUI/Hint");
    std::vector<std::string> hints;
    for (const Trait* trait : candidates) {
        if (isShown(*trait, parameters, category)) {
            hints.push_back("<hint>" + trait->getHint(hintParameters) + "</hint>" + trait->getIconMarkup(traitable) +
                            "<hint/>");
        }
    }
    return hints;
}

void Traits::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    if (modifierKinds.none() || !attribute.matchesAnyOf(modifierKinds)) {
        return;
    }
    // A trait whose list has no effect of the attribute's kind folds nothing in: its parameters
    // are not made.
    forEachActive(parameters.getSourcePlayer(), [&attribute, &parameters](const Trait& trait) {
        const Modifiers& modifiers = trait.getType().getModifiers();
        if (modifiers.mayModify(attribute)) {
            const ModifierParameters traitParameters(trait, parameters);
            modifiers.modify(attribute, traitParameters);
        }
    });
}

void Traits::modifyOpponent(Attribute& attribute, const ModifierParameters& parameters) const
{
    if (opponentModifierKinds.none() || !attribute.matchesAnyOf(opponentModifierKinds)) {
        return;
    }
    forEachActive(parameters.getSourcePlayer(), [&attribute, &parameters](const Trait& trait) {
        const Modifiers& modifiers = trait.getType().getModifierList(TraitType::ModifierList::OpponentModifiers);
        if (modifiers.mayModify(attribute)) {
            const ModifierParameters traitParameters(trait, parameters);
            modifiers.modify(attribute, traitParameters);
        }
    });
}

namespace {

// The lists of one kind of encounter, in the order they act.
struct EncounterLists {
    TraitType::AreaList selfAreas;
    TraitType::AreaList opponentAreas;
    TraitType::ModifierList self;
    TraitType::ModifierList selfTile;
    TraitType::ModifierList opponent;
    TraitType::ModifierList opponentTile;
};

constexpr EncounterLists combatLists{TraitType::AreaList::OnCombatSelf,
                                     TraitType::AreaList::OnCombatOpponent,
                                     TraitType::ModifierList::OnCombatSelfModifiers,
                                     TraitType::ModifierList::OnCombatSelfTileModifiers,
                                     TraitType::ModifierList::OnCombatOpponentModifiers,
                                     TraitType::ModifierList::OnCombatOpponentTileModifiers};

constexpr EncounterLists killLists{TraitType::AreaList::OnEnemyKilledSelf,
                                   TraitType::AreaList::OnEnemyKilledOpponent,
                                   TraitType::ModifierList::OnEnemyKilledSelfModifiers,
                                   TraitType::ModifierList::OnEnemyKilledSelfTileModifiers,
                                   TraitType::ModifierList::OnEnemyKilledOpponentModifiers,
                                   TraitType::ModifierList::OnEnemyKilledOpponentTileModifiers};

void applyAreas(const Areas& areas, Tile* centre, ModifierParameters& parameters)
{
    if (centre == nullptr) {
        return;
    }
    for (const std::unique_ptr<Area>& area : areas.getAreas()) {
        area->modify(*centre, parameters, nullptr);
    }
}

void applyToUnit(const Modifiers& modifiers, Unit* unit, const ModifierParameters& parameters)
{
    if (unit == nullptr || modifiers.isEmpty()) {
        return;
    }
    modifiers.modify(*unit, parameters);
}

void applyToTile(const Modifiers& modifiers, Unit* unit, const ModifierParameters& parameters)
{
    if (unit == nullptr || unit->findTile() == nullptr || modifiers.isEmpty()) {
        return;
    }
    modifiers.modify(unit->getTile(), parameters);
}

// The lists act on someone's behalf. A trait that nobody gave (the ground's own, a type's) acts
// for the player of the one it meets; with neither, nothing acts.
bool actsFor(ModifierParameters& parameters, const ModifierParameters& outer)
{
    if (parameters.sourcePlayer == nullptr) {
        parameters.sourcePlayer = outer.sourcePlayer;
    }
    return parameters.sourcePlayer != nullptr;
}

void runEncounter(const std::vector<Trait*>& traits, const EncounterLists& lists, Unit& actor, const Weapon* weapon,
                  Unit* opponent)
{
    const ModifierParameters outer(actor, weapon, opponent);
    for (Trait* trait : traits) {
        ModifierParameters parameters(*trait, outer);
        if (!actsFor(parameters, outer)) {
            continue;
        }
        const TraitType& type = trait->getType();
        applyAreas(type.getAreaList(lists.selfAreas), actor.findTile(), parameters);
        if (opponent != nullptr) {
            applyAreas(type.getAreaList(lists.opponentAreas), opponent->findTile(), parameters);
        }
        applyToUnit(type.getModifierList(lists.self), &actor, parameters);
        applyToTile(type.getModifierList(lists.selfTile), &actor, parameters);
        applyToUnit(type.getModifierList(lists.opponent), opponent, parameters);
        applyToTile(type.getModifierList(lists.opponentTile), opponent, parameters);
    }
}

} // namespace

void Traits::onCombat(Unit& actor, const Weapon* weapon, Unit* opponent) const
{
    runEncounter(getActiveTraits(actor.findPlayer()), combatLists, actor, weapon, opponent);
}

void Traits::onCombat(const Weapon& weapon, Unit& opponent) const
{
    std::vector<Trait*> active;
    forEachActive(nullptr, [&active](Trait& trait) { active.push_back(&trait); });
    const ModifierParameters outer(weapon);
    for (Trait* trait : active) {
        ModifierParameters parameters(*trait, outer);
        if (!actsFor(parameters, outer)) {
            continue;
        }
        const TraitType& type = trait->getType();
        applyToUnit(type.getModifierList(TraitType::ModifierList::OnCombatOpponentModifiers), &opponent, parameters);
        applyToTile(type.getModifierList(TraitType::ModifierList::OnCombatOpponentTileModifiers), &opponent,
                    parameters);
    }
}

void Traits::onEnemyKilled(Unit& actor, Unit& victim) const
{
    runEncounter(getActiveTraits(actor.findPlayer()), killLists, actor, nullptr, &victim);
}

void Traits::onTileEntered(Tile& tile, Unit& actor) const
{
    const std::vector<Trait*> active = getActiveTraits(actor.findPlayer());
    if (active.empty()) {
        return;
    }
    const ModifierParameters outer(actor);
    for (Trait* trait : active) {
        ModifierParameters parameters(*trait, outer);
        if (!actsFor(parameters, outer)) {
            continue;
        }
        const TraitType& type = trait->getType();
        applyAreas(type.getAreaList(TraitType::AreaList::OnTileEntered), &tile, parameters);
        const Modifiers& modifiers = type.getModifierList(TraitType::ModifierList::OnTileEnteredModifiers);
        if (!modifiers.isEmpty()) {
            modifiers.modify(actor, parameters);
            modifiers.modify(tile, parameters);
        }
    }
}

void Traits::erase(std::multimap<std::string, Trait*>::iterator entry)
{
    Trait& trait = *entry->second;
    traits.erase(entry);
    renewPresence();
    traitable.onTraitRemoved(trait);
    if (isWorldTemporary(world)) {
        return;
    }
    if (trait.removeHolder(traitable)) {
        trait.queueRemoval();
    }
}

void Traits::remove(const std::string& name)
{
    const auto found = traits.find(name);
    if (found != traits.end()) {
        erase(found);
    }
}

void Traits::remove(const Trait& trait)
{
    for (auto entry = traits.begin(); entry != traits.end(); ++entry) {
        if (entry->second == &trait) {
            erase(entry);
            return;
        }
    }
}

void Traits::removeBySourceAction(const action::Action& action)
{
    for (auto entry = traits.begin(); entry != traits.end();) {
        if (entry->second->getSourceAction() == &action) {
            const auto next = std::next(entry);
            erase(entry);
            entry = next;
        } else {
            ++entry;
        }
    }
}

void Traits::detach(const Trait& trait)
{
    for (auto entry = traits.begin(); entry != traits.end(); ++entry) {
        if (entry->second == &trait) {
            traits.erase(entry);
            renewPresence();
            return;
        }
    }
}

void Traits::clear()
{
    std::multimap<std::string, Trait*> released;
    released.swap(traits);
    presence.reset();
    if (isWorldTemporary(world)) {
        return;
    }
    for (const auto& [name, trait] : released) {
        if (trait->removeHolder(traitable) && isWorldAuthoritative(world)) {
            trait->queueRemoval();
        }
    }
}

void Traits::replacePlayer(const Player* oldPlayer, Player* newPlayer)
{
    for (const auto& [name, trait] : traits) {
        trait->replacePlayer(oldPlayer, newPlayer);
    }
}

void Traits::serialize(ferun::core::Packet& packet, int pass) const
{
    if (pass == 1) {
        packet.encode(includeSurroundings);
    } else if (pass == 2) {
        if (traits.size() > ferun::core::limits::maxContainerCount) {
            FERUN_THROW("Set contains too many elements.");
        }
        packet.encode(static_cast<std::uint32_t>(traits.size()));
        for (const auto& [name, trait] : traits) {
            packet.encode(name);
            packet.encodeEntityID(trait);
        }
    }
}

void Traits::deserialize(ferun::core::Packet& packet, int pass)
{
    if (pass == 1) {
        packet.decode(includeSurroundings);
        return;
    }
    if (pass != 2) {
        return;
    }
    // A name is at least its terminator and an id four bytes; a cut or unknown entry leaves the
    // container as it was.
    const std::uint32_t count = packet.readCount(1 + sizeof(std::uint32_t));
    std::multimap<std::string, Trait*> read;
    for (std::uint32_t index = 0; index < count && packet.isValid(); ++index) {
        std::string name;
        Trait* trait = nullptr;
        packet.decode(name);
        packet.decodeEntity(trait, traitManagerOf(world));
        if (!packet.isValid()) {
            break;
        }
        if (trait == nullptr) {
            packet.invalidate("Corrupt stream: trait \"" + name + "\" does not exist.");
            break;
        }
        read.emplace(name, trait);
    }
    if (!packet.isValid()) {
        return;
    }
    traits.swap(read);
    renewPresence();
    modifierKinds.set();
    opponentModifierKinds.set();
    kindsUnknown = true;
    for (const auto& [name, trait] : traits) {
        trait->addHolder(traitable);
    }
    renewTraitHolderStamp(traitable);
}

} // namespace brennix::world
