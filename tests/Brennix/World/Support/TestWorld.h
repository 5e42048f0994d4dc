#pragma once

#include "Brennix/World/Effect/EffectFactory.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/World.h"

#include <boost/property_tree/ptree_fwd.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ferun::test {
class TempDirectory;
}

namespace brennix::world {
class Actor;
class Tile;
class Unit;
namespace action {
class Action;
}
}

namespace brennix::test {

// The project's data folder ("Data" in the source tree) and the data beside the world tests
// (mods, broken definitions).
std::filesystem::path getDataDirectory();
std::filesystem::path getTestDataDirectory();

// Each line of the files below the folder whose extension is the one given, with the file's
// path relative to the project's folder (as a failure names it), in the folder's walking order.
void forEachLineOfFiles(const std::filesystem::path& folder, const std::string& extension,
                        const std::function<void(const std::string& file, const std::string& line)>& visit);

// The tree of an XML text, for readers that take one element (its first child).
boost::property_tree::ptree parseXML(const std::string& xml);

// The effects the world's factory makes of elements, sorted by kind as an effect list sorts them.
struct EffectLists {
    EffectLists();
    EffectLists(const EffectLists&) = delete;
    EffectLists& operator=(const EffectLists&) = delete;
    ~EffectLists();

    world::EffectFactory::AttributeEffects attributes;
    world::EffectFactory::PlayerEffects players;
    world::EffectFactory::TileEffects tiles;
    world::EffectFactory::TraitEffects traits;
    world::EffectFactory::UnitEffects units;

    void create(const world::World& world, const world::EffectFactory::Node& node);
};

// The factory's effect of the element appended to a list of attribute effects (other kinds are
// made and dropped).
void createEffect(const world::World& world, const world::EffectFactory::Node& node,
                  world::EffectFactory::AttributeEffects& attributes);

// A copy of the prototype that the unit owns, as an actor's type gives it its actions.
world::action::Action& adoptAction(world::Unit& unit, const world::action::Action& prototype);

// An action of the element's kind, made by the world's factory, registered and held by the actor.
world::action::Action& grantAction(world::Actor& actor, const std::string& xml);
// The actor's current order as a preview sets it, without beginning the action, for readers that
// look only at which action it is and at its target.
void setPreviewOrder(world::Actor& actor, world::action::Action& action, world::Tile* target);

// A data directory of a test's own in a temporary folder (a mod, or data that replaces the
// project's), written file by file below its "World" folder.
class DataDirectory {
public:
    DataDirectory();
    ~DataDirectory();

    // Writes World/<relative> with the XML declaration in front of the content.
    void write(const std::string& relative, const std::string& content) const;
    const std::filesystem::path& getPath() const;

private:
    std::unique_ptr<ferun::test::TempDirectory> directory;
};

// The world's services over the project's English texts, with the UTF-8 locale the game runs in;
// tests change texts and settings through the accessors. What the game's application does as the
// world starts to empty (stopping the scene's build) a test sets as worldClearing.
class TestApplication : public world::HeadlessApplication {
public:
    TestApplication();

    void onWorldClearing() override
    {
        if (worldClearing) {
            worldClearing();
        }
    }

    std::function<void()> worldClearing;
};

// A real world over real data, as the game's loading thread builds it: the "World" folders of
// the given data directories (mods first) and, last, the project's own, registered and then
// loaded. The shared start of every world test; later world issues extend the data and add to
// what the fixture sets up.
class TestWorld {
public:
    struct Options {
        // Data directories (each holding a "World" folder) searched before the project's.
        std::vector<std::filesystem::path> mods;
        // Leave out the project's data (a test that brings all it needs).
        bool withBaseData = true;
        // Run the data load in the constructor.
        bool load = true;
        unsigned threads = 2;
    };

    TestWorld();
    explicit TestWorld(const Options& options);
    ~TestWorld();

    world::World& get() const { return *world; }
    world::World* operator->() const { return world.get(); }
    TestApplication& getApplication() const { return *application; }

    void load(unsigned threads = 2);
    // The messages of the exception the data load ends with, outermost first; empty when it
    // succeeds.
    std::vector<std::string> loadFailure(unsigned threads = 2);

    // loadFailure of the project's data with one more file, written at the path below a mod's
    // "World" folder ("Factions/Broken.xml").
    static std::vector<std::string> loadFailureWith(const std::string& path, const std::string& definition);

private:
    std::unique_ptr<TestApplication> application;
    std::unique_ptr<world::World> world;
};

} // namespace brennix::test
