#pragma once

#include "Ferun/Core/UTF32String.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/Video/FontForward.h"
#include "Ferun/Video/FontGlyph.h"
#include "Ferun/Video/FontStyle.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace ferun::video {

class Font;
class Texture;
class Video;

// The glyphs of one font in one style, rasterised on first request and packed on shelves into
// one single-channel texture 512 pixels wide whose height doubles when a glyph does not fit.
// Packed glyphs never move and are never evicted. Glyphs are written into the texture's pixel
// array; the font's per-frame build uploads them once, into a fresh texture when the GPU may
// still read the old one. Runs on the main thread.
class FontAtlas {
public:
    static constexpr std::uint32_t width = 512;
    static constexpr std::uint32_t initialHeight = 128;
    // The Basic Multilingual Plane up to the end of the compatibility ideographs; code points
    // beyond it draw as code point 0.
    static constexpr std::uint32_t glyphCount = 64256;

    // Sets the font's size for the style, so a style without a size or a font without a face
    // throws here.
    FontAtlas(Font& font, const FontStyle& style);
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;
    // The texture stays with the texture manager.
    ~FontAtlas();

    // The glyph of the code point, rasterised on first use; the reference lives as long as
    // the atlas.
    const FontGlyph& getGlyph(std::uint32_t codePoint);
    // The sum of the advances and of the kerning between neighbours; the first character
    // kerns with the last one of the preceding text.
    std::uint32_t getWidth(const ferun::core::UTF32String& text, const ferun::core::UTF32String& preceding);
    // Uploads the texture when glyphs were added since the last call.
    void update();

    Font& getFont() const { return font; }
    Texture& getTexture() const { return *texture; }
    const FontStyle& getStyle() const { return style; }
    std::int32_t getLineHeight() const { return lineHeight; }
    const ferun::core::Vector& getBoundingBoxMax() const { return boundingBoxMax; }
    const ferun::core::Vector& getBoundingBoxSize() const { return boundingBoxSize; }
    bool isModified() const { return modified.load(); }

private:
    void buildGlyph(std::uint32_t codePoint);
    void increaseSize();
    void initializeStroker();
    // Replaces an outline glyph by its stroked border; on failure the glyph stays as it was.
    void strokeGlyph(FT_Glyph& glyph);
    Texture& makeTexture(const ferun::core::Vector& size, const std::vector<std::uint8_t>& pixels);
    void retireTexture();

    std::atomic<bool> modified{false};
    std::uint32_t penX = 1;
    std::uint32_t penY = 1;
    Font& font;
    std::vector<std::unique_ptr<FontGlyph>> glyphs;
    std::int32_t lineHeight = 0;
    ferun::core::Vector boundingBoxMax{0, 0, 0, 1};
    ferun::core::Vector boundingBoxSize{0, 0, 0, 1};
    std::uint32_t rowHeight = 0;
    FT_Stroker stroker = nullptr;
    FontStyle style;
    Texture* texture = nullptr;
    Video& video;
};

} // namespace ferun::video
