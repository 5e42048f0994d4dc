#include "Ferun/Core/EnvironmentManager.h"

#include "Ferun/Core/Logger.h"
#include "Ferun/Core/SecretMasker.h"

#include <cstdlib>

namespace ferun::core {

EnvironmentManager::EnvironmentManager(const char* const* environment)
{
    if (environment == nullptr) {
        return;
    }
    using std::string;
    std::size_t position = 0;
    for (const char* const* element = environment; *element != nullptr; ++element, ++position) {
        const string entry(*element);
        const std::size_t nameEnd = entry.find('=');
        // Whoever started the program may hand over anything; an entry that is no variable
        // is no reason to refuse to start. Its text stays out of the log: it may be a secret.
        if (nameEnd == string::npos) {
            FERUN_LOG_WARNING("Skipping environment entry " + std::to_string(position) + ": it has no \"=\".");
            continue;
        }
        variables.emplace(entry.substr(0, nameEnd), entry.substr(nameEnd + 1));
    }
}

void EnvironmentManager::log() const
{
    logger.log("Logging environment variables ...");
    for (const auto& [name, value] : variables) {
        logger.log(name + "=" + SecretMasker::maskValue(name, value));
    }
    logger.log("Logged environment variables.");
}

void EnvironmentManager::set(const std::string& name, const std::string& value)
{
    logger.log("Set environment variable: " + name + "=" + SecretMasker::maskValue(name, value));
    variables[name] = value;
    ::setenv(name.c_str(), value.c_str(), 1);
}

} // namespace ferun::core
