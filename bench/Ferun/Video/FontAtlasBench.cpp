// 1,000 new glyphs through a font atlas beside bare FreeType rasterising of the same glyphs at
// the same size: at most 1.5 times. The atlas adds the shelf packing and the copy into its
// pixel array; the upload happens once a frame, never per glyph.
#include "Ferun/Video/Font.h"
#include "Ferun/Video/FontAtlas.h"
#include "Ferun/Video/FontManager.h"

#include "Support/BenchVideo.h"

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <vector>

namespace {

ferun::video::Font& sans()
{
    static ferun::video::Font& font = [&]() -> ferun::video::Font& {
        ferun::video::FontManager& manager = ferun::bench::getVideo().get().getFontManager();
        manager.addDirectory(BRENNIX_DATA_DIRECTORY "/Video/Fonts");
        manager.loadUnloaded(1);
        return manager.get("DejaVuSans", false);
    }();
    return font;
}

// The first 1,000 code points of the Latin, Greek and Cyrillic blocks the face covers.
const std::vector<std::uint32_t>& codePoints()
{
    static const std::vector<std::uint32_t> points = [] {
        std::vector<std::uint32_t> found;
        for (std::uint32_t point = 0x21; point < 0x2000 && found.size() < 1000; ++point) {
            if (sans().hasCharacter(point)) {
                found.push_back(point);
            }
        }
        return found;
    }();
    return points;
}

ferun::video::FontStyle style()
{
    ferun::video::FontStyle value;
    value.size = 16;
    return value;
}

void BM_GlyphsBareFreeType(benchmark::State& state)
{
    ferun::video::Font& font = sans();
    font.activateSize(style());
    FT_Face face = font.getFace();
    for (auto _ : state) {
        for (const std::uint32_t point : codePoints()) {
            FT_Load_Char(face, point, FT_LOAD_DEFAULT);
            FT_Glyph glyph = nullptr;
            FT_Get_Glyph(face->glyph, &glyph);
            FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true);
            benchmark::DoNotOptimize(glyph);
            FT_Done_Glyph(glyph);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * codePoints().size()));
}
BENCHMARK(BM_GlyphsBareFreeType)->Unit(benchmark::kMillisecond);

void BM_GlyphsNewInAtlas(benchmark::State& state)
{
    ferun::video::Font& font = sans();
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh atlas: every glyph is new.
        font.load();
        ferun::video::FontAtlas& atlas = font.getFontAtlas(style());
        state.ResumeTiming();
        for (const std::uint32_t point : codePoints()) {
            benchmark::DoNotOptimize(&atlas.getGlyph(point));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * codePoints().size()));
}
BENCHMARK(BM_GlyphsNewInAtlas)->Unit(benchmark::kMillisecond);

} // namespace
