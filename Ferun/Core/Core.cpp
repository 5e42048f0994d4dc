#include "Ferun/Core/Core.h"

#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/CommandLine.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/EnvironmentManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/ExceptionHandler.h"
#include "Ferun/Core/Executable.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/ProcessManager.h"
#include "Ferun/Core/Project.h"
#include "Ferun/Core/System.h"
#include "Ferun/Core/SystemErrorInterpreter.h"

#include <boost/locale/generator.hpp>

#include <clocale>
#include <iostream>
#include <locale>
#include <stdexcept>

namespace ferun::core {

namespace {

// Every occurrence, left to right; a replacement that holds the placeholder is not
// replaced again.
void replaceAll(std::string& text, const std::string& placeholder, const std::string& replacement)
{
    for (std::size_t position = text.find(placeholder); position != std::string::npos;
         position = text.find(placeholder, position + replacement.size())) {
        text.replace(position, placeholder.size(), replacement);
    }
}

} // namespace

Core::Core(const CoreParameters& coreParameters)
{
    FERUN_ASSERT(coreParameters.argc > 0);
    FERUN_ASSERT(coreParameters.argv != nullptr);

    // The handlers come first, so that a failure of anything below (a documents folder that
    // is a file, a missing home folder) ends with its message and exit code 1, not an abort.
    // The reporter stays off until there is a log for it to report.
    ExceptionHandler::install();
    setUTF8Locale();
    executable = std::make_unique<Executable>(coreParameters.executableName,
                                              std::filesystem::path(coreParameters.argv[0]));
    project = std::make_unique<Project>(coreParameters.projectName, coreParameters.companyName);

    ExceptionHandler::setStartCrashReporter(coreParameters.startCrashReporter);
    std::string crashMessage = coreParameters.crashMessage;
    replaceAll(crashMessage, "$executableName", executable->getName());
    replaceAll(crashMessage, "$projectName", project->getName());
    replaceAll(crashMessage, "$userDataPath", project->getUserDataPath().string());
    ExceptionHandler::setCrashMessage(crashMessage);
    SystemErrorInterpreter::setLanguage();

    commandLine = std::make_unique<CommandLine>(coreParameters.argc, coreParameters.argv);
    blueprintManager = std::make_unique<BlueprintManager>();
    colorManager = std::make_unique<ColorManager>(this, "colors");
    configuration = std::make_unique<Configuration>(this, "configuration");
    // Created after the configuration although declared before it.
    environmentManager = std::make_unique<EnvironmentManager>(coreParameters.envp);
    language = std::make_unique<Language>(this, "language");
    processManager = std::make_unique<ProcessManager>();
    // The engine registers no child program of its own: lookups take no lock until an owner
    // registers one (which withdraws this until it publishes again).
    processManager->publish();
    system = std::make_unique<System>();
}

Core::~Core() = default;

void Core::setUTF8Locale()
{
    // en_US.UTF-8 is not installed on every machine; C.UTF-8 gives the same encoding.
    if (std::setlocale(LC_ALL, "en_US.UTF-8") == nullptr) {
        std::setlocale(LC_ALL, "C.UTF-8");
    }
    // Numbers are written and read with a full stop whatever the user's language.
    std::setlocale(LC_NUMERIC, "C");

    try {
        boost::locale::generator generator;
        std::locale locale;
        try {
            locale = generator("en_US.UTF-8");
        } catch (const std::runtime_error&) {
            locale = generator("C.UTF-8");
        }
        std::locale::global(locale);
        std::cin.imbue(locale);
        std::cout.imbue(locale);
        std::cerr.imbue(locale);
        std::clog.imbue(locale);
    } catch (const std::runtime_error& error) {
        FERUN_LOG_WARNING(std::string("Could not set en_US.UTF-8 global locale: ") + error.what());
    }
    // The console takes UTF-8 as it is on this platform: no code page to switch.
}

} // namespace ferun::core
