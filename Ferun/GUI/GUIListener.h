#pragma once

#include "Ferun/Core/Listener.h"
#include "Ferun/Core/Message.h"

namespace ferun::gui {

class GUI;
class GUIQuitMessage;

// Hears the GUI root: the player asked to quit.
class GUIListener : public ferun::core::Listener {
public:
    virtual void onMessage(const GUIQuitMessage&) {}
};

class GUIQuitMessage : public ferun::core::Message<GUIListener> {
public:
    explicit GUIQuitMessage(GUI& gui) : gui(gui) {}
    GUI& gui;
};

} // namespace ferun::gui
