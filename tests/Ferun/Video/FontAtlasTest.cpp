#include "Ferun/Video/FontAtlas.h"
#include "Ferun/Video/Font.h"
#include "Ferun/Video/FontManager.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"

#include "Support/ExceptionChain.h"
#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

using ferun::core::UTF32String;
using ferun::core::Vector;
using ferun::test::VideoHarness;
using ferun::video::Font;
using ferun::video::FontAtlas;
using ferun::video::FontGlyph;
using ferun::video::FontStyle;
using ferun::video::Texture;

namespace {

FontStyle sized(std::uint32_t size)
{
    FontStyle style;
    style.size = size;
    return style;
}

// The game's sans face, loaded.
Font& sansOf(ferun::video::Video& video)
{
    ferun::video::FontManager& manager = video.getFontManager();
    manager.addDirectory(FERUN_DATA_DIRECTORY "/Video/Fonts");
    manager.loadUnloaded(1);
    return manager.get("DejaVuSans", false);
}

struct Rectangle {
    std::uint32_t left, top, right, bottom;
};

Rectangle rectangleOf(const FontGlyph& glyph)
{
    return {static_cast<std::uint32_t>(glyph.textureRectangle[1].x), static_cast<std::uint32_t>(glyph.textureRectangle[1].y),
            static_cast<std::uint32_t>(glyph.textureRectangle[0].x), static_cast<std::uint32_t>(glyph.textureRectangle[0].y)};
}

// The glyph's coverage as it sits in the atlas.
std::vector<std::uint8_t> pixelsOf(const FontAtlas& atlas, const FontGlyph& glyph)
{
    const Rectangle box = rectangleOf(glyph);
    const std::vector<std::uint8_t>& pixels = atlas.getTexture().getPixels();
    std::vector<std::uint8_t> copy;
    for (std::uint32_t y = box.top; y < box.bottom; ++y) {
        for (std::uint32_t x = box.left; x < box.right; ++x) {
            copy.push_back(pixels[y * FontAtlas::width + x]);
        }
    }
    return copy;
}

} // namespace

TEST(FontAtlas, PacksGlyphsOnShelvesWithOnePixelGaps)
{
    VideoHarness harness(VideoHarness::withoutWindow());
    Font& sans = sansOf(harness.getVideo());
    FontAtlas& atlas = sans.getFontAtlas(sized(16));
    EXPECT_GT(atlas.getLineHeight(), 16);
    EXPECT_FALSE(atlas.isModified());

    const FontGlyph& first = atlas.getGlyph('H');
    const FontGlyph& second = atlas.getGlyph('g');
    EXPECT_TRUE(atlas.isModified());
    EXPECT_EQ(rectangleOf(first).left, 1u);
    EXPECT_EQ(rectangleOf(first).top, 1u);
    EXPECT_EQ(rectangleOf(first).right, 1 + static_cast<std::uint32_t>(first.size.x));
    EXPECT_EQ(rectangleOf(second).left, 1 + static_cast<std::uint32_t>(first.size.x) + 1);
    EXPECT_EQ(rectangleOf(second).top, 1u);
    // H stands on the baseline; g hangs below it.
    EXPECT_EQ(first.bearing.y, -first.size.y);
    EXPECT_GT(second.size.y + second.bearing.y, 0);
    EXPECT_GT(first.advance, 0);
    // The coverage was copied: a capital H has full pixels in its stems.
    const std::vector<std::uint8_t> coverage = pixelsOf(atlas, first);
    EXPECT_EQ(*std::max_element(coverage.begin(), coverage.end()), 255);

    // A space is empty at the pen and still moves it by the gap.
    const std::uint32_t pen = rectangleOf(second).right + 1;
    const FontGlyph& space = atlas.getGlyph(' ');
    EXPECT_EQ(space.size, Vector(0, 0, 0, 1));
    EXPECT_EQ(rectangleOf(space).left, pen);
    EXPECT_EQ(rectangleOf(atlas.getGlyph('I')).left, pen + 1);

    // Beyond the table every code point is code point 0; the same glyph is never made twice.
    EXPECT_EQ(&atlas.getGlyph(64256), &atlas.getGlyph(0));
    EXPECT_EQ(&atlas.getGlyph(0x1F600), &atlas.getGlyph(0));
    EXPECT_EQ(&atlas.getGlyph('H'), &first);
}

TEST(FontAtlas, WrapsShelvesAndGrowsWithoutMovingGlyphs)
{
    VideoHarness harness(VideoHarness::withoutWindow());
    Font& sans = sansOf(harness.getVideo());
    FontAtlas& atlas = sans.getFontAtlas(sized(64));
    const FontGlyph& first = atlas.getGlyph('A');
    const std::vector<std::uint8_t> firstPixels = pixelsOf(atlas, first);
    const Texture* initial = &atlas.getTexture();
    EXPECT_EQ(initial->getSize(), Vector(512, 128, 0, 1));

    std::vector<const FontGlyph*> glyphs;
    for (char32_t character = 0x21; character < 0x7F; ++character) {
        glyphs.push_back(&atlas.getGlyph(character));
    }
    // Ninety-odd glyphs of 64 pixels need a dozen shelves: the atlas has doubled twice.
    const float height = atlas.getTexture().getSize().y;
    EXPECT_GE(height, 512.0f);
    EXPECT_EQ(atlas.getTexture().getSize().x, 512.0f);
    EXPECT_NE(&atlas.getTexture(), initial);
    EXPECT_EQ(harness.getVideo().getTextureManager().find(initial->getName()), nullptr);
    EXPECT_TRUE(harness.getLog().contains("size to 512.000000x256.000000."));
    EXPECT_TRUE(harness.getLog().contains("size to 512.000000x512.000000."));

    // Every rectangle lies inside the texture with a gap to every other.
    for (std::size_t left = 0; left < glyphs.size(); ++left) {
        const Rectangle a = rectangleOf(*glyphs[left]);
        EXPECT_GE(a.left, 1u);
        EXPECT_LT(a.right, 512u);
        EXPECT_LT(a.bottom, static_cast<std::uint32_t>(height));
        for (std::size_t right = left + 1; right < glyphs.size(); ++right) {
            const Rectangle b = rectangleOf(*glyphs[right]);
            const bool apart = a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top;
            EXPECT_TRUE(apart) << "glyphs " << left << " and " << right << " overlap";
        }
    }
    // The first glyph kept its place and its pixels through every growth.
    EXPECT_EQ(rectangleOf(first).left, 1u);
    EXPECT_EQ(pixelsOf(atlas, first), firstPixels);

    // A glyph taller than one doubling doubles until it fits.
    FontAtlas& huge = sans.getFontAtlas(sized(300));
    const FontGlyph& tall = huge.getGlyph('W');
    EXPECT_GT(tall.size.y, 256.0f);
    EXPECT_EQ(huge.getTexture().getSize().y, 512.0f);

    // A glyph wider than the atlas is refused and nothing is stored for it.
    FontAtlas& wide = sans.getFontAtlas(sized(600));
    EXPECT_PRED2(ferun::test::endsWith, ferun::test::messageOf([&] { wide.getGlyph('W'); }),
                 "Assertion \"penX + bitmapWidth < textureWidth\" failed.");
    EXPECT_PRED2(ferun::test::endsWith, ferun::test::messageOf([&] { wide.getGlyph('W'); }),
                 "Assertion \"penX + bitmapWidth < textureWidth\" failed.");
}

TEST(FontAtlas, WidthAddsAdvancesAndKerningAcrossThePrecedingText)
{
    VideoHarness harness(VideoHarness::withoutWindow());
    Font& sans = sansOf(harness.getVideo());
    FontAtlas& atlas = sans.getFontAtlas(sized(32));
    const std::int32_t a = atlas.getGlyph('A').advance;
    const std::int32_t v = atlas.getGlyph('V').advance;
    sans.activateSize(sized(32));
    const int kerning = sans.getKerning('A', 'V');
    ASSERT_LT(kerning, 0);
    EXPECT_EQ(atlas.getWidth(UTF32String(), UTF32String()), 0u);
    EXPECT_EQ(atlas.getWidth(UTF32String(U"AV"), UTF32String()), static_cast<std::uint32_t>(a + kerning + v));
    EXPECT_EQ(atlas.getWidth(UTF32String(U"V"), UTF32String(U"xA")), static_cast<std::uint32_t>(kerning + v));
    // Another size in between does not leak into this atlas's measures.
    sans.getFontAtlas(sized(12)).getGlyph('A');
    EXPECT_EQ(atlas.getWidth(UTF32String(U"AV"), UTF32String()), static_cast<std::uint32_t>(a + kerning + v));
}

TEST(FontAtlas, WeightAndStrokeWidenGlyphs)
{
    VideoHarness harness(VideoHarness::withoutWindow());
    Font& sans = sansOf(harness.getVideo());
    const FontGlyph& plain = sans.getFontAtlas(sized(24)).getGlyph('H');
    FontStyle even = sized(24);
    even.weight = Vector(1, 1, 0, 1);
    FontStyle uneven = sized(24);
    uneven.weight = Vector(2, 1, 0, 1);
    FontStyle stroked = sized(24);
    stroked.strokeSize = 2.0f;
    FontStyle oblique = sized(24);
    oblique.oblique = true;
    const FontGlyph& outlineBold = sans.getFontAtlas(even).getGlyph('H');
    const FontGlyph& bitmapBold = sans.getFontAtlas(uneven).getGlyph('H');
    const FontGlyph& outlined = sans.getFontAtlas(stroked).getGlyph('H');
    const FontGlyph& slanted = sans.getFontAtlas(oblique).getGlyph('H');
    // Emboldening the outline keeps the advance; emboldening the bitmap adds weight.x.
    EXPECT_GT(outlineBold.size.x, plain.size.x);
    EXPECT_EQ(outlineBold.advance, plain.advance);
    EXPECT_GT(bitmapBold.size.x, plain.size.x);
    EXPECT_EQ(bitmapBold.advance, plain.advance + 2);
    // A stroke of radius 2 grows the border by about 2 pixels on each side.
    EXPECT_GE(outlined.size.x, plain.size.x + 3);
    EXPECT_GE(outlined.size.y, plain.size.y + 3);
    EXPECT_GT(slanted.size.x, plain.size.x);
    EXPECT_EQ(slanted.size.y, plain.size.y);
}

TEST(FontAtlas, UploadsOncePerFrameIntoAFreshTextureWhileFramesMayReadIt)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    {
        Font& sans = sansOf(video);
        FontAtlas& atlas = sans.getFontAtlas(sized(16));
        atlas.getGlyph('A');
        atlas.getGlyph('B');
        sans.build();
        EXPECT_TRUE(sans.isBuilt());
        EXPECT_FALSE(atlas.isModified());
        Texture* texture = &atlas.getTexture();
        ASSERT_TRUE(texture->isBuilt());
        EXPECT_EQ(texture->getImageWidth(), 512u);
        EXPECT_EQ(texture->getImageHeight(), 128u);
        EXPECT_FALSE(texture->isEvictable());
        EXPECT_FALSE(texture->isNormalizedCoordinates());

        // What the GPU holds is what the atlas wrote.
        const std::vector<std::uint8_t> written = texture->getPixels();
        texture->setPixelsFromImage();
        EXPECT_EQ(texture->getPixels(), written);

        // Nothing new: no upload, the image stays.
        const VkImage image = texture->getImage();
        sans.build();
        EXPECT_EQ(texture->getImage(), image);

        ferun::video::Renderer& renderer = video.getRenderer();
        struct Case {
            std::uint64_t framesSinceUse;
            bool replaced;
        };
        const Case cases[] = {{0, true}, {1, true}, {2, false}, {5, false}};
        char32_t character = 'C';
        for (const Case& test : cases) {
            SCOPED_TRACE(test.framesSinceUse);
            texture = &atlas.getTexture();
            const std::string name = texture->getName();
            texture->setLastUsedFrame(renderer.getFrameNumber());
            for (std::uint64_t frame = 0; frame < test.framesSinceUse; ++frame) {
                renderer.advanceToNextFrame();
            }
            atlas.getGlyph(character++);
            atlas.getGlyph(character++);
            sans.build();
            EXPECT_EQ(&atlas.getTexture() != texture, test.replaced);
            EXPECT_TRUE(atlas.getTexture().isBuilt());
            EXPECT_EQ(video.getTextureManager().find(name) != nullptr, !test.replaced);
        }
        Texture& last = atlas.getTexture();
        const std::vector<std::uint8_t> current = last.getPixels();
        last.setPixelsFromImage();
        EXPECT_EQ(last.getPixels(), current);
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}
