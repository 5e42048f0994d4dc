#pragma once

#include "Ferun/Core/Serializable.h"

#include <memory>
#include <string>
#include <vector>

namespace brennix::world {

class ModifierParameters;
class Target;
class World;

// The begin or end targets of an action type, in document order: "target" elements (which
// make the list selectable) and "selfTarget" elements.
class Targets {
public:
    using Node = ferun::core::Serializable::Node;

    explicit Targets(World& world);
    Targets(const Targets&) = delete;
    Targets& operator=(const Targets&) = delete;
    ~Targets();

    // Appends one target per child; any other child fails with "Invalid element \"<name>\".".
    void load(const Node& node);
    void clear();

    const std::vector<std::unique_ptr<Target>>& getAll() const { return targets; }
    // At least one "target" (rather than "selfTarget") was read.
    bool isSelectable() const { return selectable; }
    // The targets' texts joined by "<br/>", a separator before every entry after the first text.
    std::string getDescription(const ModifierParameters& parameters) const;
    std::string getProperties(const ModifierParameters& parameters) const;

private:
    std::vector<std::unique_ptr<Target>> targets;
    bool selectable = false;
    World& world;
};

} // namespace brennix::world
