#include "Ferun/GUI/TextBox.h"

#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/Input/Event.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Keyboard.h"
#include "Ferun/Input/Mouse.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/Video.h"

#include <boost/property_tree/ptree.hpp>

namespace ferun::gui {

namespace {

constexpr std::int32_t keyEscape = 256;
constexpr std::int32_t keyEnter = 257;
constexpr std::int32_t keyBackspace = 259;
constexpr std::int32_t keyPadEnter = 335;
constexpr std::int32_t keyV = 86;
constexpr std::int32_t modControl = 2;
constexpr std::int32_t modSuper = 8;

} // namespace

TextBox::TextBox(GUI& gui) : TextBox(gui, gui.getBlueprintManager().find("TextBox")) {}

TextBox::TextBox(GUI& gui, ferun::core::Blueprint* blueprint) : ContentContainer(gui, WithoutBlueprint{})
{
    registerComponent("label", label);
    Component::getListeners().add(*this);
    applyOwnBlueprint(blueprint);
}

TextBox::~TextBox() = default;

void TextBox::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (deserializeMemberNode(node, label)) {
        // Whatever the blueprint says, typed text is shown as it is.
        label->setParse(false);
    } else if (key == "maxLength") {
        maxLength = node.second.get_value<std::uint64_t>();
    } else if (key == "caption") {
        setText(getNodeText(node));
    } else {
        ContentContainer::deserializeNode(node);
    }
}

void TextBox::onBlueprintBuilt()
{
    ContentContainer::onBlueprintBuilt();
    label->setParse(false);
    updateCaption();
}

void TextBox::startEdit()
{
    if (editing) {
        return;
    }
    editing = true;
    text += caret;
    updateCaption();
    bringToFront();
    getTextBoxListeners().send(TextBoxEditStartedMessage(*this));
}

void TextBox::endEdit()
{
    if (!editing) {
        return;
    }
    editing = false;
    text.pop_back();
    updateCaption();
    getTextBoxListeners().send(TextBoxEditEndedMessage(*this));
}

std::string TextBox::getText() const
{
    if (editing) {
        return ferun::core::UTF32String(text.substr(0, text.size() - 1)).toUTF8();
    }
    return text.toUTF8();
}

void TextBox::setText(const std::string& value)
{
    ferun::core::UTF32String next(value);
    if (next.size() > maxLength) {
        next.resize(static_cast<std::size_t>(maxLength));
    }
    if (editing) {
        next += caret;
    }
    text = std::move(next);
    updateCaption();
}

void TextBox::updateCaption()
{
    if (label == nullptr) {
        return;
    }
    label->setParse(false);
    if (masked && !text.empty()) {
        ferun::core::UTF32String stars(std::u32string(text.size(), U'*'));
        if (editing) {
            stars.back() = caret;
        }
        label->setCaption(stars);
    } else {
        label->setCaption(text);
    }
}

void TextBox::setEnabled(bool value)
{
    enabled = value;
    if (label != nullptr) {
        label->setColor(value ? ferun::core::Color(1, 1, 1, 1) : ferun::core::Color(getCore(), "GUI/Disabled"));
    }
}

void TextBox::onMessage(const ComponentPressedMessage& message)
{
    if (&message.component == this && enabled && !editing) {
        startEdit();
    }
}

void TextBox::onMessage(const ComponentResizedMessage& message)
{
    if (&message.component == this) {
        updateCaption();
    }
}

void TextBox::onResized()
{
    if (label != nullptr && content != nullptr) {
        label->setMaxSize(ferun::core::Vector(content->getSize().x, 0, 0, 1));
    }
    ContentContainer::onResized();
}

bool TextBox::processInput()
{
    if (!editing) {
        return ContentContainer::processInput();
    }
    ferun::input::Mouse& mouse = getInput().getMouse();
    ferun::input::Keyboard& keyboard = getInput().getKeyboard();
    if (mouse.isButtonPressed(0)) {
        endEdit();
        return false;
    }
    const bool escape = keyboard.isKeyPressed(keyEscape);
    if (escape || keyboard.isKeyPressed(keyEnter) || keyboard.isKeyPressed(keyPadEnter)) {
        endEdit();
        if (!escape) {
            getTextBoxListeners().send(TextBoxEditConfirmedMessage(*this));
        }
        return true;
    }
    if (!handleTextInput()) {
        return ContentContainer::processInput();
    }
    return true;
}

bool TextBox::handleTextInput()
{
    ferun::input::Keyboard& keyboard = getInput().getKeyboard();
    const std::int32_t mods = keyboard.getMods();
    if (keyboard.isCharacterEvent()) {
        if (mods != modControl && getLength() < maxLength) {
            text.back() = static_cast<char32_t>(keyboard.getEventCharacter());
            text += caret;
            updateCaption();
            getTextBoxListeners().send(TextBoxEditedMessage(*this));
        }
        return true;
    }
    if (!keyboard.isKeyEvent()) {
        return false;
    }
    const bool pressed = keyboard.isAnyKeyPressed() || keyboard.isAnyKeyRepeated();
    if (pressed && (mods == modControl || mods == modSuper)) {
        if (keyboard.getEventKey() == keyV) {
            ferun::core::UTF32String pasted(text.substr(0, text.size() - 1));
            pasted += getVideo().getDisplay().getClipboardString();
            setText(pasted.toUTF8());
            getTextBoxListeners().send(TextBoxEditedMessage(*this));
        }
        return true;
    }
    if (pressed && keyboard.getEventKey() == keyBackspace && text.size() > 1) {
        text.pop_back();
        text.back() = caret;
        updateCaption();
        getTextBoxListeners().send(TextBoxEditedMessage(*this));
    }
    return true;
}

} // namespace ferun::gui
