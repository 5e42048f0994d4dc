#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Attribute/AttributeEffect.h"
#include "Brennix/World/Effect/PlayerEffect.h"
#include "Brennix/World/Effect/TileEffect.h"
#include "Brennix/World/Effect/TraitEffect.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Effect/UnitEffect.h"

#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Language.h"
#include "Support/ExceptionChain.h"
#include "Support/TempDirectory.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <fstream>
#include <mutex>
#include <sstream>

namespace brennix::test {

std::filesystem::path getDataDirectory() { return BRENNIX_DATA_DIRECTORY; }

std::filesystem::path getTestDataDirectory() { return BRENNIX_WORLD_TEST_DATA_DIRECTORY; }

void forEachLineOfFiles(const std::filesystem::path& folder, const std::string& extension,
                        const std::function<void(const std::string& file, const std::string& line)>& visit)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != extension) {
            continue;
        }
        const std::string file = std::filesystem::relative(entry.path(), getDataDirectory().parent_path()).string();
        std::ifstream stream(entry.path());
        for (std::string line; std::getline(stream, line);) {
            visit(file, line);
        }
    }
}

EffectLists::EffectLists() = default;

EffectLists::~EffectLists() = default;

void EffectLists::create(const world::World& world, const world::EffectFactory::Node& node)
{
    world.getEffectFactory().create(node, attributes, players, tiles, traits, units);
}

void createEffect(const world::World& world, const world::EffectFactory::Node& node,
                  world::EffectFactory::AttributeEffects& attributes)
{
    EffectLists others;
    world.getEffectFactory().create(node, attributes, others.players, others.tiles, others.traits, others.units);
}

world::action::Action& adoptAction(world::Unit& unit, const world::action::Action& prototype)
{
    std::unique_ptr<world::action::Action> clone = prototype.clone();
    clone->setActor(&unit);
    world::action::Action& adopted = *unit.getWorld().getActionManager().add(std::move(clone));
    unit.getActions().insert(adopted);
    return adopted;
}

world::action::Action& grantAction(world::Actor& actor, const std::string& xml)
{
    const auto tree = parseXML(xml);
    world::World& world = actor.getWorld();
    std::unique_ptr<world::action::Action> made = world.getActionFactory().create(*tree.begin());
    made->setActor(&actor);
    world::action::Action& added = *world.getActionManager().add(std::move(made));
    actor.getActions().insert(added);
    return added;
}

void setPreviewOrder(world::Actor& actor, world::action::Action& action, world::Tile* target)
{
    world::World::TemporaryScope preview(actor.getWorld());
    actor.setOrder(world::Order(action, target));
}

boost::property_tree::ptree parseXML(const std::string& xml)
{
    std::istringstream stream(xml);
    boost::property_tree::ptree tree;
    boost::property_tree::read_xml(stream, tree);
    return tree;
}

DataDirectory::DataDirectory() : directory(std::make_unique<ferun::test::TempDirectory>()) {}

DataDirectory::~DataDirectory() = default;

void DataDirectory::write(const std::string& relative, const std::string& content) const
{
    ferun::test::writeFile(directory->getPath() / "World" / relative,
                           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + content + "\n");
}

const std::filesystem::path& DataDirectory::getPath() const { return directory->getPath(); }

namespace {

// The game runs with the UTF-8 locale the core installs; texts are lowered through it.
std::vector<std::filesystem::path> withLocale()
{
    static std::once_flag locale;
    std::call_once(locale, [] { ferun::core::Core::setUTF8Locale(); });
    return {getDataDirectory()};
}

// The project's English texts, read once per test program: every test application starts
// with a copy of them, so what a test changes stays its own.
const ferun::core::Language& getProjectTexts()
{
    // Never destroyed: the table's end logs the texts it missed, and the logger may be gone by
    // the time the program's statics end.
    static const world::HeadlessApplication* const loaded = new world::HeadlessApplication(withLocale());
    return loaded->getLanguage();
}

} // namespace

TestApplication::TestApplication() : HeadlessApplication(getProjectTexts()) {}

TestWorld::TestWorld() : TestWorld(Options()) {}

TestWorld::TestWorld(const Options& options)
    : application(std::make_unique<TestApplication>()), world(std::make_unique<world::World>(*application))
{
    for (const std::filesystem::path& mod : options.mods) {
        world->addDataDirectory(mod / "World");
    }
    if (options.withBaseData) {
        world->addDataDirectory(getDataDirectory() / "World");
    }
    if (options.load) {
        load(options.threads);
    }
}

TestWorld::~TestWorld()
{
    world.reset();
    application.reset();
}

void TestWorld::load(unsigned threads) { world->computeDataChecksum(threads); }

std::vector<std::string> TestWorld::loadFailure(unsigned threads)
{
    try {
        load(threads);
    } catch (const std::exception& exception) {
        return ferun::test::getMessageChain(exception);
    }
    return {};
}

std::vector<std::string> TestWorld::loadFailureWith(const std::string& path, const std::string& definition)
{
    DataDirectory broken;
    broken.write(path, definition);
    Options options;
    options.mods = {broken.getPath()};
    options.load = false;
    TestWorld failing(options);
    return failing.loadFailure();
}

} // namespace brennix::test
