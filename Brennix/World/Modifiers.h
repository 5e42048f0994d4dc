#pragma once

#include "Brennix/World/Attributable.h"
#include "Ferun/Core/Serializable.h"

#include <memory>
#include <string>
#include <vector>

namespace brennix::world {

class Modifier;
class PropertiesFilter;
class World;

// A list of modifiers read from one element of a definition (the element's name is the owner's
// choice). Loading appends; afterwards the list only answers, from any thread.
class Modifiers : public Attributable {
public:
    using Node = ferun::core::Serializable::Node;

    Modifiers();
    Modifiers(const Modifiers&) = delete;
    Modifiers& operator=(const Modifiers&) = delete;
    ~Modifiers() override;

    // "endure" and "modifier" children; anything else fails with "Invalid element \"<name>\"".
    void load(World& world, const Node& node);
    void clear();
    bool isEmpty() const { return modifiers.empty(); }
    // Some modifier passes the upgrade test and its conditions (its effects are not asked).
    bool isActive(const ModifierParameters& parameters) const;

    // The attribute fold: modifiers with an effect of the accumulator's kind that apply.
    void modify(Attribute& attribute, const ModifierParameters& parameters) const override;
    using Attributable::modify;

    // The filter's line per modifier, empty lines left out, joined by "<br/>".
    std::string getProperties(const ModifierParameters& parameters, const PropertiesFilter& filter) const;

    bool isEndure() const { return endure; }
    const std::vector<std::unique_ptr<Modifier>>& getModifiers() const { return modifiers; }

private:
    bool endure = true;
    std::vector<std::unique_ptr<Modifier>> modifiers;
};

} // namespace brennix::world
