#include "Brennix/TerminateWithDisableMods.h"

#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/ExceptionHandler.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/Steam/Steam.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace brennix {

namespace {

// Set while this thread runs the function: a fault inside it must not wait for itself.
thread_local bool terminating = false;
// Set by the first thread to run the function; a crash on a second thread then waits for the
// first to end the process, so the configuration is written and the report started once.
std::atomic<bool> taken{false};

// The function runs on a thread that may have been stopped inside the allocator: the keys
// and the lines it logs are made at start-up, and nothing on its way allocates.
enum Key { markContentCorrupt, disableMods, installed, disabled, keyCount };
const std::string keys[keyCount] = {"General/TerminateWithMarkContentCorrupt", "General/TerminateWithDisableMods",
                                    "Mods/Installed", "Mods/Disabled"};
constexpr std::string_view disabledFlagKey = "General/TerminatedWithDisableMods";
const std::string disablingLine = "Disabling mods ...";
const std::string disabledLine = "Mods disabled.";

// A missing or unreadable flag counts as off: the crash path never throws over a setting.
bool isSet(const std::optional<std::string_view>& value) { return value && *value == "1"; }

void logReason(const char* prefix, const char* reason)
{
    char line[512];
    const std::size_t prefixLength = std::min(std::strlen(prefix), sizeof(line) - 1);
    std::memcpy(line, prefix, prefixLength);
    const std::size_t reasonLength = std::min(std::strlen(reason), sizeof(line) - 1 - prefixLength);
    std::memcpy(line + prefixLength, reason, reasonLength);
    line[prefixLength + reasonLength] = '\0';
    ferun::core::logger.logError(line);
}

} // namespace

// Without the address sanitizer's step before the calls that never return, which may use the
// heap on the crash handlers' own stack (see the engine's crash handlers).
__attribute__((no_sanitize("address"))) void TerminateWithDisableMods::operator()() const
{
    if (terminating) {
        std::_Exit(1);
    }
    terminating = true;
    if (taken.exchange(true)) {
        for (;;) {
            ::pause();
        }
    }

    // The failing thread may hold the configuration's lock (it may have crashed inside a
    // save) or the allocator's: the values come without waiting for either, and only the two
    // keys that switch the mods off are written into the file as it is on disk.
    ferun::core::Configuration& configuration = distribution->getCore()->getConfiguration();
    std::optional<std::string_view> values[keyCount];
    if (!configuration.getValuesOnCrashPath(keys, values)) {
        ferun::core::logger.logError("Could not read the settings.");
    }
    try {
        if (isSet(values[markContentCorrupt]) && distribution->getSteam().isInitialized()) {
            distribution->getSteam().markContentCorrupt(false);
        }
    } catch (const std::exception& exception) {
        ferun::core::logger.logError(exception.what());
    }
    if (isSet(values[disableMods])) {
        const std::string_view installedMods = values[installed].value_or(std::string_view());
        if (installedMods != values[disabled].value_or(std::string_view())) {
            ferun::core::logger.log(disablingLine);
            const std::pair<std::string_view, std::string_view> changes[] = {{keys[disabled], installedMods},
                                                                             {disabledFlagKey, "1"}};
            if (const char* reason = configuration.saveValuesOnCrashPath(changes)) {
                logReason("Could not switch the mods off: ", reason);
            } else {
                ferun::core::logger.log(disabledLine);
            }
        }
    }
    ferun::core::ExceptionHandler::terminate();
}

} // namespace brennix
