#include "Ferun/Core/EnvironmentManager.h"

#include "Ferun/Core/Exception.h"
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
    for (const char* const* element = environment; *element != nullptr; ++element) {
        const string entry(*element);
        const std::size_t nameEnd = entry.find('=');
        FERUN_ASSERT(nameEnd != string::npos);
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
