#include "Brennix/Application.h"
#include "Brennix/Data.h"
#include "Brennix/GUI/Menu/ModsHUD.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/ExceptionHandler.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Project.h"
#include "Ferun/Distribution/InstalledMod.h"
#include "Ferun/GUI/GUI.h"

#include "Support/ChildProgram.h"
#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

using brennix::Data;
using ferun::test::TempDirectory;
using ferun::test::TempDocuments;
using ferun::test::writeFile;

namespace {

std::string programPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

// A started core, distribution and configuration in a temporary documents folder.
class DataTest : public testing::Test {
protected:
    void SetUp() override
    {
        program = programPath();
        argv[0] = program.data();
        application.initializeCore(1, argv, envp);
        application.initializeDistribution();
        application.initializeConfiguration();
    }

    void TearDown() override
    {
        ferun::core::ExceptionHandler::resetTerminateFunction();
        ferun::core::logger.setLogFile({});
    }

    ferun::core::Configuration& configuration() { return application.getCore()->getConfiguration(); }
    std::filesystem::path userData() const { return documents.getPath() / "Ferunsoft" / "Brennix"; }
    std::filesystem::path makeMod(const std::string& name)
    {
        const std::filesystem::path directory = userData() / "Mods" / name;
        std::filesystem::create_directories(directory / "Data");
        return directory;
    }
    std::vector<std::string> modNames(const std::vector<ferun::distribution::InstalledMod*>& mods) const
    {
        std::vector<std::string> names;
        for (const auto* mod : mods) {
            names.push_back(mod->directory.filename().string());
        }
        return names;
    }
    std::vector<std::string> logged() const { return ferun::test::readLogLines(userData() / "Logs" / "Brennix.log"); }

    TempDocuments documents;
    std::string program;
    char* argv[2] = {nullptr, nullptr};
    char* envp[1] = {nullptr};
    brennix::Application application;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(DataTest, InstalledModsFollowTheListAndConvergeToWhatIsInstalled)
{
    const std::string a = Data::getModName({makeMod("A")});
    const std::string b = Data::getModName({makeMod("B")});
    const std::string c = Data::getModName({makeMod("C")});
    // B, a mod that is gone, B again and A: the list's order wins, the rest follows.
    configuration().set("Mods/Installed", b + "," + userData().string() + "/Mods/Gone," + b + "," + a);
    configuration().set("Mods/Disabled", c);

    Data data(&application);
    data.setInstalledMods();
    data.setEnabledMods();
    ASSERT_EQ(data.getInstalledMods().size(), 3u);
    EXPECT_EQ(data.getInstalledMods()[0]->directory.filename(), "B");
    EXPECT_EQ(data.getInstalledMods()[1]->directory.filename(), "A");
    EXPECT_EQ(modNames(data.getMods()), (Names{"B", "A"}));
    EXPECT_EQ(configuration().get("Mods/Installed"), b + "," + a + "," + c);
    EXPECT_EQ(configuration().get("Mods/Disabled"), c);

    const Names lines = logged();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Mod enabled: " + b), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Mod disabled: " + c), lines.end());
    // Saved, so the next start reads the same order.
    const std::string saved = ferun::test::readFile(userData() / "Configuration" / "Brennix.xml");
    EXPECT_NE(saved.find(b + "," + a + "," + c), std::string::npos);

    // Enabling C on the mods screen shows in getEnabledMods, not in this run's mods.
    configuration().removeFromList("Mods/Disabled", c);
    EXPECT_EQ(modNames(data.getEnabledMods()), (Names{"B", "A", "C"}));
    EXPECT_EQ(modNames(data.getMods()), (Names{"B", "A"}));
}

TEST_F(DataTest, NamesMatchAsPathsAndCommasSurviveARestart)
{
    EXPECT_TRUE(Data::namesDirectory("C:\\Games\\Mods\\A", "C:/Games/Mods/A"));
    EXPECT_TRUE(Data::namesDirectory("/home/u//Mods\\A", "/home/u/Mods/A"));
    EXPECT_FALSE(Data::namesDirectory("/home/u/Mods/a", "/home/u/Mods/A"));
    EXPECT_FALSE(Data::namesDirectory("home/u/Mods/A", "/home/u/Mods/A"));

    const std::string odd = Data::getModName({makeMod("Mod, \"One\"")});
    {
        Data data(&application);
        data.setInstalledMods();
    }
    const std::string stored = configuration().get("Mods/Installed");
    EXPECT_EQ(stored.front(), '"');
    Data again(&application);
    again.setInstalledMods();
    again.setEnabledMods();
    EXPECT_EQ(configuration().get("Mods/Installed"), stored);
    ASSERT_EQ(again.getMods().size(), 1u);
    EXPECT_EQ(Data::getModName(*again.getMods()[0]), odd);
}

// The mods screen stores the lists, the next start reads them: folder names with the lists' own
// characters (and a label's tag opener) keep their place and their switch.
TEST_F(DataTest, TheModsScreensListsReadTheSameAtTheNextStart)
{
    const Names folders{"Plain", "With, comma", "With \"quote\"", "Back\\slash", "<b>Tag", "Both, \"and\"\\"};
    std::vector<std::string> keys;
    for (const std::string& folder : folders) {
        keys.push_back(Data::getModName({makeMod(folder)}));
    }
    // Dragged into the reverse order, every odd one but the tag switched off.
    const std::vector<std::string> order(keys.rbegin(), keys.rend());
    const std::vector<std::string> off{keys[1], keys[2], keys[3], keys[5]};
    configuration().set("Mods/Installed", brennix::gui::menu::ModsHUD::writeList(order));
    configuration().set("Mods/Disabled", brennix::gui::menu::ModsHUD::writeList(off));

    Data data(&application);
    data.setInstalledMods();
    data.setEnabledMods();
    Names installed;
    for (const auto& mod : data.getInstalledMods()) {
        installed.push_back(mod->directory.filename().string());
    }
    EXPECT_EQ(installed, Names(folders.rbegin(), folders.rend()));
    EXPECT_EQ(modNames(data.getMods()), (Names{"<b>Tag", "Plain"}));
    EXPECT_EQ(configuration().get("Mods/Installed"), brennix::gui::menu::ModsHUD::writeList(order));
    for (const std::string& key : keys) {
        const bool switchedOff = std::find(off.begin(), off.end(), key) != off.end();
        EXPECT_TRUE(brennix::gui::menu::ModsHUD::isListed(configuration(), "Mods/Installed", key)) << key;
        EXPECT_EQ(brennix::gui::menu::ModsHUD::isListed(configuration(), "Mods/Disabled", key), switchedOff) << key;
    }
}

TEST_F(DataTest, UnreadableModListIsRebuiltWithoutLosingDisabledMods)
{
    const std::string a = Data::getModName({makeMod("A")});
    configuration().set("Mods/Installed", "broken\\qlist");
    configuration().set("Mods/Disabled", a);
    Data data(&application);
    data.setInstalledMods();
    data.setEnabledMods();
    EXPECT_EQ(configuration().get("Mods/Installed"), a);
    EXPECT_EQ(configuration().get("Mods/Disabled"), a);
    EXPECT_TRUE(data.getMods().empty());
    const std::string log = ferun::test::readFile(userData() / "Logs" / "Brennix.log");
    EXPECT_NE(log.find("Could not read \"Mods/Installed\""), std::string::npos);
}

TEST_F(DataTest, LanguagesColoursAndTheEnglishFillIn)
{
    TempDirectory base;
    writeFile(base / "Core/Languages/Languages.xml",
              "<language><entry name=\"Languages/English\" value=\"English\"/></language>");
    writeFile(base / "Core/Languages/English/Generic.xml",
              "<language><entry name=\"OK\" value=\"OK\"/><entry name=\"Quit\" value=\"Quit\"/></language>");
    writeFile(base / "Core/Colors/GUI.xml", "<colors><color name=\"Red\" value=\"1 0 0 1\"/></colors>");
    writeFile(base / "Core/Languages/readme.txt", "not a language");
    // A folder name with an extension offers the language named without it.
    std::filesystem::create_directories(base / "Core/Languages/French.v2");
    const std::filesystem::path mod = makeMod("German");
    writeFile(mod / "Data/Core/Languages/German/Generic.xml",
              "<language><entry name=\"OK\" value=\"Gut\"/></language>");
    writeFile(mod / "Data/Core/Colors/GUI.xml", "<colors><color name=\"Red\" value=\"0.5 0 0 1\"/></colors>");

    Data data(&application);
    data.setBaseDirectory(base.getPath());
    data.setInstalledMods();
    data.setEnabledMods();
    EXPECT_EQ(data.getLanguages(), (std::set<std::string>{"English", "French", "German"}));

    configuration().set("General/Language", "Klingon");
    {
        Data other(&application);
        other.setBaseDirectory(base.getPath());
        EXPECT_EQ(other.getLanguages(), (std::set<std::string>{"English", "French"}));
        other.addCoreDirectories();
        EXPECT_EQ(configuration().get("General/Language"), "English");
    }

    configuration().set("General/Language", "German");
    application.getCore()->getLanguage().clear();
    application.getCore()->getColorManager().clear();
    data.addCoreDirectories();
    EXPECT_EQ(configuration().get("General/Language"), "German");
    // The mod's German text wins; what German lacks comes from English.
    ferun::core::Language& language = application.getCore()->getLanguage();
    ASSERT_NE(language.find("Generic/OK"), nullptr);
    EXPECT_EQ(*language.find("Generic/OK"), "Gut");
    ASSERT_NE(language.find("Generic/Quit"), nullptr);
    EXPECT_EQ(*language.find("Generic/Quit"), "Quit");
    ASSERT_NE(application.getCore()->getColorManager().find("GUI/Red"), nullptr);
}

TEST_F(DataTest, MissingBaseDirectoryIsReportedAndStartUpGoesOn)
{
    TempDirectory nowhere;
    Data data(&application);
    data.setBaseDirectory(nowhere / "Data");
    data.setInstalledMods();
    data.setEnabledMods();
    data.addCoreDirectories();
    data.loadInBackground();
    while (!data.isLoaded()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    data.quit();
    const std::string log = ferun::test::readFile(userData() / "Logs" / "Brennix.log");
    EXPECT_NE(log.find("Data directory \"" + (nowhere / "Data").string() + "\" not found."), std::string::npos);
}

TEST_F(DataTest, LoadingStagesRunInOrderAndStopWhenAborted)
{
    Data data(&application);
    data.setBaseDirectory(ferun::test::getRuntimeDirectory() / "../../Data");
    data.setInstalledMods();
    data.setEnabledMods();
    data.addCoreDirectories();
    data.loadInBackground();
    while (!data.isLoaded()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    data.quit();
    // Texts and colours are only read once loaded: their lookups take no lock.
    EXPECT_TRUE(application.getCore()->getLanguage().isPublished());
    EXPECT_TRUE(application.getCore()->getColorManager().isPublished());
    const Names expected = {"Loading core blueprints ...", "Loading language ...", "Loading world ...",
                            "Loading video blueprints ...", "Loading fonts ...", "Loading shaders ...",
                            "Loading textures ...", "Loading meshes ...", "Loading animations ...",
                            "Loading materials ...", "Loading render passes ...", "Loading framebuffers ...",
                            "Loading pipelines ...", "Loading audio blueprints ...", "Loading cached sounds ...",
                            "Loading streamed sounds ...", "Loading audio effects ...",
                            "Loading mixer configuration ...", "Loading cinematics blueprints ...",
                            "Loading clips ...", "Loading scene blueprints ...", "Loading GUI effects ...",
                            "Loading label styles ...", "Loading GUI blueprints ..."};
    Names stages;
    for (const std::string& line : logged()) {
        if (line.rfind("Loading ", 0) == 0 && line != "Loading colors ...") {
            stages.push_back(line);
        }
    }
    // "Loading language ..." also marks each language directory read during registration.
    ASSERT_GE(stages.size(), expected.size());
    EXPECT_EQ(Names(stages.end() - static_cast<long>(expected.size()), stages.end()), expected);

    // Aborted before it starts, or Ctrl-C came: nothing is loaded and nothing counts as loaded.
    Data aborted(&application);
    aborted.quit();
    aborted.load();
    EXPECT_FALSE(aborted.isLoaded());
    const std::size_t linesBefore = logged().size();
    ferun::gui::GUI::installQuitSignals();
    std::raise(SIGINT);
    Data interrupted(&application);
    interrupted.load();
    ferun::gui::GUI::resetQuitSignal();
    EXPECT_FALSE(interrupted.isLoaded());
    EXPECT_EQ(logged().size(), linesBefore);
}

TEST_F(DataTest, CrashSwitchesModsOffForTheNextStart)
{
    const std::string one = Data::getModName({makeMod("One")});
    const std::filesystem::path crashing =
        ferun::test::getTestProgramDirectory() / "Brennix_CrashingGame";
    TempDirectory output;
    for (const char* kind : {"abort", "throw"}) {
        ferun::test::ChildProgram game(crashing, {kind}, {{"XDG_DOCUMENTS_DIR", documents.getPath().string()}},
                                       output.getPath());
        EXPECT_EQ(game.wait(), 1) << game.getErrors();
        const std::string log = ferun::test::readFile(userData() / "Logs" / "Brennix.log");
        EXPECT_NE(log.find("ExceptionHandler::terminate()"), std::string::npos) << log;
        // Only the first crash had anything to switch off.
        EXPECT_EQ(log.find("Disabling mods ...") != std::string::npos, std::string(kind) == "abort") << log;
        configuration().clear();
        configuration().load();
        EXPECT_EQ(configuration().get("Mods/Disabled"), one);
        EXPECT_EQ(configuration().get("General/TerminatedWithDisableMods"), "1");
    }
    Data data(&application);
    data.setInstalledMods();
    data.setEnabledMods();
    EXPECT_TRUE(data.getMods().empty());
}
