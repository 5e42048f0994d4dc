#pragma once

#include "Ferun/Core/Message.h"
#include "Ferun/Video/DisplayListener.h"

#include <string>

namespace ferun::video {

class Display;

// The display's messages name the display; listeners ask it for the rest.
class DisplayMessage : public ferun::core::Message<DisplayListener> {
public:
    explicit DisplayMessage(Display& display) : display(display) {}
    Display& display;
};

class DisplayFocusedMessage : public DisplayMessage {
public:
    using DisplayMessage::DisplayMessage;
};

class DisplayUnfocusedMessage : public DisplayMessage {
public:
    using DisplayMessage::DisplayMessage;
};

class DisplayMinimizedMessage : public DisplayMessage {
public:
    using DisplayMessage::DisplayMessage;
};

class DisplayUnminimizedMessage : public DisplayMessage {
public:
    using DisplayMessage::DisplayMessage;
};

// The window was made anew or resized: sizes and the cursor scale may have changed.
class DisplayModeChangedMessage : public DisplayMessage {
public:
    using DisplayMessage::DisplayMessage;
};

class DisplayScreenShotMessage : public DisplayMessage {
public:
    DisplayScreenShotMessage(Display& display, std::string text) : DisplayMessage(display), text(std::move(text)) {}
    std::string text;
};

class DisplayScreenShotCapturedMessage : public DisplayScreenShotMessage {
public:
    using DisplayScreenShotMessage::DisplayScreenShotMessage;
};

class DisplayScreenShotErrorMessage : public DisplayScreenShotMessage {
public:
    using DisplayScreenShotMessage::DisplayScreenShotMessage;
};

} // namespace ferun::video
