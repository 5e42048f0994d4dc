#include "Ferun/GUI/Label.h"

#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/ScopedTimer.h"
#include "Ferun/Core/XMLParser.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/HintContainer.h"
#include "Ferun/GUI/LabelStyleManager.h"
#include "Ferun/Input/ControlManager.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Mouse.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Video/DefaultUniforms.h"
#include "Ferun/Video/GlowingUniforms.h"
#include "Ferun/Video/Font.h"
#include "Ferun/Video/FontAtlas.h"
#include "Ferun/Video/FontManager.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/UniformBufferPool.h"
#include "Ferun/Video/Video.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace ferun::gui {

namespace {

using ferun::core::UTF32String;

const UTF32String noBreakSpace(std::u32string(1, U'\u00A0'));
const UTF32String ellipsis("...");

// Trailing blanks of a line that ends where it was broken: right-aligned text ends flush.
void trimLineEnd(GUI& gui, Label::Line& line)
{
    while (!line.empty()) {
        Label::LineItem& last = line.back();
        if (last.isIcon()) {
            return;
        }
        std::size_t end = last.text.size();
        while (end > 0 && last.text[end - 1] == U' ') {
            --end;
        }
        if (end == 0) {
            line.pop_back();
            continue;
        }
        if (end != last.text.size()) {
            last.text.resize(end);
            last.measure(gui);
        }
        return;
    }
}

} // namespace

namespace {

// The pipeline of that name when it is ready to draw with; glowing looks fall back to plain
// ones in data without it.
ferun::video::Pipeline* findBuiltPipeline(GUI& gui, const char* name)
{
    ferun::video::Pipeline* pipeline = gui.getVideo().getPipelineManager().find(name);
    return pipeline != nullptr && pipeline->isBuilt() ? pipeline : nullptr;
}

} // namespace

void Label::LineItem::buildString(GUI& gui)
{
    const LabelStyle effective = getEffectiveStyle(gui);
    if (fontAtlas == nullptr) {
        mesh.reset();
        return;
    }
    glowing = effective.glowColor.has_value() && findBuiltPipeline(gui, "GUIFontGlowing") != nullptr;
    ferun::video::FontAtlas& atlas = *fontAtlas;
    ferun::video::Font& font = atlas.getFont();
    mesh.clear(gui.getVideo(), glowing);
    mesh.getMesh()->getVertices().getData().reserve(text.size() * (glowing ? 32 : 16));
    mesh.getMesh()->getIndices()->getData().reserve(text.size() * 6);
    const float fontSize = static_cast<float>(effective.size.value_or(0));
    const float border = glowing ? 2.0f : 0.0f;
    float pen = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const ferun::video::FontGlyph& glyph = atlas.getGlyph(text[index]);
        if (index > 0) {
            font.activateSize(atlas.getStyle());
            pen += static_cast<float>(font.getKerning(text[index - 1], text[index]));
        }
        const float left = pen + glyph.bearing.x;
        const float top = fontSize + glyph.bearing.y;
        // The rectangle holds the far corner first, then the near one, in atlas pixels.
        const ferun::core::Vector& far = glyph.textureRectangle[0];
        const ferun::core::Vector& near = glyph.textureRectangle[1];
        if (glowing) {
            const float rectangle[4] = {near.x, near.y, far.x, far.y};
            mesh.appendQuad(left - border, top - border, left + glyph.size.x + border, top + glyph.size.y + border,
                            near.x - border, near.y - border, far.x + border, far.y + border, rectangle);
        } else {
            mesh.appendQuad(left, top, left + glyph.size.x, top + glyph.size.y, near.x, near.y, far.x, far.y);
        }
        pen += static_cast<float>(glyph.advance);
    }
}

void Label::LineItem::buildIcon(GUI& gui)
{
    glowing = getEffectiveStyle(gui).glowColor.has_value() && findBuiltPipeline(gui, "GUIGlowing") != nullptr;
    mesh.clear(gui.getVideo());
    if (glowing) {
        const float w = size.x;
        const float h = size.y;
        mesh.appendQuad(-2, -2, w + 2, h + 2, -2 / w, -2 / h, 1 + 2 / w, 1 + 2 / h);
    } else {
        mesh.appendQuad(0, 0, size.x, size.y, 0, 0, 1, 1);
    }
}

float Label::LineItem::render(GUI& gui, ferun::video::CommandBuffer& commandBuffer, ferun::core::Vector position,
                              std::uint32_t itemLineHeight, const ferun::core::Color& color, const LineItem* previous)
{
    ferun::video::Texture* image = isText() ? (fontAtlas != nullptr ? &fontAtlas->getTexture() : nullptr)
                                            : findTexture(gui);
    if (image == nullptr || !mesh.exists()) {
        return isText() || isIcon() ? getAdvance(previous) : 0.0f;
    }
    // An atlas or icon that is not on the GPU yet shows from the next frame on: uploads
    // cannot be recorded inside the render pass.
    if (!image->isBuilt()) {
        if (!isText()) {
            gui.requestBuild(*image);
        }
        return getAdvance(previous);
    }
    ferun::video::Video& video = gui.getVideo();
    ferun::video::Pipeline* glowingPipeline =
        glowing ? findBuiltPipeline(gui, isText() ? "GUIFontGlowing" : "GUIGlowing") : nullptr;
    if (isText() && previous != nullptr) {
        position.x += static_cast<float>(previous->getKerning(text.front()));
    }
    position.y += std::round((static_cast<float>(itemLineHeight) - size.y) / 2);
    const LabelStyle effective = getEffectiveStyle(gui);
    const ferun::core::Color tint = effective.color.value_or(ferun::core::Color(1, 1, 1, 1));
    const ferun::core::Matrix transformation =
        gui.getProjection() * ferun::core::Math::getTranslationMatrix(position);
    const ferun::core::Vector shade(color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a);
    if (glowingPipeline != nullptr) {
        const ferun::core::Color glow = effective.glowColor.value_or(ferun::core::Color(0, 0, 0, 0));
        ferun::video::GlowingUniforms uniforms;
        uniforms.transformation = transformation;
        uniforms.color = shade;
        uniforms.glowColor = ferun::core::Vector(glow.r, glow.g, glow.b, glow.a * color.a);
        ferun::video::UniformBuffer& uniformBuffer =
            video.getUniformBufferManager().getPool<ferun::video::GlowingUniforms>().acquire();
        uniformBuffer.update(uniforms);
        mesh.draw(commandBuffer, *glowingPipeline, uniformBuffer, *image);
        return getAdvance(previous);
    }
    if (glowing) {
        // Built for a glowing pipeline that is gone: nothing to draw this geometry with.
        return getAdvance(previous);
    }
    ferun::video::DefaultUniforms uniforms;
    uniforms.transformation = transformation;
    uniforms.color = shade;
    ferun::video::UniformBuffer& uniformBuffer =
        video.getUniformBufferManager().getPool<ferun::video::DefaultUniforms>().acquire();
    uniformBuffer.update(uniforms);
    mesh.draw(commandBuffer, video.getPipelineManager().get(isText() ? "GUIFont" : "GUI", true), uniformBuffer,
              *image);
    return getAdvance(previous);
}

Label::LineItem::LineItem(const LineItem& other)
    : fontAtlas(other.fontAtlas), fontPending(other.fontPending), lineHeight(other.lineHeight), size(other.size), text(other.text), style(other.style),
      texture(other.texture)
{
    hintLabel = other.hintLabel;
}

Label::LineItem& Label::LineItem::operator=(const LineItem& other)
{
    if (this != &other) {
        LineItem copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Label::LineItem::~LineItem() = default;

void Label::LineItem::setHint(GUI& gui, const UTF32String& hint)
{
    if (hint.empty()) {
        hintLabel.reset();
        return;
    }
    if (hintLabel == nullptr) {
        hintLabel = std::make_shared<Label>(gui);
    }
    hintLabel->setCaption(hint);
}

LabelStyle Label::LineItem::getEffectiveStyle(GUI& gui) const
{
    LabelStyle effective = style;
    const LabelStyle* fallback = gui.getLabelStyleManager().getDefaultStyle();
    if (fallback != nullptr && fallback->isLoaded()) {
        effective.inheritFrom(*fallback);
    }
    return effective;
}

ferun::video::Texture* Label::LineItem::findTexture(GUI& gui) const
{
    if (texture.empty()) {
        return nullptr;
    }
    ferun::video::TextureManager& textures = gui.getVideo().getTextureManager();
    if (ferun::video::Texture* found = textures.find(texture)) {
        return found;
    }
    // A missing icon shows the manager's stand-in once it has one.
    return textures.getFallbackName().empty() ? nullptr : &textures.get(texture, true);
}

void Label::LineItem::measure(GUI& gui)
{
    fontAtlas = nullptr;
    fontPending = false;
    const LabelStyle effective = getEffectiveStyle(gui);
    if (isText()) {
        // Labels are laid out from the first frame, the styles and fonts only once the loading
        // thread has them: until then the text takes no room. A loaded style without a font is
        // a fault of the data.
        const LabelStyle* fallback = gui.getLabelStyleManager().getDefaultStyle();
        if (fallback == nullptr || !fallback->isLoaded()) {
            size = ferun::core::Vector(0, 0, 0, 1);
            fontPending = true;
            return;
        }
        ferun::video::Font* font = effective.getFont();
        const bool named = effective.font && !effective.font->empty();
        if ((named && font == nullptr) || (font != nullptr && !font->isOpen())) {
            size = ferun::core::Vector(0, 0, 0, 1);
            fontPending = true;
            return;
        }
        ferun::video::FontAtlas& atlas = effective.getFontAtlas();
        fontAtlas = &atlas;
        const std::uint32_t fontSize = effective.size.value_or(0);
        size = ferun::core::Vector(static_cast<float>(atlas.getWidth(text, UTF32String())), static_cast<float>(fontSize),
                                   0, 1);
        std::uint32_t spacing = effective.minLineSpacing
                                    ? *effective.minLineSpacing
                                    : static_cast<std::uint32_t>(std::max(0, atlas.getLineHeight()));
        if (effective.minLineSpacingMultiplier) {
            spacing = static_cast<std::uint32_t>(std::max(0.0f, spacing * *effective.minLineSpacingMultiplier));
        }
        lineHeight = std::max(spacing, fontSize);
        return;
    }
    const ferun::video::Texture* icon = findTexture(gui);
    if (icon == nullptr) {
        size = ferun::core::Vector(0, 0, 0, 1);
        return;
    }
    ferun::core::Vector scaled = icon->getSize();
    const float limits[2] = {static_cast<float>(effective.width.value_or(0)),
                             static_cast<float>(effective.height.value_or(0))};
    const float sizes[2] = {scaled.x, scaled.y};
    float factor = 1;
    for (int axis = 0; axis < 2; ++axis) {
        if (sizes[axis] > 0 && limits[axis] > 0) {
            factor = std::min(factor, limits[axis] / sizes[axis]);
        }
    }
    size = ferun::core::Vector(std::round(scaled.x * factor), std::round(scaled.y * factor),
                               std::round(scaled.z * factor), 1);
    lineHeight = static_cast<std::uint32_t>(size.y);
}

int Label::LineItem::getKerning(char32_t next) const
{
    if (text.empty() || fontAtlas == nullptr) {
        return 0;
    }
    ferun::video::Font& font = fontAtlas->getFont();
    font.activateSize(fontAtlas->getStyle());
    return font.getKerning(text.back(), next);
}

float Label::LineItem::getAdvance(const LineItem* previous) const
{
    float advance = size.x;
    if (isText() && previous != nullptr) {
        advance += static_cast<float>(previous->getKerning(text.front()));
    }
    return advance;
}

Label::Label(GUI& gui) : Component(gui), style(gui)
{
    setPreferredSize(ferun::core::Vector(wrapContent, wrapContent, 0, 1));
}

Label::~Label() = default;

void Label::deserializeNode(const Node& node)
{
    // A view, so keys are compared without a call each (see Component::deserializeNode).
    const std::string_view key = getNodeName(node);
    const std::string& value = getNodeText(node);
    if (key == "alignment") {
        alignment = ferun::core::Aligner::getAlignmentFromName(value);
    } else if (key == "caption") {
        setCaption(UTF32String(value));
    } else if (key == "parse") {
        setParse(ferun::core::toBool(value));
    } else if (key == "style") {
        mergeStyle(value);
    } else if (key == "wordCut") {
        setWordCut(ferun::core::toBool(value));
    } else if (key == "wordWrap") {
        setWordWrap(ferun::core::toBool(value));
    } else {
        Component::deserializeNode(node);
    }
}

void Label::setCaption(const UTF32String& text)
{
    if (!(text == caption)) {
        caption = text;
        ++contentVersion;
    }
    setRearrangeRequired(true);
}

void Label::setParse(bool value)
{
    if (value != parse) {
        parse = value;
        ++contentVersion;
        setRearrangeRequired(true);
    }
}

void Label::setStyle(const std::string& tag) { setStyle(LabelStyle(gui, tag)); }

void Label::setStyle(const LabelStyle& next)
{
    if (!(next == style)) {
        style = next;
        ++contentVersion;
        setRearrangeRequired(true);
    }
}

void Label::mergeStyle(const std::string& tag)
{
    style.inheritFrom(LabelStyle(gui, tag));
    ++contentVersion;
    setRearrangeRequired(true);
}

void Label::setWordCut(bool value)
{
    if (value != wordCut) {
        wordCut = value;
        ++contentVersion;
        setRearrangeRequired(true);
    }
}

void Label::setWordWrap(bool value)
{
    if (value != wordWrap) {
        wordWrap = value;
        ++contentVersion;
        setRearrangeRequired(true);
    }
}

void Label::refresh()
{
    for (Line& line : lines) {
        for (LineItem& item : line) {
            if (item.isText()) {
                item.buildString(gui);
            } else if (item.isIcon() && item.size.x > 0 && item.size.y > 0) {
                item.buildIcon(gui);
            }
        }
    }
    refreshPending = false;
}

bool Label::processInput()
{
    // The item's hint after the focus: the move that brings the pointer onto the label focuses
    // it with the label's own hint, and a pointer that comes to rest at once on an icon with a
    // hint of its own would otherwise never see that hint.
    const bool consumed = Component::processInput();
    if (gui.getFocusedComponent() == this && getInput().getMouse().isMoved()) {
        const ferun::core::Vector& cursor = getInput().getMouse().getCursorPosition();
        const ferun::core::Vector& position = getPosition();
        const LineItem* item = getLineItemAt(ferun::core::Vector(cursor.x - position.x, cursor.y - position.y, 0, 1));
        gui.setHintComponent(item != nullptr && item->hintLabel != nullptr ? item->hintLabel.get()
                                                                           : getHintComponent());
    }
    return consumed;
}

const Label::LineItem* Label::getLineItemAt(const ferun::core::Vector& point) const
{
    const ferun::core::Vector block =
        ferun::core::Aligner::getOffset(ferun::core::Vector(0, getTextHeight(), 0, 1), getSize(), alignment);
    float y = block.y;
    for (const Line& line : lines) {
        const auto height = static_cast<float>(getLineHeight(line));
        float x = block.x - ferun::core::Aligner::getHorizontalOffset(0, getLineWidth(line), alignment);
        const LineItem* previous = nullptr;
        for (const LineItem& item : line) {
            const float advance = item.getAdvance(previous);
            if (point.x >= x && point.x <= x + advance && point.y >= y && point.y <= y + height) {
                return &item;
            }
            x += advance;
            previous = &item;
        }
        y += height;
    }
    return nullptr;
}

void Label::render(ferun::video::CommandBuffer& commandBuffer)
{
    if (!caption.empty()) {
        if (refreshPending) {
            refresh();
        }
        const ferun::core::Color shade(color.r, color.g, color.b, color.a * static_cast<float>(getOpacity()));
        const ferun::core::Vector block = ferun::core::Aligner::getOffset(
            ferun::core::Vector(0, getTextHeight(), 0, 1), getSize(), alignment);
        const ferun::core::Vector& position = getPosition();
        float y = block.y + position.y;
        for (Line& line : lines) {
            const std::uint32_t height = getLineHeight(line);
            float x = block.x + position.x - ferun::core::Aligner::getHorizontalOffset(0, getLineWidth(line), alignment);
            const LineItem* previous = nullptr;
            for (LineItem& item : line) {
                x += item.render(gui, commandBuffer, ferun::core::Vector(x, y, 0, 1), height, shade, previous);
                previous = &item;
            }
            y += static_cast<float>(height);
        }
    }
    Component::render(commandBuffer);
}

Label::LayoutInputs Label::getLayoutInputs() const
{
    // A side that wraps the text takes its length from the text, whatever it was before.
    const ferun::core::Vector& wish = getPreferredSize();
    ferun::core::Vector room = getSize();
    if (wish.x == wrapContent) {
        room.x = 0;
    }
    if (wish.y == wrapContent) {
        room.y = 0;
    }
    return LayoutInputs{contentVersion, getFontStamp(), LabelStyle::getLoadGeneration(), gui.getScale(),
                        wish, getMinSize(), getMaxSize(), room};
}

bool Label::hasOutsideContent() const
{
    if (insertedText) {
        return true;
    }
    for (const Line& line : lines) {
        for (const LineItem& item : line) {
            if (item.isIcon()) {
                return true;
            }
        }
    }
    return false;
}

void Label::resizeForWrapContent()
{
    // A container lays out all its parts whenever one changes: a label whose text, style, fonts
    // and room are as at its last layout keeps that layout's lines instead of making them anew.
    const LayoutInputs inputs = getLayoutInputs();
    if (lastLayout && *lastLayout == inputs && lastLayoutLinesVersion == linesVersion) {
        setSize(lastLayoutSize);
        return;
    }
    lastLayout.reset();
    buildLines();
    measureLineItems();
    const ferun::core::Vector& wish = getPreferredSize();
    const ferun::core::Vector& minimum = getMinSize();
    const ferun::core::Vector& maximum = getMaxSize();
    if (wish.x == wrapContent) {
        float width = std::max(getTextWidth(), minimum.x);
        if (maximum.x > 0) {
            width = std::min(width, maximum.x);
        }
        setSize(ferun::core::Vector(width, getSize().y, getSize().z, getSize().w));
    }
    wrapLines();
    ferun::core::Vector next = getSize();
    if (wish.x == wrapContent) {
        next.x = getTextWidth();
    }
    if (wish.y == wrapContent) {
        next.y = getTextHeight();
    }
    setSize(next);
    // Lines that wait for a font, or hold what may change unseen, are made anew each time.
    if (!fontStamp && !coveragePending && !hasOutsideContent()) {
        lastLayout = inputs;
        lastLayoutSize = getSize();
        lastLayoutLinesVersion = linesVersion;
    }
}

void Label::onResized()
{
    cutLines();
    Component::onResized();
}

void Label::measureLineItems()
{
    ++linesVersion;
    bool pending = coveragePending;
    for (Line& line : lines) {
        for (LineItem& item : line) {
            item.measure(gui);
            pending = pending || item.fontPending;
        }
    }
    // A font that opened after the lines were made, even one the measuring found open, may
    // change how the text splits among the fonts: the runs were made while it was still
    // closed, so they are made again on the next frame.
    const std::uint64_t now = getFontStamp();
    const std::uint64_t stamp = std::min(layoutStamp, now);
    pending = pending || stamp != now;
    refreshPending = true;
    if (pending) {
        fontStamp = stamp;
        if (!isProgressive()) {
            setProgressive(true);
            progressiveForFonts = true;
        }
    } else {
        fontStamp.reset();
        if (progressiveForFonts) {
            progressiveForFonts = false;
            setProgressive(false);
        }
    }
}

std::uint64_t Label::getFontStamp() const
{
    const LabelStyle* fallback = gui.getLabelStyleManager().getDefaultStyle();
    const bool styleLoaded = fallback != nullptr && fallback->isLoaded();
    return gui.getVideo().getFontManager().getLoadCount() * 2 + (styleLoaded ? 1 : 0);
}

void Label::update(double elapsedTime)
{
    Component::update(elapsedTime);
    if (fontStamp && *fontStamp != getFontStamp()) {
        fontStamp.reset();
        setRearrangeRequired(true);
    }
}

float Label::getLineWidth(const Line& line)
{
    float width = 0;
    const LineItem* previous = nullptr;
    for (const LineItem& item : line) {
        width += item.getAdvance(previous);
        previous = &item;
    }
    return width;
}

std::uint32_t Label::getLineHeight(const Line& line)
{
    std::uint32_t height = 0;
    for (const LineItem& item : line) {
        height = std::max(height, item.lineHeight);
    }
    return height;
}

float Label::getTextWidth() const
{
    float width = 0;
    for (const Line& line : lines) {
        width = std::max(width, getLineWidth(line));
    }
    return width;
}

float Label::getTextHeight() const
{
    float height = 0;
    for (const Line& line : lines) {
        height += static_cast<float>(getLineHeight(line));
    }
    return height;
}

void Label::wrapLines()
{
    ferun::core::ScopedTimer timer("Label::wrapLines", 0.025);
    ++linesVersion;
    if (!wordWrap) {
        return;
    }
    const float width = std::trunc(getSize().x);
    // A height that follows the text bounds the breaking only by the maximum: the height the last
    // text took (or the minimum) would keep a longer one on too few lines, cut off.
    const float height = getPreferredSize().y == wrapContent ? std::trunc(std::max(getMaxSize().y, 0.0f))
                                                             : std::trunc(getSize().y);
    Lines output;
    float finishedHeight = 0;
    for (Line& line : lines) {
        wrapLine(line, width, height, output, finishedHeight);
    }
    // The words were cut apart only to find the breaks: the words of one run that share a line
    // are one item again, so a long text costs an item per run and line, not one per word (each
    // with its style and its mesh). Within a run the glyphs stand where they stood: an item's
    // width is its glyphs' advances and kernings, as the gaps between the items were.
    for (Line& line : output) {
        joinRuns(line);
    }
    lines = std::move(output);
    measureLineItems();
}

void Label::joinRuns(Line& line)
{
    if (line.size() < 2) {
        return;
    }
    Line joined;
    for (LineItem& item : line) {
        if (!joined.empty()) {
            LineItem& last = joined.back();
            if (last.isText() && item.isText() && last.hintLabel == item.hintLabel && last.style == item.style) {
                last.text += item.text;
                continue;
            }
        }
        joined.push_back(std::move(item));
    }
    line = std::move(joined);
}

// Words are cut from the items at blanks and before icons; a word's pieces stay together on
// one line unless the word alone is wider than the label.
void Label::wrapLine(Line& source, float width, float height, Lines& output, float& finishedHeight)
{
    struct Word {
        Line pieces;
        float width = 0;
        std::uint32_t lineHeight = 0;
        bool hasText = false;
    };
    std::vector<Word> words(1);
    const auto addPiece = [&](LineItem piece) {
        piece.measure(gui);
        Word& word = words.back();
        const LineItem* previous = word.pieces.empty() ? nullptr : &word.pieces.back();
        word.width += piece.getAdvance(previous);
        word.lineHeight = std::max(word.lineHeight, piece.lineHeight);
        word.hasText = word.hasText || piece.isText();
        word.pieces.push_back(std::move(piece));
    };
    for (const LineItem& item : source) {
        if (!item.isText()) {
            // An icon may move to the next line on its own; what follows it up to the next
            // blank moves with it.
            if (!words.back().pieces.empty()) {
                words.emplace_back();
            }
            addPiece(item);
            continue;
        }
        std::size_t start = 0;
        while (start < item.text.size()) {
            std::size_t end = start;
            while (end < item.text.size() && item.text[end] != U' ') {
                ++end;
            }
            const bool blanks = end < item.text.size();
            while (end < item.text.size() && item.text[end] == U' ') {
                ++end;
            }
            LineItem piece(item);
            piece.text = UTF32String(item.text.substr(start, end - start));
            addPiece(std::move(piece));
            if (blanks) {
                words.emplace_back();
            }
            start = end;
        }
    }

    Line current;
    float x = 0;
    bool breaking = true;
    const auto currentHeight = [&] { return static_cast<float>(getLineHeight(current)); };
    const auto newLineAllowed = [&](std::uint32_t nextHeight) {
        return height <= 0 || finishedHeight + currentHeight() + static_cast<float>(nextHeight) <= height;
    };
    const auto finishLine = [&](bool broken) {
        if (broken) {
            trimLineEnd(gui, current);
        }
        finishedHeight += currentHeight();
        // An empty source line stays a line; a break never leaves one behind.
        if (!broken || !current.empty()) {
            output.push_back(std::move(current));
        }
        current = Line();
        x = 0;
    };
    const auto place = [&](LineItem piece) {
        const LineItem* previous = current.empty() ? nullptr : &current.back();
        x += piece.getAdvance(previous);
        current.push_back(std::move(piece));
    };
    for (Word& word : words) {
        if (word.pieces.empty()) {
            continue;
        }
        const LineItem* previous = current.empty() ? nullptr : &current.back();
        const float kerning = previous != nullptr && word.pieces.front().isText()
                                  ? static_cast<float>(previous->getKerning(word.pieces.front().text.front()))
                                  : 0.0f;
        if (!breaking || x + kerning + word.width <= width) {
            for (LineItem& piece : word.pieces) {
                place(std::move(piece));
            }
            continue;
        }
        if (!newLineAllowed(word.lineHeight)) {
            // The height is used up: the rest of the source line stays as it is.
            breaking = false;
            for (LineItem& piece : word.pieces) {
                place(std::move(piece));
            }
            continue;
        }
        if (!current.empty()) {
            finishLine(true);
        }
        if (word.width <= width) {
            for (LineItem& piece : word.pieces) {
                place(std::move(piece));
            }
            continue;
        }
        // Wider than the label: cut between characters, each piece but the last ending a line.
        for (LineItem& piece : word.pieces) {
            if (!piece.isText()) {
                const float advance = piece.size.x;
                if (!current.empty() && x + advance > width && breaking && newLineAllowed(piece.lineHeight)) {
                    finishLine(true);
                }
                place(std::move(piece));
                continue;
            }
            LineItem part(piece);
            part.text.clear();
            float partWidth = 0;
            for (const char32_t character : piece.text) {
                const auto advanceOf = [&](const UTF32String& preceding) {
                    return piece.fontAtlas == nullptr
                               ? 0.0f
                               : static_cast<float>(
                                     piece.fontAtlas->getWidth(UTF32String(std::u32string(1, character)), preceding));
                };
                float advance =
                    advanceOf(part.text.empty() ? UTF32String() : UTF32String(std::u32string(1, part.text.back())));
                if (x + partWidth + advance > width && (!part.text.empty() || !current.empty()) && breaking &&
                    newLineAllowed(piece.lineHeight)) {
                    if (!part.text.empty()) {
                        part.measure(gui);
                        place(part);
                    }
                    finishLine(true);
                    part.text.clear();
                    partWidth = 0;
                    advance = advanceOf(UTF32String());
                }
                part.text += character;
                partWidth += advance;
            }
            if (!part.text.empty()) {
                part.measure(gui);
                place(std::move(part));
            }
        }
    }
    finishLine(false);
}

void Label::cutLines()
{
    ferun::core::ScopedTimer timer("Label::cutLines", 0.025);
    if (!wordCut || lines.empty()) {
        return;
    }
    const float width = getSize().x;
    Line& last = lines.back();
    if (!((lines.size() > 1 && getSize().y < getTextHeight()) || getLineWidth(last) > width)) {
        return;
    }
    ++linesVersion;
    LineItem dots(gui);
    dots.text = ellipsis;
    float x = 0;
    for (std::size_t position = 0; position < last.size(); ++position) {
        LineItem& item = last[position];
        const LineItem* previous = position > 0 ? &last[position - 1] : nullptr;
        if (item.isText()) {
            dots.style = item.style;
            dots.measure(gui);
            if (item.fontAtlas == nullptr) {
                x += item.getAdvance(previous);
                continue;
            }
            ferun::video::FontAtlas& atlas = *item.fontAtlas;
            for (std::size_t index = 0; index < item.text.size(); ++index) {
                const char32_t character = item.text[index];
                UTF32String preceding;
                if (index > 0) {
                    preceding = UTF32String(std::u32string(1, item.text[index - 1]));
                } else if (previous != nullptr && previous->isText()) {
                    preceding = UTF32String(std::u32string(1, previous->text.back()));
                }
                const float after = x + static_cast<float>(atlas.getWidth(UTF32String(std::u32string(1, character)), preceding));
                // The dots would stand where this character stands.
                const float dotsWidth = static_cast<float>(atlas.getWidth(ellipsis, preceding));
                if (width <= after + dotsWidth) {
                    cut = true;
                    item.text.resize(index);
                    item.text += ellipsis;
                    item.measure(gui);
                    last.erase(last.begin() + static_cast<std::ptrdiff_t>(position) + 1, last.end());
                    measureLineItems();
                    return;
                }
                x = after;
            }
            continue;
        }
        if (item.isIcon()) {
            const float dotsWidth = dots.fontAtlas != nullptr ? dots.size.x : 0.0f;
            if (width <= x + item.getAdvance(previous) + dotsWidth) {
                cut = true;
                if (position > 0 && last[position - 1].isText()) {
                    last[position - 1].text += ellipsis;
                    last.erase(last.begin() + static_cast<std::ptrdiff_t>(position), last.end());
                } else {
                    last.erase(last.begin() + static_cast<std::ptrdiff_t>(position), last.end());
                    last.push_back(dots);
                }
                measureLineItems();
                return;
            }
        }
        x += item.getAdvance(previous);
    }
    measureLineItems();
}

void Label::buildLines()
{
    coveragePending = false;
    insertedText = false;
    ++linesVersion;
    // Taken before any font is asked: a font that opens while the text is laid out changes the
    // stamp after this, so the label looks again.
    layoutStamp = getFontStamp();
    LineItem whole(gui);
    whole.text = caption;
    whole.style = style;
    cut = false;
    lines.clear();
    lines.emplace_back();
    lines.back().push_back(std::move(whole));
    try {
        parseLines();
    } catch (const ferun::core::Exception& exception) {
        // A name typed by a player or a mod may hold a stray "<": the text is still shown.
        FERUN_LOG_WARNING("Could not read the mark-up of label \"" + getName() + "\"; showing it as text: " +
                          exception.what());
        const bool wasParsing = parse;
        parse = false;
        lines.clear();
        lines.emplace_back();
        LineItem plain(gui);
        plain.text = caption;
        plain.style = style;
        lines.back().push_back(std::move(plain));
        parseLines();
        parse = wasParsing;
    }
    forgetUnusedHintLabels();
}

std::shared_ptr<Label> Label::getHintLabel(const UTF32String& hint)
{
    if (hint.empty()) {
        return nullptr;
    }
    std::shared_ptr<Label>& entry = hintLabels[hint];
    if (entry == nullptr) {
        entry = std::make_shared<Label>(gui);
        entry->setCaption(hint);
    }
    return entry;
}

void Label::forgetUnusedHintLabels()
{
    const HintContainer* hints = gui.getHintContainer();
    std::erase_if(hintLabels, [hints](const auto& entry) {
        return entry.second.use_count() == 1 && (hints == nullptr || hints->getHintComponent() != entry.second.get());
    });
}

void Label::parseLines()
{
    ferun::core::ScopedTimer timer("Label::parseLines", 0.025);
    ++linesVersion;
    Lines output;
    for (const Line& line : lines) {
        Line current;
        for (const LineItem& item : line) {
            if (item.text.empty()) {
                current.push_back(item);
                continue;
            }
            UTF32String hint;
            if (parse) {
                parseLineItem(item, output, current, hint, 0);
            } else {
                addTextRuns(item.text, item.style, current, hint);
            }
        }
        output.push_back(std::move(current));
    }
    lines = std::move(output);
}

void Label::insertText(const UTF32String& text, const LabelStyle& working, Lines& output, Line& current,
                       UTF32String& hint, unsigned depth)
{
    LineItem inserted(gui);
    inserted.text = text;
    inserted.style = working;
    parseLineItem(inserted, output, current, hint, depth + 1);
}

void Label::parseLineItem(const LineItem& item, Lines& output, Line& current, UTF32String& hint,
                          unsigned depth)
{
    if (depth >= maxNesting) {
        FERUN_LOG_WARNING("Label \"" + getName() + "\" nests inserted texts deeper than " +
                          std::to_string(maxNesting) + " levels; the rest is left out.");
        return;
    }
    LabelStyle working = item.style;
    UTF32String text = item.text;
    std::uint64_t position = 0;
    while (position < text.size()) {
        UTF32String tagName;
        ferun::core::XMLParser::Attributes attributes;
        UTF32String content;
        std::uint64_t tagStart = 0;
        std::uint64_t tagEnd = 0;
        ferun::core::XMLParser::parseXMLTag(text, position, tagName, attributes, content, tagStart, tagEnd);
        if (tagStart == ferun::core::XMLParser::noTag) {
            addTextRuns(UTF32String(text.substr(position)), working, current, hint);
            return;
        }
        const std::string name = tagName.toUTF8();
        if (name == "nbsp") {
            // The no-break space is then read as plain text.
            text.replace(tagStart, tagEnd - tagStart, noBreakSpace);
            continue;
        }
        if (tagStart > position) {
            addTextRuns(UTF32String(text.substr(position, tagStart - position)), working, current, hint);
        }
        position = tagEnd;
        if (name == "\\<") {
            addTextRuns(UTF32String("<"), working, current, hint);
        } else if (name == "br") {
            if (current.empty()) {
                LineItem filler(gui);
                filler.text = noBreakSpace;
                current.push_back(std::move(filler));
            }
            output.push_back(std::move(current));
            current = Line();
        } else if (name == "hint") {
            hint = content;
            continue;
        } else if (name == "icon") {
            LineItem icon(gui);
            icon.style = working;
            for (const auto& [attribute, value] : attributes) {
                const std::string attributeName = attribute.toUTF8();
                if (attributeName == "texture") {
                    icon.texture = value.toUTF8();
                    const ferun::core::ColorManager& colors = getCore().getColorManager();
                    if (const ferun::core::Color* named = colors.find(icon.texture)) {
                        icon.style.color = *named;
                    }
                } else {
                    icon.style.applyAttribute(attributeName, value);
                }
            }
            icon.hintLabel = getHintLabel(hint);
            current.push_back(std::move(icon));
        } else if (name == "string" || name == "configuration" || name == "control") {
            for (const auto& [attribute, value] : attributes) {
                if (attribute.toUTF8() != "name") {
                    continue;
                }
                const std::string key = value.toUTF8();
                std::string inserted;
                if (name == "string") {
                    inserted = getCore().getLanguage().get(key, true);
                } else if (name == "configuration") {
                    inserted = getCore().getConfiguration().get(key, true);
                } else {
                    inserted = getInput().getControlManager().get(key, true).getBindingName(0);
                }
                insertedText = true;
                insertText(UTF32String(inserted), working, output, current, hint, depth);
            }
        } else if (name == "style") {
            for (const auto& [attribute, value] : attributes) {
                working.applyAttribute(attribute.toUTF8(), value);
            }
        }
        if (!content.empty()) {
            insertText(content, working, output, current, hint, depth);
        }
    }
}

void Label::addTextRuns(const UTF32String& text, const LabelStyle& runStyle, Line& current, const UTF32String& hint)
{
    if (text.empty()) {
        return;
    }
    // A character the style's font lacks is drawn from the first fallback font that has it, in
    // an item of its own; the text around it stays in the style's font.
    ferun::video::Font* font = nullptr;
    std::optional<bool> upperCase = runStyle.upperCase;
    const LabelStyle* fallback = gui.getLabelStyleManager().getDefaultStyle();
    if (fallback != nullptr && fallback->isLoaded()) {
        LabelStyle lookup = runStyle;
        lookup.inheritFrom(*fallback);
        font = lookup.getFont();
        upperCase = lookup.upperCase;
    }
    // Fonts may still be loading: one that has not opened covers nothing yet, and the text
    // is laid out again once it has.
    const bool fontOpen = font != nullptr && font->isOpen();
    const std::vector<ferun::video::Font*> fallbackFonts =
        fontOpen ? gui.getVideo().getFontManager().getFallbackFonts() : std::vector<ferun::video::Font*>();
    const auto emit = [&](const UTF32String& run, const std::optional<std::string>& choice) {
        LineItem item(gui);
        item.text = run;
        item.style = runStyle;
        item.style.font = choice;
        item.hintLabel = getHintLabel(hint);
        current.push_back(std::move(item));
    };
    // Capitals are a look of the style: the caption itself keeps its letters.
    const UTF32String shown = upperCase.value_or(false) ? text.toUpperCase() : text;
    UTF32String run;
    std::optional<std::string> runChoice = runStyle.font;
    for (const char32_t character : shown) {
        std::optional<std::string> choice = runStyle.font;
        if (fontOpen && !font->hasCharacter(character)) {
            bool covered = false;
            for (ferun::video::Font* candidate : fallbackFonts) {
                if (candidate->hasCharacter(character)) {
                    choice = candidate->getName();
                    covered = true;
                    break;
                }
            }
            // A fallback face still loading may hold the character: lay the text out again once
            // it has opened.
            if (!covered) {
                coveragePending = coveragePending ||
                                  std::any_of(fallbackFonts.begin(), fallbackFonts.end(),
                                              [](const ferun::video::Font* candidate) { return !candidate->isOpen(); });
            }
        }
        if (choice != runChoice && !run.empty()) {
            emit(run, runChoice);
            run.clear();
        }
        run += character;
        runChoice = choice;
    }
    emit(run, runChoice);
}

} // namespace ferun::gui
