#include "Ferun/Video/FontAtlas.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/Font.h"
#include "Ferun/Video/FontManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include <vulkan/vulkan.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <cmath>
#include <cstring>

namespace ferun::video {

namespace {

// 26.6 fixed point of a pixel count, rounded half away from zero in single precision.
FT_Pos toFixed26(float pixels) { return static_cast<FT_Pos>(std::round(pixels * 64.0f)); }

// Frees a glyph copy on every way out of the rasteriser.
struct GlyphHolder {
    FT_Glyph glyph = nullptr;
    ~GlyphHolder()
    {
        if (glyph != nullptr) {
            FT_Done_Glyph(glyph);
        }
    }
};

} // namespace

FontAtlas::FontAtlas(Font& font, const FontStyle& style)
    : font(font), glyphs(glyphCount), style(style), video(font.getVideo())
{
    texture = &makeTexture(ferun::core::Vector(width, initialHeight), std::vector<std::uint8_t>(width * initialHeight));
    font.activateSize(style);
    if (FT_Face face = font.getFace(); face != nullptr && face->size != nullptr) {
        const FT_Size_Metrics& metrics = face->size->metrics;
        lineHeight = static_cast<std::int32_t>(metrics.height / 64);
        const FT_BBox& box = face->bbox;
        const auto scaleX = [&](FT_Pos value) { return static_cast<float>(FT_MulFix(value, metrics.x_scale) / 64); };
        const auto scaleY = [&](FT_Pos value) { return static_cast<float>(FT_MulFix(value, metrics.y_scale) / 64); };
        boundingBoxMax = ferun::core::Vector(scaleX(box.xMax), scaleY(box.yMax), 0, 1);
        boundingBoxSize = ferun::core::Vector(scaleX(box.xMax - box.xMin), scaleY(box.yMax - box.yMin), 0, 1);
    }
    initializeStroker();
}

FontAtlas::~FontAtlas()
{
    if (stroker != nullptr) {
        FT_Stroker_Done(stroker);
    }
}

Texture& FontAtlas::makeTexture(const ferun::core::Vector& size, const std::vector<std::uint8_t>& pixels)
{
    Texture* made = video.getTextureManager().add(
        std::make_unique<Texture>(video, std::string(), size, TextureFormat::R8Unorm, pixels));
    // The budget could not build it again in the middle of a label's draw without its pixels
    // being current, and glyph rectangles are pixel coordinates.
    made->setEvictable(false);
    made->setNormalizedCoordinates(false);
    return *made;
}

void FontAtlas::retireTexture()
{
    std::unique_ptr<Texture> old = video.getTextureManager().remove(texture->getName());
    if (old != nullptr) {
        video.getDeletionQueue().add(std::move(old));
    }
}

void FontAtlas::initializeStroker()
{
    if (!style.strokeSize) {
        return;
    }
    if (FT_Stroker_New(font.getFontManager().getLibrary(), &stroker) != 0) {
        stroker = nullptr;
        FERUN_LOG_WARNING("Could not create stroker.");
        return;
    }
    FT_Stroker_Set(stroker, toFixed26(*style.strokeSize), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
}

void FontAtlas::strokeGlyph(FT_Glyph& glyph)
{
    if (stroker == nullptr || glyph == nullptr) {
        return;
    }
    if (glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        FERUN_LOG_WARNING("Can only stroke vector fonts.");
        FT_Stroker_Done(stroker);
        stroker = nullptr;
        return;
    }
    FT_Glyph stroked = glyph;
    if (FT_Glyph_Stroke(&stroked, stroker, false) != 0) {
        FERUN_LOG_WARNING("Could not stroke glyph.");
        return;
    }
    FT_Done_Glyph(glyph);
    glyph = stroked;
}

const FontGlyph& FontAtlas::getGlyph(std::uint32_t codePoint)
{
    FERUN_ASSERT(glyphs.size() > 0);
    if (codePoint >= glyphs.size()) {
        codePoint = 0;
    }
    if (glyphs[codePoint] == nullptr) {
        buildGlyph(codePoint);
    }
    return *glyphs[codePoint];
}

void FontAtlas::buildGlyph(std::uint32_t codePoint)
{
    font.activateSize(style);
    FT_Face face = font.getFace();
    auto record = std::make_unique<FontGlyph>();
    record->textureRectangle = {ferun::core::Vector(static_cast<float>(penX), static_cast<float>(penY), 0, 1),
                                ferun::core::Vector(static_cast<float>(penX), static_cast<float>(penY), 0, 1)};
    if (face == nullptr) {
        // Only a font without a face gets here (its atlas could not have been made otherwise);
        // nothing is read from it, the character is simply empty.
        glyphs[codePoint] = std::move(record);
        return;
    }

    FT_Matrix matrix{};
    FT_Matrix* transform = nullptr;
    if (style.transformation) {
        const ferun::core::Matrix& m = *style.transformation;
        matrix.xx = static_cast<FT_Fixed>(m[0] * 65536.0f);
        matrix.xy = static_cast<FT_Fixed>(m[4] * 65536.0f);
        matrix.yx = static_cast<FT_Fixed>(m[1] * 65536.0f);
        matrix.yy = static_cast<FT_Fixed>(m[5] * 65536.0f);
        transform = &matrix;
    } else if (style.oblique.value_or(false)) {
        matrix = FT_Matrix{0x10000, 0x3333, 0, 0x10000};
        transform = &matrix;
    }
    FT_Set_Transform(face, transform, nullptr);

    FT_Int32 flags = FT_LOAD_DEFAULT;
    if (style.hinting == FontHinting::Engine) {
        flags = FT_LOAD_FORCE_AUTOHINT;
    } else if (style.hinting == FontHinting::None) {
        flags = FT_LOAD_NO_HINTING;
    }
    if (FT_Load_Char(face, codePoint, flags) != 0) {
        FERUN_LOG_WARNING("Could not load glyph for character + \"" + ferun::core::toString(codePoint) + "\".");
    }

    GlyphHolder holder;
    if (FT_Get_Glyph(face->glyph, &holder.glyph) != 0) {
        holder.glyph = nullptr;
        FERUN_LOG_WARNING("Could not get glyph from glyph slot.");
    }
    const bool emboldenBitmap = style.weight && style.weight->x != style.weight->y;
    if (holder.glyph != nullptr) {
        if (style.weight && !emboldenBitmap && holder.glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_Outline_Embolden(&reinterpret_cast<FT_OutlineGlyph>(holder.glyph)->outline, toFixed26(style.weight->x));
        }
        strokeGlyph(holder.glyph);
        if (FT_Glyph_To_Bitmap(&holder.glyph, FT_RENDER_MODE_NORMAL, nullptr, true) != 0 ||
            holder.glyph->format != FT_GLYPH_FORMAT_BITMAP) {
            FERUN_LOG_WARNING("Could not render glyph for character + \"" + ferun::core::toString(codePoint) + "\".");
        }
    }
    if (holder.glyph == nullptr || holder.glyph->format != FT_GLYPH_FORMAT_BITMAP) {
        // Nothing to pack: the character draws as nothing and moves the pen by nothing.
        glyphs[codePoint] = std::move(record);
        modified.exchange(true);
        return;
    }

    FT_BitmapGlyph bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(holder.glyph);
    FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    bool emboldened = false;
    if (emboldenBitmap) {
        emboldened = FT_Bitmap_Embolden(font.getFontManager().getLibrary(), &bitmap, toFixed26(style.weight->x),
                                        toFixed26(style.weight->y)) == 0;
    }
    // Only 8-bit coverage is copied; any other pixel mode would be read with the wrong stride.
    const std::uint32_t bitmapWidth = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY ? bitmap.width : 0;
    const std::uint32_t bitmapRows = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY ? bitmap.rows : 0;

    const std::uint32_t textureWidth = static_cast<std::uint32_t>(texture->getSize().x);
    if (penX + bitmapWidth >= textureWidth) {
        penX = 1;
        penY += rowHeight + 1;
        rowHeight = 0;
    }
    FERUN_ASSERT(penX + bitmapWidth < textureWidth);
    // A glyph taller than one doubling adds doubles again, up to what the device allows.
    while (penY + bitmapRows >= static_cast<std::uint32_t>(texture->getSize().y)) {
        increaseSize();
    }

    std::int32_t advance = static_cast<std::int32_t>(holder.glyph->advance.x / 65536);
    if (emboldened) {
        advance += static_cast<std::int32_t>(std::round(style.weight->x));
    }
    std::vector<std::uint8_t>& pixels = texture->getPixels();
    for (std::uint32_t row = 0; row < bitmapRows; ++row) {
        const std::uint8_t* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::memcpy(&pixels[static_cast<std::size_t>(penY + row) * textureWidth + penX], source, bitmapWidth);
    }
    record->advance = advance;
    record->bearing = ferun::core::Vector(static_cast<float>(bitmapGlyph->left), static_cast<float>(-bitmapGlyph->top), 0, 1);
    record->size = ferun::core::Vector(static_cast<float>(bitmapWidth), static_cast<float>(bitmapRows), 0, 1);
    record->textureRectangle = {
        ferun::core::Vector(static_cast<float>(penX + bitmapWidth), static_cast<float>(penY + bitmapRows), 0, 1),
        ferun::core::Vector(static_cast<float>(penX), static_cast<float>(penY), 0, 1)};
    rowHeight = std::max(rowHeight, bitmapRows);
    penX += bitmapWidth + 1;
    glyphs[codePoint] = std::move(record);
    modified.exchange(true);
}

void FontAtlas::increaseSize()
{
    const ferun::core::Vector oldSize = texture->getSize();
    const float newHeight = oldSize.y * 2;
    std::uint32_t maximum = 0;
    if (video.getRenderer().getDevice() != nullptr) {
        maximum = video.getRenderer().getProperties().limits.maxImageDimension2D;
    }
    if (maximum != 0 && newHeight > static_cast<float>(maximum)) {
        FERUN_THROW("Font atlas " + ferun::core::toString(static_cast<const void*>(this)) + " cannot grow past " +
                    ferun::core::toString(maximum) + " pixels.");
    }
    ferun::core::logger.log("Increasing font atlas " + ferun::core::toString(static_cast<const void*>(this)) +
                            " size to " + ferun::core::formatDecimal(oldSize.x, 6, false) + "x" +
                            ferun::core::formatDecimal(newHeight, 6, false) + ".");
    std::vector<std::uint8_t> pixels = std::move(texture->getPixels());
    pixels.resize(static_cast<std::size_t>(oldSize.x) * static_cast<std::size_t>(newHeight), 0);
    retireTexture();
    texture = &makeTexture(ferun::core::Vector(oldSize.x, newHeight), pixels);
}

void FontAtlas::update()
{
    if (!modified.load()) {
        return;
    }
    // Two frames are in flight: a texture drawn in this frame or the one before may still be
    // read by the GPU, so its new pixels go to a fresh texture.
    const std::uint64_t frame = video.getRenderer().getFrameNumber();
    if (texture->isBuilt() && texture->getLastUsedFrame() + 1 >= frame) {
        const ferun::core::Vector size = texture->getSize();
        const std::vector<std::uint8_t> pixels = texture->getPixels();
        retireTexture();
        texture = &makeTexture(size, pixels);
    }
    texture->build();
    modified.exchange(false);
}

std::uint32_t FontAtlas::getWidth(const ferun::core::UTF32String& text, const ferun::core::UTF32String& preceding)
{
    font.activateSize(style);
    std::int64_t sum = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const std::uint32_t character = text[index];
        const FontGlyph& glyph = getGlyph(character);
        if (index > 0) {
            sum += font.getKerning(text[index - 1], character);
        } else if (!preceding.empty()) {
            sum += font.getKerning(preceding.back(), character);
        }
        sum += glyph.advance;
    }
    // Kerning may pull a text of narrow glyphs below nothing; a width never does.
    return static_cast<std::uint32_t>(std::max<std::int64_t>(sum, 0));
}

} // namespace ferun::video
