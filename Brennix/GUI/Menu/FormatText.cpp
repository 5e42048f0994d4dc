#include "Brennix/GUI/Menu/FormatText.h"

#include "Ferun/Core/Logger.h"

#include <boost/format.hpp>

#include <mutex>
#include <set>

namespace brennix::gui::menu {

std::string formatText(const std::string& format, const std::string& argument)
{
    try {
        return (boost::format(format) % argument).str();
    } catch (const boost::io::format_error&) {
        static std::mutex mutex;
        static std::set<std::string> warned;
        const std::lock_guard<std::mutex> lock(mutex);
        if (warned.insert(format).second) {
            FERUN_LOG_WARNING("The text \"" + format + "\" does not take one argument; it is shown as it is.");
        }
        return format;
    }
}

std::string escapeMarkup(const std::string& text)
{
    std::string escaped;
    for (const char character : text) {
        if (character == '<') {
            escaped += "\\<";
        } else {
            escaped += character;
        }
    }
    return escaped;
}

} // namespace brennix::gui::menu
