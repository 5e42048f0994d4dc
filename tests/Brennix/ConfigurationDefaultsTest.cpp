#include "Brennix/Application.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Distribution/Distribution.h"

#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

using brennix::Application;
using ferun::core::Configuration;

namespace {

class ConfigurationDefaults : public testing::Test {
protected:
    Configuration configuration{nullptr, "configuration"};
    ferun::distribution::Distribution distribution{nullptr};
};

} // namespace

TEST_F(ConfigurationDefaults, EveryKeyOfEverySection)
{
    Application::setConfigurationDefaults(configuration, distribution, false);
    EXPECT_EQ(configuration.getAll().size(), 11u + 79u + 24u + 2u + 8u + 28u + 49u);
    const std::vector<std::pair<std::string, std::string>> samples = {
        {"Audio/MasterVolume", "1.0"},
        {"Audio/OutputDevice", ""},
        {"Controls/Cargo0", "Alt+1"},
        {"Controls/Cargo9", "Alt+0"},
        {"Controls/UnitAction14", "B"},
        {"Controls/UnitItem9", "0"},
        {"Controls/PlayerAction0", "Control+1"},
        {"Controls/SavePNGScreenShotWithoutHUD", "Shift+Alt+PrintScreen Shift+Control+Alt+P"},
        {"General/Language", "English"},
        {"General/UserName", ""},
        {"General/ErrorReportSentAt", "0"},
        {"Mods/Installed", ""},
        {"Network/ListenPort", "6120"},
        {"Network/MasterServerAddress", ""},
        {"Network/MasterServerPort", "6120"},
        {"Video/DisplayMode", "0"},
        {"Video/FullScreenResolution", "0x0"},
        {"Video/WindowedResolution", "1366x768"},
        {"Video/TextureQuality", "1"},
        {"World/Players", "Porvin Blue,2,Halvorenites,0,Evil Vrox Scarlet,2,Random,0,Tundle Green,2,Random,0,Ambri "
                          "Yellow,2,Random,0"},
        {"World/MaximumTechnologyTier", "11"},
        {"World/Supplement14", "1"}};
    for (const auto& [key, value] : samples) {
        ASSERT_NE(configuration.find(key), nullptr) << key;
        EXPECT_EQ(*configuration.find(key), value) << key;
    }
    for (const char* absent : {"World/Supplement2", "World/Supplement13", "Controls/UnitAction15", "Controls/Cargo10"}) {
        EXPECT_EQ(configuration.find(absent), nullptr) << absent;
    }
}

TEST_F(ConfigurationDefaults, MissingKeysOnlyAndSectionResets)
{
    configuration.set("Audio/MasterVolume", "0.3");
    configuration.set("General/LastVersion", "1.13.0");
    configuration.set("General/ShownPatchNotes", "");
    configuration.set("Mods/Installed", "/mods/A");
    configuration.set("World/GameName", "Mine");
    Application::setConfigurationDefaults(configuration, distribution, false);
    EXPECT_EQ(configuration.get("Audio/MasterVolume"), "0.3");
    EXPECT_EQ(configuration.get("General/LastVersion"), "1.13.0");
    // A key present with an empty value stays empty.
    EXPECT_EQ(configuration.get("General/ShownPatchNotes"), "");

    configuration.set("General/ShownPatchNotes", "1.14.2");
    configuration.set("General/TerminatedWithDisableMods", "1");
    Application::setGeneralDefaults(configuration, distribution, true);
    EXPECT_EQ(configuration.get("General/LastVersion"), "");
    EXPECT_EQ(configuration.get("General/ShownPatchNotes"), "");
    EXPECT_EQ(configuration.get("General/TerminatedWithDisableMods"), "0");
    // A page's reset touches its own section only, and never the mod lists.
    EXPECT_EQ(configuration.get("Audio/MasterVolume"), "0.3");
    EXPECT_EQ(configuration.get("Mods/Installed"), "/mods/A");

    Application::setWorldDefaults(configuration, distribution, true);
    EXPECT_EQ(configuration.get("World/GameName"), "");
    Application::setAudioDefaults(configuration, distribution, true);
    EXPECT_EQ(configuration.get("Audio/MasterVolume"), "1.0");
    EXPECT_EQ(configuration.get("Mods/Installed"), "/mods/A");
}
