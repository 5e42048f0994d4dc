#include "Brennix/GUI/Menu/FormatText.h"

#include "Ferun/Core/Logger.h"

#include <boost/format.hpp>

#include <mutex>
#include <set>

namespace brennix::gui::menu {

namespace {

// A translation whose placeholders do not fit is shown as it stands, after one warning per text.
std::string formatUnfit(const std::string& format, const char* count)
{
    static std::mutex mutex;
    static std::set<std::string> warned;
    const std::lock_guard<std::mutex> lock(mutex);
    if (warned.insert(format).second) {
        FERUN_LOG_WARNING("The text \"" + format + "\" does not take " + count + "; it is shown as it is.");
    }
    return format;
}

} // namespace

std::string formatText(const std::string& format, const std::string& argument)
{
    try {
        return (boost::format(format) % argument).str();
    } catch (const boost::io::format_error&) {
        return formatUnfit(format, "one argument");
    }
}

std::string formatText(const std::string& format, const std::string& first, const std::string& second)
{
    try {
        return (boost::format(format) % first % second).str();
    } catch (const boost::io::format_error&) {
        return formatUnfit(format, "two arguments");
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
