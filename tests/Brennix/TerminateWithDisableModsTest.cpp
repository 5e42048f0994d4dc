#include "Ferun/Core/Configuration.h"

#include "Support/ArgumentRecord.h"
#include "Support/ChildProgram.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <csignal>

using ferun::test::readFile;
using ferun::test::TempDirectory;

// A fault signal that hits the game while it holds the configuration's locks (inside a save),
// the logger's (inside a line whose console write is stuck) or the allocator's (inside an
// allocation) must still end the game with exit code 1, the mods switched off and one
// reporter start, and quickly: the crash path waits on nothing the failing thread holds and
// allocates nothing.
TEST(TerminateWithDisableMods, AFaultInsideASaveALogLineOrAnAllocationStillEndsTheGame)
{
    for (const char* stop : {"stopInSave", "stopInLog", "stopInAllocation"}) {
        SCOPED_TRACE(stop);
        TempDirectory documents;
        TempDirectory output;
        const std::filesystem::path userData = documents / "Ferunsoft" / "Brennix";
        std::filesystem::create_directories(userData / "Mods" / "One" / "Data");
        const std::filesystem::path ready = output / "ready.txt";
        const std::filesystem::path record = output / "reporter.txt";
        const std::filesystem::path starts = output / "starts.txt";

        ferun::test::ChildProgram game(ferun::test::getTestProgramDirectory() / "Brennix_CrashingGame",
                                       {stop, ready.string()},
                                       {{"XDG_DOCUMENTS_DIR", documents.getPath().string()},
                                        {"FERUN_ARGUMENT_RECORD", record.string()},
                                        {"FERUN_ARGUMENT_STARTS", starts.string()}},
                                       output.getPath());
        ASSERT_TRUE(ferun::test::waitForText(ready, "\n")) << game.getErrors();
        game.signalThread(std::stol(readFile(ready)), SIGSEGV);
        ASSERT_EQ(game.wait(std::chrono::seconds(60)), 1) << game.getErrors();

        const std::vector<std::string> reporter = ferun::test::waitForArgumentRecord(record);
        ASSERT_EQ(reporter.size(), 2u);
        EXPECT_EQ(reporter[1], (userData / "Logs" / "Brennix.log").string());
        EXPECT_EQ(readFile(starts), "started\n");

        const std::string log = readFile(userData / "Logs" / "Brennix.log");
        for (const char* line : {"ExceptionHandler::handleSignal()\n", "\n11 SIGSEGV \n", "] Mods disabled.\n",
                                 "\nExceptionHandler::terminate()\n", "\nStarting FaultCourier ...\n"}) {
            EXPECT_NE(log.find(line), std::string::npos) << line << " not in\n" << log;
        }
        // Ended by the crash path itself, not rescued by its watchdog.
        EXPECT_EQ(log.find("did not end within"), std::string::npos) << log;
        EXPECT_NE(game.getErrors().find("11 SIGSEGV "), std::string::npos);

        ferun::core::Configuration configuration(nullptr, "configuration");
        configuration.setDirectory(userData / "Configuration");
        configuration.setFileName("Brennix.xml");
        configuration.load();
        EXPECT_NE(configuration.get("Mods/Installed"), "");
        EXPECT_EQ(configuration.get("Mods/Disabled"), configuration.get("Mods/Installed"));
        EXPECT_EQ(configuration.get("General/TerminatedWithDisableMods"), "1");
    }
}
