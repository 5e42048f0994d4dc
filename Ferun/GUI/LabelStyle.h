#pragma once

#include "Ferun/Core/Color.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/Core/XMLResource.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ferun::video {
class Font;
class FontAtlas;
class FontStyle;
} // namespace ferun::video

namespace ferun::gui {

class GUI;

// How label text looks. Every field is optional: a style fills what it leaves unset from
// another one (a label's style from the default style), so setting a field always wins.
// Styles come from files, from style tags in label mark-up and from code.
class LabelStyle : public ferun::core::XMLResource {
public:
    enum class Hinting { Native = 0, Engine = 1, None = 2 };

    explicit LabelStyle(GUI& gui);
    LabelStyle(GUI& gui, const std::string& name, const std::filesystem::path& path);
    // The attributes of one mark-up tag, in order; the tag's name plays no part.
    LabelStyle(GUI& gui, const std::string& tag);
    LabelStyle(const LabelStyle& other);
    LabelStyle& operator=(const LabelStyle& other);

    // Unset fields take the other style's value.
    void inheritFrom(const LabelStyle& other);
    // Same set flags and, where set, the same values.
    bool operator==(const LabelStyle& other) const;
    // One mark-up attribute; unknown names are ignored.
    void applyAttribute(const std::string& attribute, const std::u32string& value);
    void deserializeNode(const Node& node) override;
    void load() override;
    void unload() override;
    // Changes whenever any style loads or unloads: what labels measured with the styles before
    // may differ since.
    static std::uint64_t getLoadGeneration();
    // Every field unset again.
    void clear();
    // What the font engine rasterises by: size, hinting, stroke, obliqueness and weight.
    ferun::video::FontStyle getFontStyle() const;
    // The named font from the font manager (its fallback for a missing name); null when the
    // style names none, or a missing one while the manager has no fallback yet.
    ferun::video::Font* getFont() const;
    // The font's glyph atlas for this style; a style without a font fails.
    ferun::video::FontAtlas& getFontAtlas() const;
    std::string toString() const;

    std::optional<Hinting> hinting;
    std::optional<bool> oblique;
    std::optional<std::uint32_t> size;
    std::optional<float> strokeSize;
    std::optional<ferun::core::Vector> weight;
    std::optional<ferun::core::Color> color;
    // The font's resource name; the font itself is resolved where glyphs are built.
    std::optional<std::string> font;
    std::optional<ferun::core::Color> glowColor;
    std::optional<std::uint32_t> height;
    std::optional<std::uint32_t> minLineSpacing;
    std::optional<float> minLineSpacingMultiplier;
    std::optional<bool> upperCase;
    std::optional<std::uint32_t> width;

private:
    ferun::core::Color readColor(const std::string& text) const;

    GUI* gui;
};

} // namespace ferun::gui
