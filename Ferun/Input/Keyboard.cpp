#include "Ferun/Input/Keyboard.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Input/EventQueue.h"

#include <utility>

namespace ferun::input {

namespace {

// The codes are the window system's, so a key event's code is looked up directly. Scroll lock
// (281) has no name.
void addKeyNames(std::unordered_map<std::string, std::int32_t>& keys)
{
    const auto run = [&keys](std::int32_t first, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            keys.emplace(name, first++);
        }
    };
    run(32, {"Space"});
    run(39, {"'"});
    run(44, {",", "-", ".", "/", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    run(59, {";"});
    run(61, {"="});
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        keys.emplace(std::string(1, letter), static_cast<std::int32_t>(letter));
    }
    run(91, {"[", "\\", "]"});
    run(96, {"`"});
    run(161, {"World1", "World2"});
    run(256, {"Escape", "Enter", "Tab", "Backspace", "Insert", "Delete", "ArrowRight", "ArrowLeft", "ArrowDown",
              "ArrowUp", "PageUp", "PageDown", "Home", "End"});
    run(280, {"CapsLock"});
    run(282, {"NumLock", "PrintScreen", "Pause"});
    for (std::int32_t number = 1; number <= 25; ++number) {
        keys.emplace("F" + std::to_string(number), 289 + number);
    }
    for (std::int32_t digit = 0; digit <= 9; ++digit) {
        keys.emplace("KP" + std::to_string(digit), 320 + digit);
    }
    run(330, {"KPDecimal", "KPDivide", "KPMultiply", "KPSubtract", "KPAdd", "KPEnter", "KPEqual"});
    run(340, {"LeftShift", "LeftControl", "LeftAlt", "LeftSuper", "RightShift", "RightControl", "RightAlt",
              "RightSuper", "Menu"});
}

} // namespace

Keyboard::Keyboard(EventQueue& events)
    : modifiers{{"Shift", shift}, {"Control", control}, {"Alt", alt}, {"Super", super}}, events(events)
{
    addKeyNames(keys);
    for (const auto& [name, code] : keys) {
        keyNames.emplace(code, name);
    }
}

std::int32_t Keyboard::getKey(const std::string& name) const
{
    const auto entry = keys.find(name);
    if (entry == keys.end()) {
        FERUN_THROW("Invalid key name \"" + name + "\".");
    }
    return entry->second;
}

const std::string& Keyboard::getKeyName(std::int32_t key) const
{
    const auto entry = keyNames.find(key);
    if (entry == keyNames.end()) {
        FERUN_THROW("Invalid key \"" + std::to_string(key) + "\".");
    }
    return entry->second;
}

std::int32_t Keyboard::getMod(const std::string& name) const
{
    const auto entry = modifiers.find(name);
    if (entry == modifiers.end()) {
        FERUN_THROW("Invalid mod name \"" + name + "\".");
    }
    return entry->second;
}

std::int32_t Keyboard::getEventCharacter() const { return events.getEvent().character; }

std::int32_t Keyboard::getEventKey() const { return events.getEvent().key; }

bool Keyboard::isKeyEvent() const
{
    const std::int32_t type = events.getEvent().type;
    return type >= Event::Character && type <= Event::KeyRepeated;
}

bool Keyboard::isCharacterEvent() const { return events.getEvent().type == Event::Character; }

bool Keyboard::isModifierKeyEvent() const
{
    const std::int32_t key = events.getEvent().key;
    return isKeyEvent() && key >= 340 && key <= 347;
}

bool Keyboard::isType(std::int32_t type, std::int32_t key) const
{
    const Event& event = events.getEvent();
    return event.type == type && event.key == key;
}

bool Keyboard::isKeyPressed(std::int32_t key) const { return isType(Event::KeyPressed, key); }

bool Keyboard::isKeyPressed(std::int32_t key, std::int32_t bits) const
{
    return isType(Event::KeyPressed, key) && mods == bits;
}

bool Keyboard::isAnyKeyPressed() const { return events.getEvent().type == Event::KeyPressed; }

bool Keyboard::isKeyReleased(std::int32_t key) const { return isType(Event::KeyReleased, key); }

bool Keyboard::isAnyKeyReleased() const { return events.getEvent().type == Event::KeyReleased; }

bool Keyboard::isKeyRepeated(std::int32_t key) const { return isType(Event::KeyRepeated, key); }

bool Keyboard::isAnyKeyRepeated() const { return events.getEvent().type == Event::KeyRepeated; }

} // namespace ferun::input
