#include "Ferun/Core/File.h"

#include "Ferun/Core/LoadedWriteTime.h"

#include <boost/locale/conversion.hpp>

#include <algorithm>
#include <locale>

namespace ferun::core {

namespace {

std::int64_t readLastWriteTime(const std::filesystem::path& path)
{
    return std::filesystem::last_write_time(path).time_since_epoch().count();
}

// The path's extension lower-cased by the global locale's rules. The locales the start-up
// installs lower the letters A to Z as ASCII does, so an extension of ASCII alone, nearly every
// one, is lowered here without the locale's conversion, which goes through the full Unicode
// case mapping; anything else, or a global locale without the conversion (which throws), takes
// the conversion itself.
std::string lowerExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    const std::locale locale;
    const bool ascii = std::all_of(extension.begin(), extension.end(),
                                   [](char character) { return static_cast<unsigned char>(character) < 0x80; });
    if (!ascii || !std::has_facet<boost::locale::converter<char>>(locale)) {
        return boost::locale::to_lower(extension, locale);
    }
    for (char& character : extension) {
        if (character >= 'A' && character <= 'Z') {
            character = static_cast<char>(character - 'A' + 'a');
        }
    }
    return extension;
}

} // namespace

void File::setPath(const std::filesystem::path& next)
{
    path = next;
    if (!path.empty()) {
        // The global locale is the UTF-8 one the start-up installs, so "É" lowers too.
        extension = lowerExtension(path);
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
    // A time a loader kept for this file is older than this look-up: no later load may take it.
    (void)LoadedWriteTime::take(*this, path);
    if (!path.empty()) {
        lastWriteTime = readLastWriteTime(path);
    }
}

} // namespace ferun::core
