#include "Ferun/Video/Font.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Video/FontAtlas.h"
#include "Ferun/Video/FontManager.h"
#include "Ferun/Video/Video.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <cmath>

namespace ferun::video {

Font::Font(Video& video, const std::string& name, const std::filesystem::path& path)
    : ferun::core::Resource(name, path), fontManager(video.getFontManager()), textureManager(video.getTextureManager()),
      video(video)
{
}

Font::~Font()
{
    std::lock_guard<std::mutex> lock(mutex);
    unloadLocked();
}

void Font::load()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        unloadLocked();
    }
    FT_Face opened = nullptr;
    FT_Error error = 0;
    {
        std::lock_guard<std::mutex> faceLock(fontManager.getFaceMutex());
        error = FT_New_Face(fontManager.getLibrary(), getPath().string().c_str(), 0, &opened);
    }
    if (error == FT_Err_Unknown_File_Format) {
        FERUN_LOG_WARNING("Could not load \"" + name + "\" from file \"" + getPath().string() +
                          "\". Unknown file format.");
    } else if (error != 0) {
        FERUN_LOG_WARNING("Could not load \"" + name + "\" from file \"" + getPath().string() + "\".");
    }
    std::lock_guard<std::mutex> lock(mutex);
    face = error == 0 ? opened : nullptr;
    if (!getPath().empty()) {
        updateLastWriteTime();
    }
    loaded = true;
    fontManager.countLoad();
}

void Font::unload()
{
    std::lock_guard<std::mutex> lock(mutex);
    unloadLocked();
}

void Font::unloadLocked()
{
    release();
    atlases.clear();
    sizes.clear();
    if (face != nullptr) {
        std::lock_guard<std::mutex> faceLock(fontManager.getFaceMutex());
        FT_Done_Face(face);
        face = nullptr;
    }
    loaded = false;
}

void Font::build()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!loaded) {
            return;
        }
    }
    for (auto& [style, atlas] : atlases) {
        atlas->update();
    }
    built = true;
}

void Font::activateSize(const FontStyle& style)
{
    if (!loaded) {
        return;
    }
    FERUN_ASSERT(style.getSize());
    const std::uint32_t size = *style.getSize();
    const auto found = sizes.find(size);
    if (found != sizes.end()) {
        FT_Activate_Size(found->second);
        return;
    }
    FT_Size created = nullptr;
    if (face == nullptr || FT_New_Size(face, &created) != 0) {
        FERUN_THROW("Could not create new size of " + ferun::core::toString(size) + ".");
    }
    FT_Activate_Size(created);
    // A style's size is the height of a capital X rather than the em: faces whose X is tall
    // get a smaller em, so that text of one size looks alike in every face.
    double pixels = size;
    if (FT_Load_Char(face, 88, FT_LOAD_NO_SCALE) == 0 && face->units_per_EM != 0) {
        const double height = static_cast<double>(face->glyph->metrics.height);
        pixels = std::round(size * (2.0 - height / face->units_per_EM));
    }
    // A face with an X taller than two em would ask for no size at all.
    const FT_UInt value = static_cast<FT_UInt>(std::max(pixels, 1.0));
    if (FT_Set_Pixel_Sizes(face, value, value) != 0) {
        FT_Done_Size(created);
        FERUN_THROW("Could not set size to " + ferun::core::toString(size) + ".");
    }
    sizes.emplace(size, created);
}

FontAtlas& Font::getFontAtlas(const FontStyle& style)
{
    const auto found = atlases.find(style);
    if (found != atlases.end()) {
        return *found->second;
    }
    auto atlas = std::make_unique<FontAtlas>(*this, style);
    return *atlases.emplace(style, std::move(atlas)).first->second;
}

int Font::getKerning(std::uint32_t left, std::uint32_t right) const
{
    if (face == nullptr || !FT_HAS_KERNING(face)) {
        return 0;
    }
    FT_Vector kerning{};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT,
                       &kerning) != 0) {
        return 0;
    }
    return static_cast<int>(kerning.x / 64);
}

bool Font::hasCharacter(std::uint32_t codePoint) const
{
    std::lock_guard<std::mutex> lock(mutex);
    return loaded && face != nullptr && FT_Get_Char_Index(face, codePoint) != 0;
}

bool Font::isOpen() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return loaded && face != nullptr;
}

} // namespace ferun::video
