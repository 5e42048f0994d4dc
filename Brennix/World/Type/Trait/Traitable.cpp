#include "Brennix/World/Type/Trait/Traitable.h"

#include "Brennix/World/Type/Resource.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Trait/Traits.h"

namespace brennix::world {

Traitable::Traitable(World& world) : traits(std::make_unique<Traits>(world, *this)) {}

// The container goes first, while the holder can still hear of its traits.
Traitable::~Traitable() { traits.reset(); }

bool Traitable::isTraitActive(const Trait&) const { return true; }
bool Traitable::meetsTraitRequirements(const Trait&) const { return true; }
bool Traitable::isInnate(const Trait&) const { return false; }
void Traitable::onTraitAdded(Trait&) {}
void Traitable::onTraitRemoved(Trait&) {}
void Traitable::processTrait(Trait&) {}

void Traitable::setTraitsFromType(const Resource& type, Player* player)
{
    traits->clear();
    for (const auto& entry : type.getTraitEntries()) {
        if (entry->type == nullptr) {
            continue;
        }
        auto trait = std::make_unique<Trait>(traits->getWorld(), *entry->type, player, 0.0, entry->rank);
        trait->setRequiredUpgrades(entry->requiredUpgrades);
        traits->add(std::move(trait));
    }
}

} // namespace brennix::world
