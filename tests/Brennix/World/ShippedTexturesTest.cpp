#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Notification/Notification.h"
#include "Brennix/World/Notification/NotificationFactory.h"
#include "Brennix/World/Notification/NotificationNames.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/QuestTypeManager.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/Type/City/CityType.h"
#include "Brennix/World/Type/City/CityTypeManager.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Type/Unit/ItemTypeManager.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Unit/WeaponType.h"
#include "Brennix/World/Type/Unit/WeaponTypeManager.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Ferun/Core/ColorManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace brennix::test {
namespace {

// Every texture and colour the shipped data and the code name must be shipped: a missing one is
// drawn as the fallback, a magenta square or nothing, and only a warning in the log tells.
class ShippedNames {
public:
    void texture(const std::string& name, const std::string& user) { textures.emplace(name, user); }
    void colour(const std::string& name, const std::string& user) { colours.emplace(name, user); }

    // The names of textures and colours in the attributes of the files below a folder with the
    // extension: texture="GUI/Surface" in a blueprint, the mark-up color='GUI/Red' in a text or
    // in the code's string literals (a name the code pieces together is not matched).
    void scan(const std::filesystem::path& folder, const std::string& extension)
    {
        static const std::regex attribute(R"re(\b([A-Za-z]*(?:texture|Texture|color|Color))=(["'])([A-Za-z0-9_/ .]+)\2)re");
        forEachLineOfFiles(folder, extension, [this](const std::string& user, const std::string& line) {
            // Most lines name nothing; the expression is slow to try on all of them.
            if (line.find("exture=") == std::string::npos && line.find("olor=") == std::string::npos) {
                return;
            }
            for (std::sregex_iterator match(line.begin(), line.end(), attribute), end; match != end; ++match) {
                const std::string key = (*match)[1];
                const std::string value = (*match)[3];
                if (key.find("olor") == std::string::npos) {
                    texture(value, user);
                } else if (value.find('/') != std::string::npos) {
                    colour(value, user); // colours by value ("1 0 0 1") name nothing
                }
            }
        });
    }

    template<class Manager>
    void addIcons(const Manager& manager)
    {
        for (const auto* type : manager.getAll()) {
            const std::string user = type->getKeyPrefix() + type->getName();
            texture(type->getIcon(), user);
            texture(type->getImage(), user);
        }
    }

    template<class Manager>
    void addActions(const Manager& manager)
    {
        for (const auto* type : manager.getAll()) {
            for (const world::action::Action* action : type->getActions().getActions()) {
                if (action->isVisible()) { // the editor's own tools show no button
                    texture(action->getIcon(), type->getKeyPrefix() + type->getName());
                }
            }
        }
    }

    // One line for each missing name, with the first that names it.
    std::vector<std::string> missing(const ferun::core::ColorManager& colourData) const
    {
        std::vector<std::string> lines;
        const std::filesystem::path folder = getDataDirectory() / "Video" / "Textures";
        for (const auto& [name, user] : textures) {
            bool found = false;
            for (const char* extension : {".png", ".dds", ".xml", ".ext"}) {
                found = found || std::filesystem::is_regular_file(folder / (name + extension));
            }
            if (!found) {
                lines.push_back("texture \"" + name + "\" of " + user);
            }
        }
        for (const auto& [name, user] : colours) {
            if (name != "Default" && colourData.find(name) == nullptr) {
                lines.push_back("colour \"" + name + "\" of " + user);
            }
        }
        return lines;
    }

private:
    std::map<std::string, std::string> textures;
    std::map<std::string, std::string> colours;
};

TEST(ShippedTextures, EveryIconAndColourTheDataAndTheCodeNameIsShipped)
{
    TestWorld world;
    ShippedNames names;
    world::World& data = world.get();
    names.addIcons(data.getUnitTypeManager());
    names.addIcons(data.getBuildingTypeManager());
    names.addIcons(data.getFeatureTypeManager());
    names.addIcons(data.getTraitTypeManager());
    names.addIcons(data.getWeaponTypeManager());
    names.addIcons(data.getUpgradeManager());
    names.addIcons(data.getItemTypeManager());
    names.addIcons(data.getCityTypeManager());
    names.addIcons(data.getFactionManager());
    for (const world::Faction* faction : data.getFactionManager().getAll()) {
        // The lobby's rows; the reports of a player's quests, research and victory.
        names.texture(faction->getImage() + "Small", "the lobby");
        for (const char* report : {"/Quest", "/Research", "/Won"}) {
            if (faction->isPlayable()) {
                names.texture("Images/" + faction->getName() + report, "the reports of " + faction->getName());
            }
        }
    }
    for (const world::UnitType* type : data.getUnitTypeManager().getAll()) {
        names.texture(type->getOverlayIcon(), "the overlay of Units/" + type->getName());
    }
    names.addActions(data.getUnitTypeManager());
    names.addActions(data.getBuildingTypeManager());
    names.addActions(data.getCityTypeManager());
    names.addActions(data.getFactionManager());
    names.addActions(data.getItemTypeManager());
    for (const world::quest::Quest* quest : data.getQuestTypeManager().getAll()) {
        names.texture(quest->getIcon(), "Quests/" + quest->getName());
    }

    // Every kind of notification, as the list shows one whose subject is gone.
    namespace kinds = world::notification_names;
    const std::vector<std::string> notifications = {
        kinds::boneharrowerAppeared, kinds::boneharrowerDisappeared, kinds::cityGrown, kinds::featureExplored,
        kinds::featureTypeDiscovered, kinds::factionDiscovered, kinds::playerLost, kinds::playerWonElimination,
        kinds::playerWonQuest, kinds::productionCompleted, kinds::questAdded, kinds::questCompleted,
        kinds::questUpdated, kinds::regionDiscovered, kinds::researchCompleted, kinds::resourcesGainedTile,
        kinds::resourcesGainedUnit, kinds::tileAcquired, kinds::tileCaptured, kinds::tileCleared,
        kinds::unitAttacked, kinds::unitCaptured, kinds::unitGainedTrait, kinds::unitKilled,
        kinds::unitTransformed, kinds::unitTypeDiscovered, kinds::unitUsedActionOn};
    const ferun::core::Factory<world::Notification, world::World&>& factory = data.getNotificationFactory();
    EXPECT_EQ(factory.size(), notifications.size()) << "a kind of notification is missing from the list above";
    for (const std::string& kind : notifications) {
        const std::unique_ptr<world::Notification> notification = factory.create(kind, data);
        ASSERT_NE(notification, nullptr) << kind;
        names.texture(notification->getIcon(), "the notification " + kind);
    }

    // The colours the code hands to the mark-up or takes by name.
    for (const char* colour : {"GUI/Buff", "GUI/Debuff", "GUI/Upgrade", "GUI/LevelableAction", "GUI/Disabled",
                               "GUI/Gray", "GUI/Text", "GUI/White", "GUI/Red", "GUI/Green", "GUI/Yellow"}) {
        names.colour(colour, "the code");
    }
    // The surfaces the game's screens set from the code.
    for (const char* texture : {"GUI/ShadowedButton", "GUI/ShadowedHardSurface", "GUI/ShadowedBorderlessSurface",
                                "GUI/ColoredSurface", "Images/Compendium", "Images/Lost"}) {
        names.texture(texture, "the code");
    }
    names.scan(getDataDirectory() / "GUI", ".xml");
    names.scan(getDataDirectory() / "Core" / "Languages", ".xml");
    for (const char* code : {"Brennix", "Ferun"}) {
        names.scan(getDataDirectory().parent_path() / code, ".cpp");
    }

    ferun::core::ColorManager colours(nullptr, "colors");
    colours.setFromDirectory(getDataDirectory() / "Core" / "Colors");
    for (const std::string& line : names.missing(colours)) {
        ADD_FAILURE() << line;
    }
}

} // namespace
} // namespace brennix::test
