#pragma once

#include <string>

namespace ferun::gui {
class Component;
}

namespace brennix::gui {

// The localised text of a key; a key the language lacks shows as itself, so that a missing
// text is seen on the screen rather than ending the game.
std::string getText(const ferun::gui::Component& component, const std::string& key);

// Whether the control of that name fired with the input event being dispatched; false for a
// name nobody registered.
bool isControlPressed(const ferun::gui::Component& component, const std::string& name);

} // namespace brennix::gui
