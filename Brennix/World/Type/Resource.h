#pragma once

#include "Brennix/World/Type/Hint/Hintable.h"
#include "Ferun/Core/XMLResource.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace brennix::world {

class ModifierParameters;
class Modifiers;
class TraitType;
class Upgrade;
class World;

// The hint side of a game data type. A type has two names: the engine resource's (the file's
// path below its folder, by which registries and saves know it) and the localised one its hints
// show. Both interfaces call theirs getName, so this layer gives the hint's its own overrider,
// getLocalizedName, and the resource's getName stays the engine's.
class ResourceHintable : public Hintable {
public:
    using Hintable::Hintable;

    std::string getName() const final { return getLocalizedName(); }
    virtual std::string getLocalizedName() const = 0;
};

// The base of every game data type defined in an XML file and looked up by name: factions,
// unit, trait, building, city, feature, item and weapon types, and upgrades. It reads the keys
// every type shares, finds the type's texts and icons under its key prefix, and orders types by
// their shown name. Loaded once, in parallel with the others of its registry; read-only after.
class Resource : public ferun::core::XMLResource, public ResourceHintable {
public:
    // One innate trait of the type: the template of the traits its holders receive.
    struct TraitEntry {
        std::int32_t rank = 0;
        // In the order first named; each upgrade once.
        std::vector<const Upgrade*> requiredUpgrades;
        const TraitType* type = nullptr;
    };

    Resource(World& world, const std::string& name, const std::filesystem::path& path);
    ~Resource() override;

    using ferun::core::XMLResource::getName;

    // The folder of the type's files, texts and icons ("Units/", "Traits/", ...).
    virtual std::string getKeyPrefix() const = 0;
    virtual std::string getIcon() const;
    // "<icon texture='...' height='...' color='...'/>", height and colour only when given.
    virtual std::string getIconText(int height, const std::string& color) const;
    virtual std::string getImage() const;
    virtual std::string getOverlayIcon() const;
    virtual std::string getProperties(const ModifierParameters& parameters) const;
    virtual std::string getIconText(const std::string& color) const;
    // Types whose actions or traits need upgrades override this; in name order.
    virtual std::vector<const Upgrade*> getRequiredUpgrades() const;

    // Hint parts, from the string table under the prefix and the resource name.
    std::string getLocalizedName() const override;
    std::string getDescription() const override;
    std::string getFlavor() const override;
    std::string getProperties() const override;

    // Without fallback: empty when the table has no such key, and nothing is logged.
    std::string findDescription(const std::string& key) const;
    std::string findFlavor(const std::string& key) const;
    std::string findProperties(const std::string& key) const;

    void deserializeNode(const Node& node) override;

    bool hasTrait(const std::string& traitName) const { return traitIndex.count(traitName) != 0; }
    const std::vector<std::unique_ptr<TraitEntry>>& getTraitEntries() const { return traitEntries; }
    const Modifiers& getStrategyModifiers() const { return *strategyModifiers; }
    bool isVisible() const { return visible; }
    World& getWorld() const { return world; }
    const std::string& getSupplement() const { return dlc; }
    // Whether the type's content switch is on in this game (always, without one).
    bool isSupplementEnabled() const;
    // The part of the name before its first "/" (a faction's name), or empty.
    std::string getNamePrefix() const;
    // Shown name first, bytes as unsigned values, the shorter first; then the resource name.
    bool compareByName(const Resource& other) const;

protected:
    // Each upgrade once, nulls left out, in name order: the sets that reach hints and the
    // computer players' choices must not depend on addresses.
    static std::vector<const Upgrade*> sortUpgrades(std::vector<const Upgrade*> upgrades);

    std::string dlc;
    std::string icon;
    std::string image;
    std::unique_ptr<Modifiers> strategyModifiers;
    std::unordered_map<std::string, TraitEntry*> traitIndex;
    std::vector<std::unique_ptr<TraitEntry>> traitEntries;
    bool visible = true;
    World& world;
};

} // namespace brennix::world
