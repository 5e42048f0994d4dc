#pragma once

#include "Brennix/World/Type/ActorType.h"

namespace brennix::world {

// What a faction's cities are: their actions, responses and modifiers, with the registry's
// default modifiers acting first.
class CityType : public ActorType {
public:
    CityType(World& world, const std::string& name, const std::filesystem::path& path);
    ~CityType() override;

    std::string getKeyPrefix() const override { return "Cities/"; }
    void load() override;
    void deserializeNode(const Node& node) override;
    const Attributable* getDefaultModifiers() const override;

    // The localised title a city of this type shows above its actions.
    std::string getActionsTitle() const;

private:
    std::string actionsTitle;
};

} // namespace brennix::world
