#include "Ferun/Core/CommandLine.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Executable.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Project.h"
#include "Ferun/Core/SecretMasker.h"

#include <exception>
#include <sstream>

namespace {

const char* const projectName = "Brennix";
const char* const companyName = "Ferun";

void logHelp(const ferun::core::CommandLine& commandLine)
{
    std::ostringstream help;
    commandLine.printHelp(help);
    std::istringstream lines(help.str());
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            ferun::core::logger.log(line);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    using ferun::core::logger;
    try {
        logger.log("Initializing core ...");
        ferun::core::Core::setUTF8Locale();
        const ferun::core::Executable executable(projectName, argc > 0 ? argv[0] : projectName);
        const ferun::core::Project project(projectName, companyName);
        logger.setLogDirectory(project.getUserDataPath() / "Logs");
        logger.setLogFile(executable.getName() + ".log");

        ferun::core::CommandLine commandLine(argc, argv);
        logger.log(ferun::core::SecretMasker::maskArguments(executable.getPath().string() + " " + commandLine.toString()));
        logger.log(executable.getName() + " 1.14.2 \"Kalvermont Pack\" (^/branches/1.14.2 r11697P Release Linux-x86_64)");
        commandLine.addOption("help", "", "Display help and exit.");
        commandLine.addOption("simulateHighNetworkLatency", "", "Delay network processing to simulate high latency.");
        commandLine.addOption("version", "", "Display version information and exit.");
        commandLine.parse();
        if (commandLine.isSet("version")) {
            return 0;
        }
        if (commandLine.isSet("help")) {
            logHelp(commandLine);
            return 0;
        }
        logger.log("User data path: " + project.getUserDataPath().string());
        logger.log("Quit.");
        return 0;
    } catch (const std::exception& error) {
        logger.logError(error.what());
        return 1;
    }
}
