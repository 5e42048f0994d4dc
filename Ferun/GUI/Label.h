#pragma once

#include "Ferun/Core/Aligner.h"
#include "Ferun/Core/Color.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Component.h"
#include "Ferun/GUI/LabelStyle.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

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

        std::unique_ptr<Label> hintLabel;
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
    const Lines& getLines() const { return lines; }

    ferun::core::Alignment alignment = ferun::core::Alignment::TopLeft;

private:
    void parseLineItem(const LineItem& item, Lines& output, Line& current,
                       ferun::core::UTF32String& hint, unsigned depth);
    void insertText(const ferun::core::UTF32String& text, const LabelStyle& style, Lines& output,
                    Line& current, ferun::core::UTF32String& hint, unsigned depth);
    void addTextRuns(const ferun::core::UTF32String& text, const LabelStyle& style, Line& current,
                     const ferun::core::UTF32String& hint);

    ferun::core::UTF32String caption;
    ferun::core::Color color{1, 1, 1, 1};
    Lines lines;
    bool parse = true;
    LabelStyle style;
    bool wordCut = true;
    bool wordWrap = true;
};

} // namespace ferun::gui
