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
#include "Ferun/GUI/LabelStyleManager.h"
#include "Ferun/Input/ControlManager.h"
#include "Ferun/Input/Input.h"

#include <utility>

namespace ferun::gui {

namespace {

using ferun::core::UTF32String;

const UTF32String noBreakSpace(std::u32string(1, U'\u00A0'));

} // namespace

Label::LineItem::LineItem(const LineItem& other)
    : lineHeight(other.lineHeight), size(other.size), text(other.text), style(other.style), texture(other.texture)
{
    if (other.hintLabel != nullptr) {
        setHint(other.hintLabel->getGUI(), other.hintLabel->getCaption());
    }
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
        hintLabel = std::make_unique<Label>(gui);
    }
    hintLabel->setCaption(hint);
}

Label::Label(GUI& gui) : Component(gui), style(gui)
{
    setPreferredSize(ferun::core::Vector(wrapContent, wrapContent, 0, 1));
}

Label::~Label() = default;

void Label::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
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
    caption = text;
    setRearrangeRequired(true);
}

void Label::setParse(bool value)
{
    if (value != parse) {
        parse = value;
        setRearrangeRequired(true);
    }
}

void Label::setStyle(const std::string& tag) { setStyle(LabelStyle(gui, tag)); }

void Label::setStyle(const LabelStyle& next)
{
    if (!(next == style)) {
        style = next;
        setRearrangeRequired(true);
    }
}

void Label::mergeStyle(const std::string& tag)
{
    style.inheritFrom(LabelStyle(gui, tag));
    setRearrangeRequired(true);
}

void Label::setWordCut(bool value)
{
    if (value != wordCut) {
        wordCut = value;
        setRearrangeRequired(true);
    }
}

void Label::setWordWrap(bool value)
{
    if (value != wordWrap) {
        wordWrap = value;
        setRearrangeRequired(true);
    }
}

void Label::refresh() { buildLines(); }

void Label::resizeForWrapContent() { buildLines(); }

void Label::buildLines()
{
    LineItem whole(gui);
    whole.text = caption;
    whole.style = style;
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
}

void Label::parseLines()
{
    ferun::core::ScopedTimer timer("Label::parseLines", 0.025);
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
            icon.setHint(gui, hint);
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
    LineItem run(gui);
    run.text = text;
    run.style = runStyle;
    run.setHint(gui, hint);
    current.push_back(std::move(run));
}

} // namespace ferun::gui
