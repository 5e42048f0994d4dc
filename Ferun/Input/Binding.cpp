#include "Ferun/Input/Binding.h"

#include "Ferun/Core/Core.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Tokenizer.h"
#include "Ferun/Input/EventQueue.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Keyboard.h"
#include "Ferun/Input/Mouse.h"

#include <vector>

namespace ferun::input {

namespace {

const std::string mousePrefix = "Mouse";

} // namespace

Binding::Binding(Input& input) : input(&input) {}

Binding::Binding(Input& input, const std::string& text) : input(&input)
{
    std::vector<std::string> parts;
    ferun::core::Tokenizer tokenizer(text, "+");
    while (tokenizer.hasNext()) {
        parts.push_back(tokenizer.getNext());
    }
    for (std::size_t index = 0; index < parts.size(); ++index) {
        const std::string& part = parts[index];
        if (index + 1 < parts.size()) {
            mods |= input.getKeyboard().getMod(part);
        } else if (part.compare(0, mousePrefix.size(), mousePrefix) == 0) {
            button = input.getMouse().getButton(part.substr(mousePrefix.size()));
        } else {
            key = input.getKeyboard().getKey(part);
        }
    }
}

bool Binding::setFromEvent()
{
    const Event& event = input->getEventQueue().getEvent();
    if (event.key < 0 && event.button < 0) {
        return false;
    }
    button = event.button;
    key = event.key;
    mods = input->getKeyboard().getMods();
    return true;
}

std::string Binding::toString() const
{
    std::string text;
    if ((mods & Keyboard::alt) != 0) {
        text += "Alt+";
    }
    if ((mods & Keyboard::control) != 0) {
        text += "Control+";
    }
    if ((mods & Keyboard::shift) != 0) {
        text += "Shift+";
    }
    if ((mods & Keyboard::super) != 0) {
        text += "Super+";
    }
    if (button < 0) {
        text += input->getKeyboard().getKeyName(key);
    } else {
        text += mousePrefix + input->getMouse().getButtonName(button);
    }
    return text;
}

std::string Binding::getDisplayName() const
{
    std::string name;
    ferun::core::Tokenizer tokenizer(toString(), "+");
    while (tokenizer.hasNext()) {
        if (!name.empty()) {
            name += " + ";
        }
        name += input->getCore().getLanguage().get("Controls/" + tokenizer.getNext());
    }
    return name;
}

bool Binding::isPressed() const
{
    return (button < 0 || input->getMouse().isButtonPressed(button)) &&
           (key < 0 || input->getKeyboard().isKeyPressed(key)) && mods == input->getKeyboard().getMods();
}

bool Binding::isReleased() const
{
    return isInputReleased() && mods == input->getKeyboard().getMods();
}

bool Binding::isInputReleased() const
{
    return (button < 0 || input->getMouse().isButtonReleased(button)) &&
           (key < 0 || input->getKeyboard().isKeyReleased(key));
}

bool Binding::matchesEvent() const
{
    const Event& event = input->getEventQueue().getEvent();
    return button == event.button && key == event.key && mods == input->getKeyboard().getMods();
}

} // namespace ferun::input
