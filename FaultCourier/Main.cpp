#include "FaultCourier/CrashReporter.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/ExceptionHandler.h"
#include "Ferun/Core/Logger.h"

#include <exception>

// Started by the game after a crash with the path of the game's log as its only argument.
int main(int argc, char** argv, char** envp)
{
    try {
        faultcourier::CrashReporter reporter;
        reporter.initialize(argc, argv, envp);
        reporter.createReport();
        reporter.sendReport();
    } catch (const std::exception& exception) {
        // Once the crash handlers are set up they report the failure and end the program.
        if (!ferun::core::ExceptionHandler::getCrashMessage().empty()) {
            ferun::core::ExceptionHandler::handleException();
        }
        // Before that (no argument): the engine exception has already written its text.
        if (dynamic_cast<const ferun::core::Exception*>(&exception) == nullptr) {
            ferun::core::logger.logError(exception.what());
        }
        return 1;
    }
    return 0;
}
