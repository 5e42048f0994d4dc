// A game-like program that crashes on purpose after writing a log with personal data in
// it, so that a test can follow the crash path to the crash-report program beside it.
// Its log goes where the game's goes: documents folder / Ferun / Brennix / Logs.
#include "Ferun/Core/CommandLine.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/CoreParameters.h"
#include "Ferun/Core/EnvironmentManager.h"
#include "Ferun/Core/Executable.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Project.h"
#include "Ferun/Core/SecretMasker.h"

#include <string>

int main(int argc, char** argv, char** envp)
{
    using ferun::core::logger;
    ferun::core::CoreParameters parameters;
    parameters.argc = argc;
    parameters.argv = argv;
    parameters.envp = envp;
    parameters.executableName = "Brennix";
    parameters.companyName = "Ferun";
    parameters.projectName = "Brennix";
    parameters.startCrashReporter = true;
    ferun::core::Core core(parameters);
    logger.setLogDirectory(core.getProject().getUserDataPath() / "Logs");
    logger.setLogFile("Brennix.log");

    logger.log(core.getExecutable().getPath().string() + " " +
               ferun::core::SecretMasker::joinMaskedArguments(core.getCommandLine().getArguments()));
    core.getEnvironmentManager().log();
    logger.log("User data path: " + core.getProject().getUserDataPath().string());
    logger.log("General/UserName: Alice Liddell");
    logger.log("[Client] Connected to 192.168.1.20:6120, player name is \"Alice Liddell\".");
    FERUN_THROW("Crashing on purpose.");
}
