#include "Brennix/Application.h"
#include "Brennix/Data.h"
#include "Brennix/GUI/GUI.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/GUI/GUI.h"

#include "Support/ChildProgram.h"
#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"
#include "Support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <thread>

using ferun::test::ChildProgram;
using ferun::test::TempDirectory;
using ferun::test::TempDocuments;

namespace {

// The lines of `wanted` in their order among `lines`, ignoring any others in between.
bool containsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted)
{
    std::size_t next = 0;
    for (const std::string& line : lines) {
        if (next < wanted.size() && line == wanted[next]) {
            ++next;
        }
    }
    return next == wanted.size();
}

std::filesystem::path gamePath() { return ferun::test::getRuntimeDirectory() / "Brennix"; }

std::filesystem::path logPath(const std::filesystem::path& documents)
{
    return documents / "Ferunsoft" / "Brennix" / "Logs" / "Brennix.log";
}

std::filesystem::path configurationPath(const std::filesystem::path& documents)
{
    return documents / "Ferunsoft" / "Brennix" / "Configuration" / "Brennix.xml";
}

const std::vector<std::string> shutDownLines = {
    "Quitting ...",           "Quitting data ...",      "Quitting distribution ...", "Destroying GUI ...",
    "Destroying scene ...",   "Destroying cinematics ...", "Destroying audio ...",   "Destroying video ...",
    "Destroying input ...",   "Destroying network ...", "Destroying world ...",      "Destroying data ...",
    "Destroying distribution ...", "Destroying core ...", "Quit."};

// The last lines of the log without the debug lines (closing the network layer's connections
// notes each step at debug level) and without the router search's outcome, which its worker
// thread reports whenever the search ends, during the shut-down of a short run too.
std::vector<std::string> shutDownTail(const std::vector<std::string>& lines)
{
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        if (line.find(": Debug: ") == std::string::npos && line.rfind("[UPnP] ", 0) != 0) {
            kept.push_back(line);
        }
    }
    const std::size_t count = std::min(kept.size(), shutDownLines.size());
    return std::vector<std::string>(kept.end() - static_cast<long>(count), kept.end());
}

} // namespace

TEST(Application, WholeRunInProcessStartsFramesAndQuitsInOrder)
{
    // The video system opens its window on a virtual display.
    ferun::test::VirtualDisplay display;
    TempDocuments documents;
    ::setenv("ALSOFT_CONF", "/dev/null", 1);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    ::setenv("ALSOFT_LOGLEVEL", "0", 1);
    // Audio settings of a player whose sound card has gone since the last run.
    {
        ferun::core::Configuration configuration(nullptr, "configuration");
        configuration.setDirectory(configurationPath(documents.getPath()).parent_path());
        configuration.setFileName("Brennix.xml");
        configuration.set("Audio/MaxCachedSources", "40");
        configuration.set("Audio/InterfaceVolume", "0.25");
        configuration.set("Audio/OutputDevice", "Vanished Sound Card");
        configuration.save();
    }
    std::string program = gamePath().string();
    char* argv[] = {program.data(), nullptr};
    char* envp[] = {nullptr};
    brennix::Application application;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    application.initialize(1, argv, envp);
    // Read now and checked once the output is no longer captured (a failure's text goes there).
    const ferun::audio::Mixer& mixer = application.getAudio()->getMixer();
    const bool mixerOpen = mixer.isOpen();
    const std::uint32_t maxCachedSources = mixer.getMaxCachedSources();
    const float interfaceVolume = mixer.getVolume("Interface");
    const std::string openedDevice = mixer.getOutputDevice();
    const std::string configuredDevice = application.getConfiguration().get("Audio/OutputDevice");
    // Quits once the data is loaded and a few frames have run after it.
    std::thread quitter([&application] {
        while (!application.getData()->isLoaded()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const unsigned long long loadedAt = application.getGUI()->getFrameCount();
        while (application.getGUI()->getFrameCount() < loadedAt + 3) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        application.getGUI()->setQuit(true);
    });
    application.getGUI()->run();
    quitter.join();
    EXPECT_TRUE(application.getGUI()->areScreensCreated());
    application.quit();
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    ferun::core::logger.setLogFile({});

    EXPECT_EQ(application.getCore(), nullptr);
    // The mixer opened with the settings, on another device than the one asked for, and the
    // configuration held in memory names the device in use, for its next save.
    EXPECT_TRUE(mixerOpen);
    EXPECT_EQ(maxCachedSources, 40u);
    EXPECT_FLOAT_EQ(interfaceVolume, 0.25f);
    EXPECT_NE(openedDevice, "Vanished Sound Card");
    EXPECT_EQ(configuredDevice, openedDevice);
    const std::vector<std::string> lines = ferun::test::readLogLines(logPath(documents.getPath()));
    EXPECT_TRUE(containsInOrder(lines, {"Initializing distribution ...", "Initializing configuration ...",
                                        "Initializing data ...", "Initializing world ...", "Initializing network ...",
                                        "Initializing input ...", "Initializing video ...", "Initializing audio ...",
                                        "Initializing cinematics ...", "Initializing scene ...",
                                        "Initializing GUI ...", "Creating GUI ..."}));
    EXPECT_TRUE(containsInOrder(lines, {"Loading core blueprints ...", "Loading language ...", "Loading world ...",
                                        "Loading video blueprints ...", "Loading GUI blueprints ..."}));
    ASSERT_GE(lines.size(), shutDownLines.size());
    EXPECT_EQ(shutDownTail(lines), shutDownLines);
}

TEST(Application, QuitWithoutSubsystemsWritesOnlyTheFrame)
{
    TempDirectory directory;
    ferun::core::logger.setLogDirectory(directory.getPath());
    ferun::core::logger.setLogFile("quit.log");
    testing::internal::CaptureStdout();
    {
        brennix::Application application;
        application.quit();
    }
    testing::internal::GetCapturedStdout();
    ferun::core::logger.setLogFile({});
    EXPECT_EQ(ferun::test::readLogLines(directory / "quit.log"), (std::vector<std::string>{"Quitting ...", "Quit."}));
}

TEST(Application, HelpAndVersionAnswerAndWriteNoConfiguration)
{
    struct Case {
        std::vector<std::string> arguments;
        bool helpLines;
    };
    for (const Case& testCase : {Case{{"--version"}, false}, Case{{"--help"}, true}, Case{{"--help", "--version"}, false}}) {
        TempDocuments documents;
        TempDirectory output;
        ChildProgram game(gamePath(), testCase.arguments, {{"XDG_DOCUMENTS_DIR", documents.getPath().string()}},
                          output.getPath());
        EXPECT_EQ(game.wait(), 0) << game.getErrors();
        const std::vector<std::string> lines = ferun::test::readLogLines(logPath(documents.getPath()));
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[1], "Brennix 1.14.3 \"Kalvermont Pack\" (^/branches/1.14.3 r11697P Release Linux-x86_64)");
        const bool hasHelp = std::find(lines.begin(), lines.end(),
                                       "  --version                     Display version information and exit.") !=
                             lines.end();
        EXPECT_EQ(hasHelp, testCase.helpLines);
        EXPECT_FALSE(std::filesystem::exists(configurationPath(documents.getPath())));
        EXPECT_EQ(std::find(lines.begin(), lines.end(), "Quitting ..."), lines.end());
    }
}

TEST(Application, SignalEndsTheGameThroughTheNormalShutDown)
{
    ferun::test::VirtualDisplay display;
    TempDocuments documents;
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        TempDirectory output;
        // The previous run's log must not answer for this one.
        std::filesystem::remove(logPath(documents.getPath()));
        // A code with a blank, in any letter case, or after a bare switch is masked whole.
        ChildProgram game(gamePath(), {"-AUTH_PASSWORD=sekrit with blank", "-auth_password=Sekrit2", "-AUTH_PASSWORD",
                                       "sekrit3 x", "--kept"},
                          {{"XDG_DOCUMENTS_DIR", documents.getPath().string()}}, output.getPath());
        ASSERT_TRUE(ferun::test::waitForText(logPath(documents.getPath()), "Creating GUI ...")) << game.getErrors();
        game.signal(signalNumber);
        EXPECT_EQ(game.wait(), 0) << game.getErrors();
        // The loading thread may still finish its stage while the main thread quits.
        std::vector<std::string> lines = ferun::test::readLogLines(logPath(documents.getPath()));
        std::erase_if(lines, [](const std::string& line) {
            return line.rfind("Loading ", 0) == 0 || line.rfind("World data checksum: ", 0) == 0;
        });
        ASSERT_GE(lines.size(), shutDownLines.size());
        EXPECT_EQ(shutDownTail(lines), shutDownLines);
        const std::string log = ferun::test::readFile(logPath(documents.getPath()));
        for (const char* secret : {"sekrit", "Sekrit", "blank", " x "}) {
            EXPECT_EQ(log.find(secret), std::string::npos) << secret;
        }
        EXPECT_NE(log.find(" -AUTH_PASSWORD=******** -auth_password=******** -AUTH_PASSWORD ******** --kept \n"),
                  std::string::npos)
            << log;
    }
    // The second start saw the version the first one wrote.
    const std::string configuration = ferun::test::readFile(configurationPath(documents.getPath()));
    EXPECT_NE(configuration.find("<entry name=\"General/LastVersion\" value=\"1.14.3\"/>"), std::string::npos)
        << configuration;
}

TEST(Application, StartUpFailuresNameThePathAndExitWithOne)
{
    TempDirectory directory;
    ferun::test::writeFile(directory / "file", "a file where a folder should be");
    struct Case {
        std::map<std::string, std::string> environment;
        std::string path;
    };
    const Case cases[] = {
        {{{"XDG_DOCUMENTS_DIR", (directory / "file").string()}}, (directory / "file").string()},
        {{{"XDG_DOCUMENTS_DIR", ""}, {"HOME", (directory / "file").string()}}, (directory / "file" / "Documents").string()},
    };
    for (const Case& testCase : cases) {
        TempDirectory output;
        ChildProgram game(gamePath(), {}, testCase.environment, output.getPath());
        EXPECT_EQ(game.wait(), 1) << game.getErrors();
        const std::string errors = game.getErrors();
        EXPECT_NE(errors.find("Could not use the documents folder \"" + testCase.path + "\": "),
                  std::string::npos)
            << errors;
    }
}

TEST(Application, CtrlCDuringStartUpEndsItAtTheNextStep)
{
    TempDocuments documents;
    std::string program = gamePath().string();
    char* argv[] = {program.data(), nullptr};
    char* envp[] = {nullptr};
    testing::internal::CaptureStdout();
    int result = -1;
    {
        brennix::Application application;
        // The signal came before the first step was done.
        ferun::gui::GUI::installQuitSignals();
        std::raise(SIGINT);
        result = application.run(1, argv, envp);
    }
    ferun::gui::GUI::resetQuitSignal();
    testing::internal::GetCapturedStdout();
    ferun::core::logger.setLogFile({});
    EXPECT_EQ(result, 0);
    const std::vector<std::string> lines = ferun::test::readLogLines(logPath(documents.getPath()));
    EXPECT_TRUE(containsInOrder(lines, {"Logged environment variables.", "Quit requested during start-up.",
                                        "Quitting ...", "Destroying core ...", "Quit."}));
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Initializing distribution ..."), lines.end());
}

TEST(Application, TheGameDrawsItsFramesUnderValidation)
{
    ferun::test::VirtualDisplay display;
    TempDocuments documents;
    TempDirectory output;
    {
        ferun::core::Configuration configuration(nullptr, "configuration");
        configuration.setDirectory(configurationPath(documents.getPath()).parent_path());
        configuration.setFileName("Brennix.xml");
        configuration.set("Video/ValidationLayers", "1");
        configuration.save();
    }
    ChildProgram game(gamePath(), {}, {{"XDG_DOCUMENTS_DIR", documents.getPath().string()}}, output.getPath());
    // The load screen draws from the first frame on; after the loading thread, the game's own.
    ASSERT_TRUE(ferun::test::waitForText(logPath(documents.getPath()), "Loading GUI blueprints ...")) << game.getErrors();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(), 0) << game.getErrors();
    const std::vector<std::string> lines = ferun::test::readLogLines(logPath(documents.getPath()));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Enabled Vulkan validation layers: VK_LAYER_KHRONOS_validation"),
              lines.end());
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.rfind("Swap chain: ", 0) == 0; }),
              lines.end());
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("[VK_EXT_debug_utils] Error"), std::string::npos) << line;
        EXPECT_EQ(line.find("[VK_EXT_debug_utils] Warning"), std::string::npos) << line;
    }
    EXPECT_EQ(shutDownTail(lines), shutDownLines);
}
