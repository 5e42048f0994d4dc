#include "Ferun/GUI/LabelStyle.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/Core/XMLLoader.h"
#include "Ferun/Core/XMLParser.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/LabelStyleManager.h"
#include "Ferun/Video/Font.h"
#include "Ferun/Video/FontManager.h"
#include "Ferun/Video/FontStyle.h"
#include "Ferun/Video/Video.h"

#include <atomic>
#include <boost/property_tree/ptree.hpp>

#include <charconv>
#include <sstream>

namespace ferun::gui {

namespace {

std::uint32_t readUnsigned(const std::string& text)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        FERUN_THROW("Invalid unsigned number \"" + text + "\".");
    }
    return value;
}

ferun::core::Vector readWeight(const std::string& text)
{
    ferun::core::Vector vector(0, 0, 0, 1);
    vector = text;
    return vector;
}

template<typename T>
void fill(std::optional<T>& field, const std::optional<T>& other)
{
    if (!field && other) {
        field = other;
    }
}

template<typename T>
std::string describe(const std::optional<T>& field)
{
    if (!field) {
        return {};
    }
    std::ostringstream text;
    text << *field;
    return text.str();
}

std::string describe(const std::optional<ferun::core::Color>& color)
{
    if (!color) {
        return {};
    }
    std::ostringstream text;
    text << color->r << ' ' << color->g << ' ' << color->b << ' ' << color->a;
    return text.str();
}

} // namespace

LabelStyle::LabelStyle(GUI& gui) : XMLResource("", {}), gui(&gui) {}

LabelStyle::LabelStyle(GUI& gui, const std::string& name, const std::filesystem::path& path)
    : XMLResource(name, path), gui(&gui)
{
}

LabelStyle::LabelStyle(GUI& gui, const std::string& tag) : XMLResource("", {}), gui(&gui)
{
    ferun::core::UTF32String tagName;
    ferun::core::XMLParser::Attributes attributes;
    ferun::core::UTF32String content;
    std::uint64_t tagStart = 0;
    std::uint64_t tagEnd = 0;
    ferun::core::XMLParser::parseXMLTag(ferun::core::UTF32String(tag), 0, tagName, attributes, content, tagStart,
                                        tagEnd);
    for (const auto& [attribute, value] : attributes) {
        applyAttribute(attribute.toUTF8(), value);
    }
}

LabelStyle::LabelStyle(const LabelStyle& other) : XMLResource(other.getName(), {}), gui(other.gui)
{
    *this = other;
}

LabelStyle& LabelStyle::operator=(const LabelStyle& other)
{
    hinting = other.hinting;
    oblique = other.oblique;
    size = other.size;
    strokeSize = other.strokeSize;
    weight = other.weight;
    color = other.color;
    font = other.font;
    glowColor = other.glowColor;
    height = other.height;
    minLineSpacing = other.minLineSpacing;
    minLineSpacingMultiplier = other.minLineSpacingMultiplier;
    upperCase = other.upperCase;
    width = other.width;
    gui = other.gui;
    return *this;
}

void LabelStyle::inheritFrom(const LabelStyle& other)
{
    fill(hinting, other.hinting);
    fill(oblique, other.oblique);
    fill(size, other.size);
    fill(strokeSize, other.strokeSize);
    fill(weight, other.weight);
    fill(color, other.color);
    fill(font, other.font);
    fill(glowColor, other.glowColor);
    fill(height, other.height);
    fill(minLineSpacing, other.minLineSpacing);
    fill(minLineSpacingMultiplier, other.minLineSpacingMultiplier);
    fill(upperCase, other.upperCase);
    fill(width, other.width);
}

bool LabelStyle::operator==(const LabelStyle& other) const
{
    const auto sameWeight = [](const std::optional<ferun::core::Vector>& a, const std::optional<ferun::core::Vector>& b) {
        return a.has_value() == b.has_value() && (!a || (a->x == b->x && a->y == b->y && a->z == b->z && a->w == b->w));
    };
    return hinting == other.hinting && oblique == other.oblique && size == other.size &&
           strokeSize == other.strokeSize && sameWeight(weight, other.weight) && color == other.color &&
           font == other.font && glowColor == other.glowColor && height == other.height &&
           minLineSpacing == other.minLineSpacing && minLineSpacingMultiplier == other.minLineSpacingMultiplier &&
           upperCase == other.upperCase && width == other.width;
}

ferun::core::Color LabelStyle::readColor(const std::string& text) const
{
    return ferun::core::Color(gui->getCore(), text);
}

void LabelStyle::applyAttribute(const std::string& attribute, const std::u32string& value32)
{
    const std::string value = ferun::core::UTF32String(value32).toUTF8();
    if (attribute == "color") {
        if (value == "Default") {
            color.reset();
        } else {
            color = readColor(value);
        }
    } else if (attribute == "font") {
        font = value;
    } else if (attribute == "glowColor") {
        glowColor = readColor(value);
    } else if (attribute == "height") {
        height = readUnsigned(value);
    } else if (attribute == "minLineSpacing") {
        minLineSpacing = readUnsigned(value);
    } else if (attribute == "minLineSpacingMultiplier") {
        minLineSpacingMultiplier = static_cast<float>(ferun::core::toDouble(value));
    } else if (attribute == "name") {
        *this = gui->getLabelStyleManager().get(value, true);
    } else if (attribute == "oblique") {
        oblique = ferun::core::toBool(value);
    } else if (attribute == "size") {
        size = readUnsigned(value);
    } else if (attribute == "upperCase") {
        upperCase = ferun::core::toBool(value);
    } else if (attribute == "weight") {
        weight = readWeight(value);
    } else if (attribute == "width") {
        width = readUnsigned(value);
    }
}

void LabelStyle::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    const std::string& value = getNodeText(node);
    if (key == "buildManually") {
        buildManually = node.second.get_value<bool>();
    } else if (key == "color") {
        color = readColor(value);
    } else if (key == "font") {
        font = value;
    } else if (key == "glowColor") {
        glowColor = readColor(value);
    } else if (key == "height") {
        height = node.second.get_value<std::uint32_t>();
    } else if (key == "hinting") {
        if (value == "Native") {
            hinting = Hinting::Native;
        } else if (value == "Engine") {
            hinting = Hinting::Engine;
        } else if (value == "None") {
            hinting = Hinting::None;
        } else {
            FERUN_THROW("Invalid hinting \"" + value + "\".");
        }
    } else if (key == "minLineSpacing") {
        minLineSpacing = node.second.get_value<std::uint32_t>();
    } else if (key == "minLineSpacingMultiplier") {
        minLineSpacingMultiplier = node.second.get_value<float>();
    } else if (key == "oblique") {
        oblique = node.second.get_value<bool>();
    } else if (key == "size") {
        size = node.second.get_value<std::uint32_t>();
    } else if (key == "strokeSize") {
        strokeSize = node.second.get_value<float>();
    } else if (key == "upperCase") {
        upperCase = node.second.get_value<bool>();
    } else if (key == "weight") {
        weight = readWeight(value);
    } else if (key == "width") {
        width = node.second.get_value<std::uint32_t>();
    } else {
        ferun::core::Serializable::deserializeNode(node);
    }
}

namespace {

std::atomic<std::uint64_t> loadGeneration{0};

} // namespace

void LabelStyle::load()
{
    clear();
    ferun::core::XMLLoader("style").load(*this);
    ferun::core::XMLResource::load();
    loadGeneration.fetch_add(1, std::memory_order_release);
}

void LabelStyle::unload()
{
    clear();
    ferun::core::XMLResource::unload();
    loadGeneration.fetch_add(1, std::memory_order_release);
}

std::uint64_t LabelStyle::getLoadGeneration() { return loadGeneration.load(std::memory_order_acquire); }

void LabelStyle::clear()
{
    GUI* kept = gui;
    *this = LabelStyle(*kept);
}

ferun::video::FontStyle LabelStyle::getFontStyle() const
{
    ferun::video::FontStyle fontStyle;
    if (hinting) {
        fontStyle.hinting = static_cast<ferun::video::FontHinting>(*hinting);
    }
    fontStyle.oblique = oblique;
    fontStyle.size = size;
    fontStyle.strokeSize = strokeSize;
    fontStyle.weight = weight;
    return fontStyle;
}

ferun::video::Font* LabelStyle::getFont() const
{
    if (!font || font->empty()) {
        return nullptr;
    }
    ferun::video::FontManager& fonts = gui->getVideo().getFontManager();
    if (ferun::video::Font* found = fonts.find(*font)) {
        return found;
    }
    // Before the manager has its fallback (its blueprint comes with the loading thread) a
    // missing name resolves to nothing rather than ending the frame.
    return fonts.getFallbackName().empty() ? nullptr : &fonts.get(*font, true);
}

ferun::video::FontAtlas& LabelStyle::getFontAtlas() const
{
    ferun::video::Font* resolved = getFont();
    if (resolved == nullptr) {
        FERUN_THROW(ferun::core::Exception::makeAssertionText("font && *font"));
    }
    return resolved->getFontAtlas(getFontStyle());
}

std::string LabelStyle::toString() const
{
    std::string text = describe(font) + ", " + describe(size) + ", " + describe(oblique) + ", " + describe(strokeSize);
    text += ", " + describe(color) + ", " + describe(glowColor) + ", " + describe(minLineSpacing) + ", " +
            describe(minLineSpacingMultiplier) + ", " + describe(upperCase);
    return text;
}

} // namespace ferun::gui
