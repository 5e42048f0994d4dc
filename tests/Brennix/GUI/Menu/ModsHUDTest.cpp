#include "Brennix/GUI/Menu/ModsHUD.h"
#include "Ferun/Core/Configuration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using brennix::gui::menu::ModsHUD;

// Folder names are the user's: every character the list format uses reads back as it was.
TEST(ModsLists, KeysWithTheListsOwnCharactersReadBackAsStored)
{
    const std::vector<std::string> keys{"Mods/Plain", "Mods/With, comma", "Mods/With \"quote\"",
                                        "Mods\\Back\\slash", "Mods/<b>Tag</b>", "Mods/Trailing\\"};
    ferun::core::Configuration configuration(nullptr, "configuration");
    configuration.set("Mods/Installed", ModsHUD::writeList(keys));
    for (const std::string& key : keys) {
        EXPECT_TRUE(ModsHUD::isListed(configuration, "Mods/Installed", key)) << key;
    }
    EXPECT_FALSE(ModsHUD::isListed(configuration, "Mods/Installed", "Mods/With"));
    EXPECT_FALSE(ModsHUD::isListed(configuration, "Mods/Installed", "Mods/Plain, comma"));
    EXPECT_EQ(ModsHUD::writeList({}), "");
    EXPECT_EQ(ModsHUD::writeList({"A", "B"}), "A,B");
    // A list that does not read lists nothing, and no key is missing as an error.
    configuration.set("Mods/Disabled", "Broken\\x");
    EXPECT_FALSE(ModsHUD::isListed(configuration, "Mods/Disabled", "Broken"));
    EXPECT_FALSE(ModsHUD::isListed(configuration, "Mods/Missing", "A"));
}
