#pragma once

#include "Brennix/World/Type/BuildableResource.h"

#include <memory>

namespace brennix::world {

namespace action {
class Actions;
}

// What a unit can carry: the actions an item of the type grants its carrier, and its name in
// the colour of its rarity.
class ItemType : public BuildableResource {
public:
    ItemType(World& world, const std::string& name, const std::filesystem::path& path);
    ~ItemType() override;

    std::string getKeyPrefix() const override { return "Items/"; }
    void load() override;
    void deserializeNode(const Node& node) override;
    // Artefacts in the rare colour, uncommon items in theirs.
    std::string getLocalizedName() const override;

    action::Actions& getActions() const { return *actions; }

private:
    std::unique_ptr<action::Actions> actions;
};

} // namespace brennix::world
