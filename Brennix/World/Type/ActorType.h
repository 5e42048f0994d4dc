#pragma once

#include "Brennix/World/Type/BuildableResource.h"

#include <memory>

namespace brennix::world {

class ActorResponses;
namespace action {
class Actions;
}

// The base of the types whose instances are actors: unit types, factions, city and building
// types. It adds the actions actors of the type can take (the type's prototypes, registered in
// the world under the type's prefix and name) and the sounds they answer with.
class ActorType : public BuildableResource {
public:
    ActorType(World& world, const std::string& name, const std::filesystem::path& path);
    ~ActorType() override;

    // "actions" and "responses"; everything else to the buildable reader.
    void deserializeNode(const Node& node) override;
    // The part every actor type's load ends with: the default idle action when the type has
    // none, then the resource's own completion. Derived types call it after reading their file.
    void load() override;

    // The prefix under which the type's actions are registered: key prefix and name.
    std::string getActionPrefix() const { return getKeyPrefix() + getName(); }
    bool hasFoundCityAction() const;

    action::Actions& getActions() const { return *actions; }
    const ActorResponses& getResponses() const { return *responses; }

private:
    std::unique_ptr<action::Actions> actions;
    std::unique_ptr<ActorResponses> responses;
};

} // namespace brennix::world
