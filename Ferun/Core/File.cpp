#include "Ferun/Core/File.h"

#include <boost/locale/conversion.hpp>

#include <locale>

namespace ferun::core {

namespace {

std::int64_t readLastWriteTime(const std::filesystem::path& path)
{
    return std::filesystem::last_write_time(path).time_since_epoch().count();
}

} // namespace

void File::setPath(const std::filesystem::path& next)
{
    path = next;
    if (!path.empty()) {
        // The global locale is the UTF-8 one the start-up installs, so "É" lowers too.
        extension = boost::locale::to_lower(path.extension().string(), std::locale());
        lastWriteTime = readLastWriteTime(path);
    }
}

void File::setExtension(const std::string& next)
{
    if (next != extension) {
        path.replace_extension(next);
        extension = next;
    }
}

bool File::isModified() const { return !path.empty() && readLastWriteTime(path) != lastWriteTime; }

void File::updateLastWriteTime()
{
    if (!path.empty()) {
        lastWriteTime = readLastWriteTime(path);
    }
}

} // namespace ferun::core
