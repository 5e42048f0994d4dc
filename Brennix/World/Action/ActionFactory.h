#pragma once

#include "Ferun/Core/Factory.h"
#include "Ferun/Core/Serializable.h"

#include <memory>
#include <string>
#include <vector>

namespace brennix::world {
class World;
}

namespace brennix::world::action {

class Action;

// Makes the action an element of an "actions" list names: the key is the kind's class name with
// a lower-case first letter. One per world, filled by its constructor, then only read.
//
// The constructor registers idle, skip and sleep (BuiltInActionKinds.h), then every other kind
// family by family through the functions of ActionFamilies.h, each in its table's order.
class ActionFactory {
public:
    explicit ActionFactory(World& world);
    ActionFactory(const ActionFactory&) = delete;
    ActionFactory& operator=(const ActionFactory&) = delete;
    ~ActionFactory();

    // The new action after it has read the element; "Invalid action: \"<key>\"." for a key
    // nobody registered.
    std::unique_ptr<Action> create(const ferun::core::Serializable::Node& node) const;

    template <typename C>
    void add(const std::string& key)
    {
        if (creators.add<C>(key)) {
            keys.push_back(key);
        }
    }

    // Every key, in the order registered (texts and tools walk them without the map's hash order).
    const std::vector<std::string>& getKeys() const { return keys; }

private:
    World& world;
    ferun::core::Factory<Action, World&> creators;
    std::vector<std::string> keys;
};

} // namespace brennix::world::action
