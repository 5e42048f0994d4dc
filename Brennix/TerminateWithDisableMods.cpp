#include "Brennix/TerminateWithDisableMods.h"

#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/ExceptionHandler.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/Steam/Steam.h"

#include <cstdlib>
#include <exception>
#include <mutex>

namespace brennix {

namespace {

// Set while this thread runs the function: a fault inside it must not wait for its own lock.
thread_local bool terminating = false;

} // namespace

void TerminateWithDisableMods::operator()() const
{
    if (terminating) {
        std::_Exit(1);
    }
    terminating = true;
    // Never unlocked: a crash on a second thread waits here until the first ends the process,
    // so the configuration is written and the crash report started once.
    static std::mutex mutex;
    mutex.lock();

    ferun::core::Configuration& configuration = distribution->getCore()->getConfiguration();
    try {
        if (configuration.getBool("General/TerminateWithMarkContentCorrupt") && distribution->getSteam().isStarted()) {
            distribution->getSteam().markContentCorrupt(false);
        }
    } catch (const std::exception& exception) {
        ferun::core::logger.logError(exception.what());
    }
    try {
        if (configuration.getBool("General/TerminateWithDisableMods")) {
            const std::string installed = configuration.get("Mods/Installed");
            const std::string disabled = configuration.get("Mods/Disabled");
            if (installed != disabled) {
                ferun::core::logger.log("Disabling mods ...");
                configuration.set("Mods/Disabled", installed);
                configuration.set("General/TerminatedWithDisableMods", "1");
                configuration.save();
                ferun::core::logger.log("Mods disabled.");
            }
        }
    } catch (const std::exception& exception) {
        ferun::core::logger.logError(exception.what());
    }
    ferun::core::ExceptionHandler::terminate();
}

} // namespace brennix
