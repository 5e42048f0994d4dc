#include "Ferun/Video/Font.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Video/FontAtlas.h"
#include "Ferun/Video/FontManager.h"

#include "Support/ExceptionChain.h"
#include "Support/TempDirectory.h"
#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

using ferun::test::endsWith;
using ferun::test::messageOf;
using ferun::test::TempDirectory;
using ferun::test::VideoHarness;
using ferun::test::writeFile;
using ferun::video::Font;
using ferun::video::FontManager;
using ferun::video::FontStyle;

namespace {

const std::filesystem::path fonts = FERUN_DATA_DIRECTORY "/Video/Fonts";

FontStyle sizedFont(std::uint32_t size)
{
    FontStyle style;
    style.size = size;
    return style;
}

// A fonts folder as a mod would ship it: the two faces of the game, a damaged face, a file
// in a subfolder and files that are not fonts.
struct FontFolder {
    FontFolder()
    {
        std::filesystem::copy_file(fonts / "DejaVuSans.ttf", folder / "DejaVuSans.ttf");
        std::filesystem::create_directories(folder / "Mono");
        std::filesystem::copy_file(fonts / "DejaVuSansMono.ttf", folder / "Mono/DejaVuSansMono.otf");
        writeFile(folder / "Broken.ttf", "not a font at all");
        writeFile(folder / "Readme.txt", "the licence");
        writeFile(folder / "DejaVuSans.ttf.bak", "a backup");
    }
    TempDirectory folder;
};

} // namespace

TEST(Font, ManagerTakesOnlyFontFilesAndLoadsThemInParallel)
{
    VideoHarness harness(VideoHarness::withoutWindow());
    FontFolder folder;
    FontManager& manager = harness.getVideo().getFontManager();
    manager.addDirectory(folder.folder.getPath());
    std::vector<std::string> names;
    for (Font* font : manager.getAll()) {
        names.push_back(font->getName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Broken", "DejaVuSans", "Mono/DejaVuSansMono"}));
    manager.loadUnloaded(3);

    Font& broken = manager.get("Broken", false);
    EXPECT_TRUE(broken.isLoaded());
    EXPECT_EQ(broken.getFace(), nullptr);
    EXPECT_TRUE(harness.getLog().contains("Could not load \"Broken\" from file \"" +
                                          (folder.folder / "Broken.ttf").string() + "\". Unknown file format."));
    EXPECT_FALSE(broken.hasCharacter('A'));
    EXPECT_PRED2(endsWith, messageOf([&] { broken.activateSize(sizedFont(16)); }), "Could not create new size of 16.");
    EXPECT_PRED2(endsWith, messageOf([&] { broken.getFontAtlas(sizedFont(16)); }), "Could not create new size of 16.");
    EXPECT_EQ(broken.getAtlasCount(), 0u);

    Font& sans = manager.get("DejaVuSans", false);
    EXPECT_TRUE(sans.hasCharacter('A'));
    EXPECT_TRUE(sans.hasCharacter(0x0416));
    // Private use: no face covers it.
    EXPECT_FALSE(sans.hasCharacter(0xE000));
    EXPECT_PRED2(endsWith, messageOf([&] { sans.activateSize(FontStyle()); }), "Assertion \"style.getSize()\" failed.");
}

TEST(Font, SizesScaleByTheCapitalXAndAreMadeOncePerSize)
{
    VideoHarness harness(VideoHarness::withoutWindow());
    FontManager& manager = harness.getVideo().getFontManager();
    manager.addDirectory(fonts);
    Font& sans = manager.get("DejaVuSans", false);

    // Not loaded: nothing happens and nothing throws, whatever the style.
    sans.activateSize(FontStyle());
    EXPECT_EQ(sans.getSizeCount(), 0u);

    manager.loadUnloaded(1);
    FT_Face face = sans.getFace();
    ASSERT_NE(face, nullptr);
    sans.activateSize(sizedFont(16));
    FT_Size sixteen = face->size;
    // The face's X is 1493 of 2048 units tall: 16 x (2 - 0.729) = 20.34, so 20 pixels an em.
    EXPECT_EQ(face->size->metrics.x_ppem, 20u);
    sans.activateSize(sizedFont(16));
    EXPECT_EQ(sans.getSizeCount(), 1u);
    sans.activateSize(sizedFont(32));
    EXPECT_EQ(sans.getSizeCount(), 2u);
    EXPECT_EQ(face->size->metrics.x_ppem, 41u);
    sans.activateSize(sizedFont(16));
    EXPECT_EQ(face->size, sixteen);
    EXPECT_EQ(face->size->metrics.x_ppem, 20u);

    // One atlas per distinct style; loading again drops atlases and sizes.
    FontStyle obliqueFalse = sizedFont(16);
    obliqueFalse.oblique = false;
    ferun::video::FontAtlas& first = sans.getFontAtlas(sizedFont(16));
    EXPECT_EQ(&sans.getFontAtlas(sizedFont(16)), &first);
    EXPECT_NE(&sans.getFontAtlas(obliqueFalse), &first);
    EXPECT_EQ(sans.getAtlasCount(), 2u);
    sans.load();
    EXPECT_EQ(sans.getAtlasCount(), 0u);
    EXPECT_EQ(sans.getSizeCount(), 0u);
    EXPECT_TRUE(sans.isLoaded());
    sans.activateSize(sizedFont(16));
    EXPECT_EQ(sans.getSizeCount(), 1u);
}

TEST(Font, KernsOnlyFacesWithKerningData)
{
    VideoHarness harness(VideoHarness::withoutWindow());
    FontManager& manager = harness.getVideo().getFontManager();
    manager.addDirectory(fonts);
    manager.loadUnloaded(2);
    Font& sans = manager.get("DejaVuSans", false);
    Font& mono = manager.get("DejaVuSansMono", false);
    sans.activateSize(sizedFont(32));
    mono.activateSize(sizedFont(32));
    // A and V lean into each other; a monospaced face never kerns.
    EXPECT_LT(sans.getKerning('A', 'V'), 0);
    for (const char32_t left : U"AVTo.") {
        for (const char32_t right : U"AVTo.") {
            EXPECT_EQ(mono.getKerning(left, right), 0);
        }
    }
}

TEST(Font, FallbackListFollowsTheBlueprintInOrder)
{
    VideoHarness harness(VideoHarness::withoutWindow());
    FontManager& manager = harness.getVideo().getFontManager();
    manager.addDirectory(fonts);
    manager.loadUnloaded(1);
    struct Case {
        std::string text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"", {}},
        {"DejaVuSansMono,DejaVuSans", {"DejaVuSansMono", "DejaVuSans"}},
        {"&quot;DejaVuSans&quot;", {"DejaVuSans"}},
    };
    // One blueprint per case, all read at once.
    TempDirectory blueprints;
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        writeFile(blueprints / ("Case" + std::to_string(index) + ".xml"),
                  "<fontManager fallback=\"" + cases[index].text + "\"/>");
    }
    ferun::core::BlueprintManager& blueprintManager = harness.getVideo().getBlueprintManager();
    blueprintManager.addDirectory(blueprints.getPath());
    blueprintManager.loadAll(1);
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(cases[index].text);
        manager.setBlueprint(&blueprintManager.get("Case" + std::to_string(index), false));
        std::vector<std::string> names;
        for (Font* font : manager.getFallbackFonts()) {
            names.push_back(font->getName());
        }
        EXPECT_EQ(names, cases[index].names);
    }
}

TEST(Font, GameDataNamesAFallbackThatExists)
{
    VideoHarness harness(VideoHarness::withoutWindow());
    ferun::video::Video& video = harness.getVideo();
    video.getBlueprintManager().addDirectory(FERUN_DATA_DIRECTORY "/Video/Blueprints");
    video.getBlueprintManager().loadAll(1);
    FontManager& manager = video.getFontManager();
    manager.addDirectory(fonts);
    manager.setBlueprint(&video.getBlueprintManager().get("FontManager", false));
    ASSERT_EQ(manager.getFallbackFonts().size(), 1u);
    EXPECT_EQ(manager.getFallbackFonts()[0]->getName(), "DejaVuSans");
    // A label naming a font the data lacks gets the fallback.
    EXPECT_EQ(&manager.get("Missing/Font", true), manager.getFallbackFonts()[0]);
}
