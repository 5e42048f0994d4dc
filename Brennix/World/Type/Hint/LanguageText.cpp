#include "Brennix/World/Type/Hint/LanguageText.h"

#include "Ferun/Core/Logger.h"
#include "Ferun/Core/StringManager.h"

#include <boost/format.hpp>

#include <mutex>
#include <set>

namespace brennix::world {

namespace {

// Hints are built on several threads; the keys already reported are shared.
bool isFirstReport(const std::string& key)
{
    static std::mutex mutex;
    static std::set<std::string> reported;
    const std::lock_guard<std::mutex> lock(mutex);
    return reported.insert(key).second;
}

} // namespace

std::string formatLanguageText(const ferun::core::StringManager& strings, const std::string& key,
                               std::initializer_list<std::string> arguments)
{
    const std::string text = strings.get(key, true);
    try {
        boost::format format(text);
        for (const std::string& argument : arguments) {
            format % argument;
        }
        return format.str();
    } catch (const boost::io::format_error& error) {
        warnUnfitText(key, "Language text \"" + key + "\" does not fit its arguments: " + error.what());
        return text;
    }
}

void warnUnfitText(const std::string& key, const std::string& warning)
{
    if (isFirstReport(key)) {
        FERUN_LOG_WARNING(warning);
    }
}

} // namespace brennix::world
