#pragma once

#include "Brennix/World/ActorType.h"

namespace brennix::world {

// The definition of a unit: its actions, responses and modifiers, with the registry's default
// modifiers acting first. The unit's groups, weapons, built-in actions, model and values join
// with the units themselves.
class UnitType : public ActorType {
public:
    UnitType(World& world, const std::string& name, const std::filesystem::path& path);
    ~UnitType() override;

    std::string getKeyPrefix() const override { return "Units/"; }
    void load() override;
    const Attributable* getDefaultModifiers() const override;
};

} // namespace brennix::world
