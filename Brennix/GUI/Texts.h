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

// The world's messages that the scene's build re-sends arrive on the build thread: the GUI's
// handlers act on the main thread only, and read the world again once the build is joined.
bool isOnMainThread(const ferun::gui::Component& component);

} // namespace brennix::gui
