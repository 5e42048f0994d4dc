#pragma once

#include "Ferun/Core/Resource.h"
#include "Ferun/Video/FontForward.h"
#include "Ferun/Video/FontStyle.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace ferun::video {

class FontAtlas;
class FontManager;
class TextureManager;
class Video;

// One font file opened with the font engine: one size object per style size asked for and
// one glyph atlas per distinct style. Loaded on a loader thread; everything else (sizes,
// atlases, kerning, coverage, the per-frame build) runs on the main thread. The engine's
// active size belongs to the face, so callers activate the style's size right before every
// glyph, kerning or metric query.
class Font : public ferun::core::Resource {
public:
    // The font manager must exist: the font opens and closes its face through it.
    Font(Video& video, const std::string& name, const std::filesystem::path& path);
    ~Font() override;

    // Opens the face. A file the engine cannot open is a warning; the font counts as loaded
    // without a face, covers no character and refuses every size.
    void load() override;
    // Drops the atlases and sizes and closes the face.
    void unload() override;
    // Uploads the atlases that gained glyphs since the last build.
    void build() override;

    // Makes the style's size the face's active size, creating its size object on first use.
    // The size is not the em size: it is scaled so that a capital X of the face gets about
    // the style's size. Nothing happens on a font that is not loaded.
    void activateSize(const FontStyle& style);
    // The atlas of a style equal to the given one, made on first use.
    FontAtlas& getFontAtlas(const FontStyle& style);
    // Horizontal kerning in whole pixels at the active size; 0 without kerning data.
    int getKerning(std::uint32_t left, std::uint32_t right) const;
    // Asked from the main thread while loader threads may still open the face: under the
    // font's lock.
    bool hasCharacter(std::uint32_t codePoint) const;
    // Loaded with a face: glyphs, sizes and kerning can be asked for.
    bool isOpen() const;

    FT_Face getFace() const { return face; }
    FontManager& getFontManager() const { return fontManager; }
    TextureManager& getTextureManager() const { return textureManager; }
    Video& getVideo() const { return video; }
    std::size_t getSizeCount() const { return sizes.size(); }
    std::size_t getAtlasCount() const { return atlases.size(); }

private:
    void unloadLocked();

    std::map<FontStyle, std::unique_ptr<FontAtlas>> atlases;
    FT_Face face = nullptr;
    mutable std::mutex mutex;
    // Belong to the face: closing it frees them.
    std::map<std::uint32_t, FT_Size> sizes;
    FontManager& fontManager;
    TextureManager& textureManager;
    Video& video;
};

} // namespace ferun::video
