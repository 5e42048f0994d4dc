#pragma once

#include "Ferun/Core/Listener.h"

namespace ferun::video {

class DisplayUnminimizedMessage;
class DisplayUnfocusedMessage;
class DisplayScreenShotErrorMessage;
class DisplayScreenShotCapturedMessage;
class DisplayModeChangedMessage;
class DisplayMinimizedMessage;
class DisplayFocusedMessage;

// Hears the display: focus, minimising, mode changes and screenshots.
class DisplayListener : public ferun::core::Listener {
public:
    virtual void onMessage(const DisplayUnminimizedMessage&) {}
    virtual void onMessage(const DisplayUnfocusedMessage&) {}
    virtual void onMessage(const DisplayScreenShotErrorMessage&) {}
    virtual void onMessage(const DisplayScreenShotCapturedMessage&) {}
    virtual void onMessage(const DisplayModeChangedMessage&) {}
    virtual void onMessage(const DisplayMinimizedMessage&) {}
    virtual void onMessage(const DisplayFocusedMessage&) {}
};

} // namespace ferun::video
