#pragma once

#include "Ferun/Core/Aligner.h"
#include "Ferun/Core/Color.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Component.h"
#include "Ferun/GUI/GUIMesh.h"
#include "Ferun/GUI/LabelStyle.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ferun::video {
class CommandBuffer;
class FontAtlas;
class Texture;
} // namespace ferun::video

namespace ferun::gui {

// A piece of text in a style. Unless parsing is off the caption is mark-up: style changes,
// inserted strings, configuration values and key names, icons, line breaks, no-break spaces
// and hints for the text that follows. The caption becomes lines of line items, each one run
// of text in one style, or one icon.
class Label : public Component {
public:
    // One run of text in one style, or one icon (empty text and a texture name).
    struct LineItem {
        explicit LineItem(GUI& gui) : style(gui) {}
        LineItem(const LineItem& other);
        LineItem& operator=(const LineItem& other);
        LineItem(LineItem&&) = default;
        LineItem& operator=(LineItem&&) = default;
        ~LineItem();

        // An empty hint removes the hint label; any other is the caption of a label of its own.
        void setHint(GUI& gui, const ferun::core::UTF32String& hint);
        // The item's style with what it leaves unset taken from the GUI's default style.
        LabelStyle getEffectiveStyle(GUI& gui) const;
        // Size and line height: text by its font's atlas, an icon by its texture within the
        // style's width and height limits (never enlarged). Until the styles and the fonts
        // have loaded, text measures as nothing.
        void measure(GUI& gui);
        // The kerning of the item's last character before the given one; 0 without text.
        int getKerning(char32_t next) const;
        // The width, plus the kerning of the previous item before the first character.
        float getAdvance(const LineItem* previous) const;
        bool isText() const { return !text.empty(); }
        bool isIcon() const { return text.empty() && !texture.empty(); }
        // The icon's texture, or null when it has none or the texture manager lacks it.
        ferun::video::Texture* findTexture(GUI& gui) const;
        // The glyph quads of a text item, one per character, in the atlas's pixels.
        void buildString(GUI& gui);
        // One quad over the measured size.
        void buildIcon(GUI& gui);
        // Draws the item at the position, centred in the line's height; returns its advance.
        float render(GUI& gui, ferun::video::CommandBuffer& commandBuffer, ferun::core::Vector position,
                     std::uint32_t lineHeight, const ferun::core::Color& color, const LineItem* previous);

        GUIMesh mesh;
        // Whether the mesh was built for the glowing pipelines (the style's glow colour, when
        // the data has those pipelines).
        bool glowing = false;
        // The glyph atlas the item was last measured with; null for icons and empty items.
        ferun::video::FontAtlas* fontAtlas = nullptr;
        // Text measured as nothing because its style or font had not loaded yet.
        bool fontPending = false;
        // Shared by the copies of the item and kept by the label across layouts, so a hint
        // being shown survives the rearrange that showing it causes.
        std::shared_ptr<Label> hintLabel;
        std::uint32_t lineHeight = 0;
        ferun::core::Vector size{0, 0, 0, 1};
        ferun::core::UTF32String text;
        LabelStyle style;
        std::string texture;
    };
    // Deques: growing one never copies the items already in it (an item's copy makes a new
    // hint label).
    using Line = std::deque<LineItem>;
    using Lines = std::deque<Line>;

    // Inserted strings, configuration values, key names and tag contents nest; deeper than this
    // a caption (a string that inserts itself) is cut with a warning.
    static constexpr unsigned maxNesting = 16;

    explicit Label(GUI& gui);
    ~Label() override;

    void deserializeNode(const Node& node) override;
    void refresh() override;
    void resizeForWrapContent() override;
    void onResized() override;
    // While text waits for its fonts, a label lays itself out again as soon as a font or the
    // default style has loaded since it was measured.
    void update(double elapsedTime) override;
    // Hovering an item that has a hint shows that item's hint label, elsewhere the label's own
    // hint; then the component's own input handling.
    bool processInput() override;
    // The item whose box (from its x to x plus its advance, over its line's height, bounds
    // included) holds the point, relative to the label, laid out as drawing lays it out.
    const LineItem* getLineItemAt(const ferun::core::Vector& point) const;
    // The lines aligned in the label, each item in the label's colour times its style's.
    void render(ferun::video::CommandBuffer& commandBuffer) override;

    void setCaption(const ferun::core::UTF32String& text);
    const ferun::core::UTF32String& getCaption() const { return caption; }
    void setColor(const ferun::core::Color& value) { color = value; }
    const ferun::core::Color& getColor() const { return color; }
    void setParse(bool value);
    bool isParse() const { return parse; }
    // A style tag such as "<style name='Shadowed'/>", or a ready style; replaces the style
    // when it differs.
    void setStyle(const std::string& tag);
    void setStyle(const LabelStyle& next);
    // Fills only what the label's style leaves unset.
    void mergeStyle(const std::string& tag);
    const LabelStyle& getStyle() const { return style; }
    void setWordCut(bool value);
    bool isWordCut() const { return wordCut; }
    void setWordWrap(bool value);
    bool isWordWrap() const { return wordWrap; }

    // Rebuilds the lines from the caption. Mark-up that does not parse (a stray "<" in a
    // player's name) is shown as it is, with a warning.
    void buildLines();
    // Turns every item of the lines into parsed items.
    void parseLines();
    // Measures every item; the items' meshes are built again at the next draw.
    void measureLineItems();
    // Breaks the lines after blanks so that they fit the label's width, a word wider than the
    // label between its characters; breaking stops once the label's height is used up.
    void wrapLines();
    // When the text does not fit, the last line ends in "..." where it reaches the width.
    void cutLines();
    // Whether the lines as laid out now end in the "..." of cutLines.
    bool isCut() const { return cut; }
    const Lines& getLines() const { return lines; }
    // The widest line and the sum of the line heights.
    float getTextWidth() const;
    float getTextHeight() const;
    static float getLineWidth(const Line& line);
    static std::uint32_t getLineHeight(const Line& line);
    bool isRefreshPending() const { return refreshPending; }
    bool isAwaitingFonts() const { return fontStamp.has_value(); }

    ferun::core::Alignment alignment = ferun::core::Alignment::TopLeft;

private:
    void parseLineItem(const LineItem& item, Lines& output, Line& current,
                       ferun::core::UTF32String& hint, unsigned depth);
    void insertText(const ferun::core::UTF32String& text, const LabelStyle& style, Lines& output,
                    Line& current, ferun::core::UTF32String& hint, unsigned depth);
    void addTextRuns(const ferun::core::UTF32String& text, const LabelStyle& style, Line& current,
                     const ferun::core::UTF32String& hint);
    void wrapLine(Line& source, float width, float height, Lines& output, float& finishedHeight);
    // Neighbouring text items of one style and hint become one.
    static void joinRuns(Line& line);
    // The label of a hint text, made once and kept while an item uses it or it is shown.
    std::shared_ptr<Label> getHintLabel(const ferun::core::UTF32String& hint);
    void forgetUnusedHintLabels();
    // Changes whenever a font finishes loading or the default style becomes loaded.
    std::uint64_t getFontStamp() const;
    // What a layout of the lines starts from. Laid out again from the same, with the lines as
    // that layout left them, the label comes to the same lines and size: it keeps them.
    struct LayoutInputs {
        std::uint64_t contentVersion = 0;
        std::uint64_t fontStamp = 0;
        std::uint64_t styleGeneration = 0;
        double scale = 0;
        ferun::core::Vector preferredSize;
        ferun::core::Vector minSize;
        ferun::core::Vector maxSize;
        ferun::core::Vector size;

        bool operator==(const LayoutInputs&) const = default;
    };
    LayoutInputs getLayoutInputs() const;
    // Whether the lines hold what the label cannot know changed: an icon, whose picture may load
    // later, or text inserted from the language, the configuration or a control's binding.
    bool hasOutsideContent() const;

    ferun::core::UTF32String caption;
    ferun::core::Color color{1, 1, 1, 1};
    bool cut = false;
    std::map<std::u32string, std::shared_ptr<Label>> hintLabels;
    Lines lines;
    bool parse = true;
    bool refreshPending = false;
    // Set while some text measured as nothing: the stamp it was measured at. The label is
    // progressive for that time unless it already was.
    std::optional<std::uint64_t> fontStamp;
    // Set while a character found no open font to draw it, and some fallback face has not opened.
    bool coveragePending = false;
    // The stamp when the lines were last built from the caption.
    std::uint64_t layoutStamp = 0;
    bool progressiveForFonts = false;
    // Counts the changes of what the lines are made from (caption, style, mark-up, wrapping) and
    // of the lines themselves; the last full layout's inputs, size and lines.
    std::uint64_t contentVersion = 0;
    std::uint64_t linesVersion = 0;
    bool insertedText = false;
    std::optional<LayoutInputs> lastLayout;
    ferun::core::Vector lastLayoutSize;
    std::uint64_t lastLayoutLinesVersion = 0;
    LabelStyle style;
    bool wordCut = true;
    bool wordWrap = true;
};

} // namespace ferun::gui
