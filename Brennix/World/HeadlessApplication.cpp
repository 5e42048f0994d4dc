#include "Brennix/World/HeadlessApplication.h"

#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Language.h"

#include <string>

namespace brennix::world {

HeadlessApplication::HeadlessApplication(const std::vector<std::filesystem::path>& dataDirectories)
    : language(std::make_unique<ferun::core::Language>(nullptr, "language")),
      configuration(std::make_unique<ferun::core::Configuration>(nullptr, "configuration"))
{
    // The game installs its UTF-8 locale at start-up, before any world exists; the data's
    // names and paths are read through it.
    static const bool localeInstalled = (ferun::core::Core::setUTF8Locale(), true);
    static_cast<void>(localeInstalled);
    bool haveFallback = false;
    for (const std::filesystem::path& directory : dataDirectories) {
        language->setFromDirectory(directory / "Core" / "Languages" / "English");
        const std::filesystem::path blueprintPath = directory / "Core" / "Blueprints" / "Language.xml";
        if (!haveFallback && std::filesystem::is_regular_file(blueprintPath)) {
            ferun::core::Blueprint blueprint("Language", blueprintPath);
            blueprint.load();
            language->applyBlueprint(blueprint);
            haveFallback = true;
        }
    }
    language->resolveReferences();
    // As the game's start-up leaves them: complete, and only read from here on, by the world's
    // loaders on many threads too, so their lookups by name take no lock.
    language->publish();
    setStartDefaults();
}

HeadlessApplication::HeadlessApplication(const ferun::core::Language& texts)
    : language(std::make_unique<ferun::core::Language>(nullptr, "language")),
      configuration(std::make_unique<ferun::core::Configuration>(nullptr, "configuration"))
{
    static const bool localeInstalled = (ferun::core::Core::setUTF8Locale(), true);
    static_cast<void>(localeInstalled);
    language->copyFrom(texts);
    setStartDefaults();
}

void HeadlessApplication::setStartDefaults()
{
    // The start-up defaults of the game's settings that the world reads.
    for (const char* key : {"World/AdaptiveTurnTimer", "World/AIControlDisconnectedPlayers",
                            "World/AvoidDuplicateRandomFactions", "World/Quests", "World/SimultaneousTurns"}) {
        configuration->set(key, "1");
    }
    configuration->set("World/MultiplayerMapEditor", "0");
    configuration->set("World/GameName", "");
    configuration->set("General/AnimationSpeed", "0.5");
    configuration->set("General/Debug", "0");
    configuration->set("World/Boneharrower", "1");
    for (const int number : {1, 4, 6, 8, 10, 12, 14}) {
        configuration->set("World/Supplement" + std::to_string(number), "1");
    }
}

HeadlessApplication::~HeadlessApplication() = default;

} // namespace brennix::world
