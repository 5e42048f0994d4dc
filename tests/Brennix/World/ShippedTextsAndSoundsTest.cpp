#include "Brennix/World/Parameter/Option.h"
#include "Brennix/World/Parameter/ParameterReadings.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/Type/City/CityType.h"
#include "Brennix/World/Type/City/CityTypeManager.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Type/Unit/ItemTypeManager.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Unit/WeaponType.h"
#include "Brennix/World/Type/Unit/WeaponTypeManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace brennix::test {
namespace {

// Every text key, sound and piece of music the shipped data name (and the code names as a
// literal) must be shipped: a missing text shows as "(missing ...)", a missing sound or track is
// silence, and only a warning in the log tells.
class ReferredNames {
public:
    enum class Kind { text, sound, music };

    void add(Kind kind, const std::string& name, const std::string& user, std::uint32_t count = 1)
    {
        if (!name.empty()) {
            names.emplace(std::make_pair(kind, name), std::make_pair(user, count));
        }
    }

    // The files below the folder with the extension, line by line, through the table's
    // expression: each match names one thing of the row's kind. The expression's first group is
    // the name; a second, when it matched, the number of variants.
    void scan(const std::filesystem::path& folder, const std::string& extension, const std::regex& expression,
              Kind kind, const std::string& hint)
    {
        forEachLineOfFiles(folder, extension, [&](const std::string& user, const std::string& line) {
            if (line.find(hint) == std::string::npos) {
                return;
            }
            for (std::sregex_iterator match(line.begin(), line.end(), expression), end; match != end; ++match) {
                const std::uint32_t count =
                    match->size() > 2 && (*match)[2].matched ? static_cast<std::uint32_t>(std::stoul((*match)[2])) : 1;
                add(kind, (*match)[1], user, count);
            }
        });
    }

    // One line for each name that is not shipped, with the first that names it.
    std::vector<std::string> missing(const ferun::core::Language& language) const
    {
        std::vector<std::string> lines;
        const std::filesystem::path sounds = getDataDirectory() / "Audio" / "Sounds";
        const auto shipped = [](const std::filesystem::path& base) {
            return std::filesystem::is_regular_file(base.string() + ".wav") ||
                   std::filesystem::is_regular_file(base.string() + ".ogg");
        };
        for (const auto& [key, use] : names) {
            const auto& [kind, name] = key;
            const auto& [user, count] = use;
            bool found = false;
            switch (kind) {
            case Kind::text:
                found = language.find(name) != nullptr;
                break;
            case Kind::music:
                found = shipped(sounds / "Streamed" / name);
                break;
            case Kind::sound:
                // A sound of several variants plays each "<name><number>"; one of a single variant
                // is "<name>" or, for the kinds that always number theirs, "<name>0".
                if (count > 1) {
                    found = true;
                    for (std::uint32_t variant = 0; variant < count; ++variant) {
                        found = found && shipped(sounds / "Cached" / (name + std::to_string(variant)));
                    }
                } else {
                    found = shipped(sounds / "Cached" / name) || shipped(sounds / "Cached" / (name + "0"));
                }
                break;
            }
            if (!found) {
                static const char* const kinds[] = {"text", "sound", "music"};
                lines.push_back(std::string(kinds[static_cast<int>(kind)]) + " \"" + name + "\" of " + user);
            }
        }
        return lines;
    }

    template <class Manager>
    void addTypes(const Manager& manager)
    {
        for (const auto* type : manager.getAll()) {
            const std::string user = type->getKeyPrefix() + type->getName();
            add(Kind::text, user, "the type");
        }
    }

    template <class Manager>
    void addActions(const Manager& manager)
    {
        for (const auto* type : manager.getAll()) {
            for (const world::action::Action* action : type->getActions().getActions()) {
                // The editor's own tools show no button and no name.
                if (action->isVisible()) {
                    add(Kind::text, "Actions/" + action->getData().baseName, type->getKeyPrefix() + type->getName());
                }
            }
        }
    }

private:
    std::map<std::pair<Kind, std::string>, std::pair<std::string, std::uint32_t>> names;
};

TEST(ShippedTextsAndSounds, EveryTextSoundAndTrackTheDataAndTheCodeNameIsShipped)
{
    using Kind = ReferredNames::Kind;
    TestWorld world;
    world::World& data = world.get();
    ReferredNames names;

    // The names the loaded types give the screens.
    names.addTypes(data.getUnitTypeManager());
    names.addTypes(data.getBuildingTypeManager());
    names.addTypes(data.getFeatureTypeManager());
    names.addTypes(data.getTraitTypeManager());
    names.addTypes(data.getWeaponTypeManager());
    names.addTypes(data.getUpgradeManager());
    names.addTypes(data.getItemTypeManager());
    names.addTypes(data.getFactionManager());
    names.addActions(data.getUnitTypeManager());
    names.addActions(data.getBuildingTypeManager());
    names.addActions(data.getCityTypeManager());
    names.addActions(data.getFactionManager());
    names.addActions(data.getItemTypeManager());
    // Each seat's difficulty in the lobby, for every faction a seat may hold, and each faction's
    // music on the map.
    const auto& difficulties = data.getWorldParameters().getDifficulties().getOptions();
    for (const world::Faction* faction : data.getFactionManager().getAll()) {
        const std::string user = "the lobby's seat of " + faction->getName();
        // A spectator's seat offers no difficulty.
        for (std::uint32_t id = 0; faction->getName() != "Spectator" && id < difficulties.size(); ++id) {
            names.add(Kind::text,
                      "WorldParameters/" + difficulties[id].getOptionName() + std::to_string(id) +
                          world::parameter::getResourceName(*faction),
                      user);
        }
        for (const std::string& track : faction->getMusic()) {
            names.add(Kind::music, track, "the music of " + faction->getName());
        }
    }
    names.add(Kind::music, "Music/MenuTheme", "the menu");
    // The texts the game builds from faction names. What the lobby says of every faction a seat
    // may hold; how each faction that plays wins and loses; what its reports say when it meets
    // any faction that plays, its own among them (two seats may hold one faction); and what the
    // seat at this machine, whatever it holds but the draw by lot, reads when one falls.
    std::vector<const world::Faction*> playing;
    std::vector<const world::Faction*> watching;
    for (const world::Faction* faction : data.getFactionManager().getAll()) {
        if (faction->isSeatChoice()) {
            names.add(Kind::text, "Factions/" + faction->getName() + "ShortFlavor", "the lobby's seat of " + faction->getName());
            if (faction->getName() != "Random") {
                watching.push_back(faction);
            }
        }
        if (faction->isPlayable() && !faction->isAuxiliary()) {
            playing.push_back(faction);
        }
    }
    for (const world::Faction* faction : playing) {
        const std::string& name = faction->getName();
        for (const char* outcome : {"LostFlavor", "WonEliminationFlavor", "WonQuestFlavor"}) {
            names.add(Kind::text, "Factions/" + name + outcome, "the game's end for " + name);
        }
        for (const world::Faction* other : playing) {
            names.add(Kind::text, "Factions/" + name + "Discovered" + other->getName(), "the discovery report of " + name);
        }
    }
    for (const world::Faction* seat : watching) {
        for (const world::Faction* fallen : playing) {
            names.add(Kind::text, "Factions/" + seat->getName() + "Defeated" + fallen->getName(),
                      "the defeat report a seat of " + seat->getName() + " reads");
        }
    }

    // What the files name, a row per way of naming.
    const std::filesystem::path root = getDataDirectory();
    const struct {
        std::filesystem::path folder;
        const char* extension;
        const char* hint;
        std::regex expression;
        Kind kind;
    } rows[] = {
        // The mark-up of texts and blueprints: <string name='GUI/OK'/>, also escaped in an attribute.
        {root / "GUI", ".xml", "string name=", std::regex(R"re(string name=['"]([A-Za-z0-9_/]+)['"])re"), Kind::text},
        {root / "Core" / "Languages", ".xml", "string name=", std::regex(R"re(string name=['"]([A-Za-z0-9_/]+)['"])re"),
         Kind::text},
        // The sounds of the world's models, with the number of variants beside them:
        // sound="Voices/Alpha/Trooper/Move" soundCount="3", fireSound="Weapons/Rifle" ...
        {root / "World", ".xml", "ound=",
         std::regex(R"re(\b(?:sound|meleeSound|fireSound|explosionSound|constructSound|exploreSound|reportSound|endingReportSound)="([A-Za-z0-9_/]+)"(?:[^>]*?\b(?:sound|meleeSound|fireSound|explosionSound)Count="(\d+)")?)re"),
         Kind::sound},
        {root / "Scene", ".xml", "ound=", std::regex(R"re(\b(?:sound|explosionSound)="([A-Za-z0-9_/]+)"(?:[^>]*?Count="(\d+)")?)re"),
         Kind::sound},
        // The tracks of the data.
        {root / "World", ".xml", "rack name=", std::regex(R"re([tT]rack name="([A-Za-z0-9_/]+)")re"), Kind::music},
    };
    for (const auto& row : rows) {
        if (std::filesystem::is_directory(row.folder)) {
            names.scan(row.folder, row.extension, row.expression, row.kind, row.hint);
        }
    }
    // The code's own literals: the cached sounds it plays by name and the texts it looks up.
    const struct {
        const char* hint;
        std::regex expression;
        Kind kind;
    } code[] = {
        {"playDustEffect(", std::regex(R"re(playDustEffect\([^"]*"([A-Za-z0-9_/]+)")re"), Kind::sound},
        {"getCachedSoundManager().", std::regex(R"re(getCachedSoundManager\(\)\.(?:get|find)\("([A-Za-z0-9_/]+)")re"),
         Kind::sound},
        {"playMusic(\"", std::regex(R"re(playMusic\("([A-Za-z0-9_/]+)")re"), Kind::music},
        {"playSound(\"", std::regex(R"re(playSound\("([A-Za-z0-9_/]+)")re"), Kind::sound},
    };
    for (const char* folder : {"Brennix", "Ferun"}) {
        for (const auto& row : code) {
            names.scan(root.parent_path() / folder, ".cpp", row.expression, row.kind, row.hint);
        }
    }

    for (const std::string& line : names.missing(data.getLanguage())) {
        ADD_FAILURE() << line;
    }
}

} // namespace
} // namespace brennix::test
