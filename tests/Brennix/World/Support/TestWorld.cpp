#include "Brennix/World/Support/TestWorld.h"

#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Language.h"
#include "Support/ExceptionChain.h"
#include "Support/TempDirectory.h"

#include <mutex>

namespace brennix::test {

std::filesystem::path getDataDirectory() { return BRENNIX_DATA_DIRECTORY; }

std::filesystem::path getTestDataDirectory() { return BRENNIX_WORLD_TEST_DATA_DIRECTORY; }

DataDirectory::DataDirectory() : directory(std::make_unique<ferun::test::TempDirectory>()) {}

DataDirectory::~DataDirectory() = default;

void DataDirectory::write(const std::string& relative, const std::string& content) const
{
    ferun::test::writeFile(directory->getPath() / "World" / relative,
                           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + content + "\n");
}

const std::filesystem::path& DataDirectory::getPath() const { return directory->getPath(); }

TestApplication::TestApplication()
    : language(std::make_unique<ferun::core::Language>(nullptr, "language")),
      configuration(std::make_unique<ferun::core::Configuration>(nullptr, "configuration"))
{
    // The game runs with the UTF-8 locale the core installs; texts are lowered through it.
    static std::once_flag locale;
    std::call_once(locale, [] { ferun::core::Core::setUTF8Locale(); });

    const std::filesystem::path languages = getDataDirectory() / "Core" / "Languages";
    language->setFromDirectory(languages / "English");
    ferun::core::Blueprint blueprint("Language", getDataDirectory() / "Core" / "Blueprints" / "Language.xml");
    blueprint.load();
    language->applyBlueprint(blueprint);

    // The world's switches as a fresh installation has them.
    configuration->set("World/Boneharrower", "1");
    for (const int number : {1, 4, 6, 8, 10, 12, 14}) {
        configuration->set("World/Supplement" + std::to_string(number), "1");
    }
}

TestApplication::~TestApplication() = default;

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

} // namespace brennix::test
