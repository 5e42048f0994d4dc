#include "Brennix/TerminateWithDisableMods.h"

#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/ExceptionHandler.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/Steam/Steam.h"

#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>

namespace brennix {

namespace {

// Set while this thread runs the function: a fault inside it must not wait for its own lock.
thread_local bool terminating = false;

constexpr const char* markContentCorruptKey = "General/TerminateWithMarkContentCorrupt";
constexpr const char* disableModsKey = "General/TerminateWithDisableMods";
constexpr const char* installedKey = "Mods/Installed";
constexpr const char* disabledKey = "Mods/Disabled";
constexpr const char* disabledFlagKey = "General/TerminatedWithDisableMods";

// A missing or unreadable flag counts as off: the crash path never throws over a setting.
bool isSet(const std::map<std::string, std::string>& values, const char* key)
{
    const auto found = values.find(key);
    if (found == values.end()) {
        return false;
    }
    try {
        return ferun::core::toBool(found->second);
    } catch (const std::exception&) {
        return false;
    }
}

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

    // The failing thread may hold the configuration's lock (it may have crashed inside a
    // save): the values come without waiting for it, and only the two keys that switch the
    // mods off are written into the file as it is on disk.
    ferun::core::Configuration& configuration = distribution->getCore()->getConfiguration();
    std::map<std::string, std::string> values;
    try {
        values = configuration.getValuesWithoutWaiting(
            {markContentCorruptKey, disableModsKey, installedKey, disabledKey});
    } catch (const std::exception& exception) {
        ferun::core::logger.logError(exception.what());
    }
    try {
        if (isSet(values, markContentCorruptKey) && distribution->getSteam().isInitialized()) {
            distribution->getSteam().markContentCorrupt(false);
        }
    } catch (const std::exception& exception) {
        ferun::core::logger.logError(exception.what());
    }
    try {
        if (isSet(values, disableModsKey)) {
            const std::string installed = values[installedKey];
            const std::string disabled = values[disabledKey];
            if (installed != disabled) {
                ferun::core::logger.log("Disabling mods ...");
                configuration.saveValues({{disabledKey, installed}, {disabledFlagKey, "1"}});
                ferun::core::logger.log("Mods disabled.");
            }
        }
    } catch (const std::exception& exception) {
        ferun::core::logger.logError(exception.what());
    }
    ferun::core::ExceptionHandler::terminate();
}

} // namespace brennix
