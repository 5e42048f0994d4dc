#include "Brennix/World/Traits.h"

#include "Brennix/World/Modifiers.h"
#include "Brennix/World/ModifierParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Trait.h"
#include "Brennix/World/TraitManager.h"
#include "Brennix/World/TraitType.h"
#include "Brennix/World/Traitable.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

Traits::~Traits()
{
    if (world.isLive()) {
        clear();
    }
}

Trait& Traits::add(std::unique_ptr<Trait> trait)
{
    FERUN_ASSERT(trait);
    Trait& added = *world.getTraitManager().add(std::move(trait));
    addShared(added);
    return added;
}

void Traits::addShared(Trait& trait)
{
    trait.addHolder(traitable);
    traits.emplace(trait.getType().ferun::core::XMLResource::getName(), &trait);
    traitable.onTraitAdded(trait);
}

bool Traits::isActive(const Trait& trait) const { return traitable.isTraitActive(trait); }

Trait* Traits::find(const std::string& name) const
{
    const auto found = traits.find(name);
    return found == traits.end() ? nullptr : found->second;
}

Trait* Traits::get(const std::string& name) const
{
    const auto [begin, end] = traits.equal_range(name);
    for (auto entry = begin; entry != end; ++entry) {
        if (isActive(*entry->second)) {
            return entry->second;
        }
    }
    return nullptr;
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
    Trait* allied = nullptr;
    Trait* other = nullptr;
    const std::string* currentName = nullptr;
    const auto flush = [&]() {
        if (allied != nullptr) {
            active.push_back(allied);
        }
        if (other != nullptr) {
            active.push_back(other);
        }
        allied = nullptr;
        other = nullptr;
    };
    for (const auto& [name, trait] : traits) {
        if (!isActive(*trait)) {
            continue;
        }
        if (trait->getType().isStacking()) {
            active.push_back(trait);
            continue;
        }
        if (currentName == nullptr || *currentName != name) {
            flush();
            currentName = &name;
        }
        const Player* source = trait->getSourcePlayer();
        Trait*& winner = (player == nullptr || source == nullptr || source->isAlly(*player)) ? allied : other;
        if (winner == nullptr || getStrength(*trait) > getStrength(*winner)) {
            winner = trait;
        }
    }
    flush();
    return active;
}

void Traits::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    for (const Trait* trait : getActiveTraits(parameters.getSourcePlayer())) {
        const ModifierParameters traitParameters(*trait, parameters);
        trait->getType().getModifiers().modify(attribute, traitParameters);
    }
}

void Traits::release(Trait& trait)
{
    if (world.isTemporary()) {
        return;
    }
    if (trait.removeHolder(traitable) && world.isAuthoritative()) {
        world.getTraitManager().remove(trait);
    }
}

void Traits::remove(const std::string& name)
{
    const auto found = traits.find(name);
    if (found == traits.end()) {
        return;
    }
    Trait& trait = *found->second;
    traits.erase(found);
    traitable.onTraitRemoved(trait);
    release(trait);
}

void Traits::remove(const Trait& trait)
{
    for (auto entry = traits.begin(); entry != traits.end(); ++entry) {
        if (entry->second == &trait) {
            Trait& removed = *entry->second;
            traits.erase(entry);
            traitable.onTraitRemoved(removed);
            release(removed);
            return;
        }
    }
}

void Traits::clear()
{
    std::multimap<std::string, Trait*> released;
    released.swap(traits);
    for (const auto& [name, trait] : released) {
        release(*trait);
    }
}

void Traits::replacePlayer(const Player* oldPlayer, Player* newPlayer)
{
    for (const auto& [name, trait] : traits) {
        if (trait->getSourcePlayer() == oldPlayer) {
            trait->setSourcePlayer(newPlayer);
        }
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
    traits.clear();
    // A name is at least its terminator and an id four bytes.
    const std::uint32_t count = packet.readCount(1 + sizeof(std::uint32_t));
    std::multimap<std::string, Trait*> read;
    for (std::uint32_t index = 0; index < count && packet.isValid(); ++index) {
        std::string name;
        Trait* trait = nullptr;
        packet.decode(name);
        packet.decodeEntity(trait, world.getTraitManager());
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
    for (const auto& [name, trait] : traits) {
        trait->addHolder(traitable);
    }
}

} // namespace brennix::world
