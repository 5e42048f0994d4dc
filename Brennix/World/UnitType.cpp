#include "Brennix/World/UnitType.h"

#include "Brennix/World/Modifiers.h"
#include "Brennix/World/UnitTypeManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/XMLLoader.h"

namespace brennix::world {

UnitType::UnitType(World& world, const std::string& name, const std::filesystem::path& path)
    : ActorType(world, name, path)
{
}

UnitType::~UnitType() = default;

void UnitType::load()
{
    ferun::core::XMLLoader("unit").load(*this);
    ActorType::load();
}

const Attributable* UnitType::getDefaultModifiers() const { return &world.getUnitTypeManager().getDefaultModifiers(); }

} // namespace brennix::world
