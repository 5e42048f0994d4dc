#pragma once

#include <string>

namespace brennix::world {

class HintParameters;
class World;

// Everything the player can point at explains itself in a hint: nine parts of the object (name,
// requirements, description, properties, cost, upkeep, flavour ...) laid out by a format text of
// the string table. Each part is empty unless the object has something to say.
class Hintable {
public:
    explicit Hintable(World& world) : world(&world) {}
    Hintable(const Hintable&) = default;
    Hintable& operator=(const Hintable&) = default;
    virtual ~Hintable() = default;

    virtual std::string getRequirements() const;
    virtual std::string getCost() const;
    virtual std::string getDescription() const;
    virtual std::string getDetailedProperties() const;
    virtual std::string getName() const;
    virtual std::string getProperties() const;
    virtual std::string getFlavor() const;
    virtual std::string getHint(const HintParameters& parameters) const;
    // The longer text of the compendium's lists: "GUI/InfoFormat" with the detailed properties.
    virtual std::string getInfo() const;
    virtual std::string getUpkeep() const;

    World& getHintWorld() const { return *world; }

private:
    World* world;
};

} // namespace brennix::world
