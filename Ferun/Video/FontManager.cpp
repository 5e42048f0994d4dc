#include "Ferun/Video/FontManager.h"

#include "Ferun/Core/Exception.h"

#include <boost/tokenizer.hpp>
#include <utility>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace ferun::video {

FontManager::FontManager(Video& video) : ResourceManager<Font>(video, {".ttf", ".otf"})
{
    if (FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        FERUN_THROW("Could not initialize font library.");
    }
}

FontManager::~FontManager()
{
    // Faces belong to the library: every font closes its face before the library goes.
    clear();
    FT_Done_FreeType(library);
}

std::vector<Font*> FontManager::getFallbackFonts() const
{
    std::lock_guard<std::mutex> lock(fallbackMutex);
    return fallbackFonts;
}

void FontManager::onBlueprintBuilt()
{
    std::vector<Font*> fonts;
    const std::string text = getFallbackName();
    using Separator = boost::escaped_list_separator<char>;
    const boost::tokenizer<Separator> names(text, Separator());
    for (const std::string& name : names) {
        // An empty text is no name at all; an empty entry between commas names nothing either.
        if (!name.empty()) {
            fonts.push_back(&get(name, true));
        }
    }
    {
        std::lock_guard<std::mutex> lock(fallbackMutex);
        fallbackFonts = std::move(fonts);
    }
    // Text laid out with the old list is laid out again, as after a font load.
    countLoad();
}

} // namespace ferun::video
