#pragma once

#include "Ferun/Core/Listener.h"
#include "Ferun/Core/Message.h"

namespace ferun::gui {

class Slider;
class SliderSlidedMessage;

class SliderListener : public ferun::core::Listener {
public:
    virtual void onMessage(const SliderSlidedMessage&) {}
};

// The slider's value changed; listeners read it from the slider.
class SliderSlidedMessage : public ferun::core::Message<SliderListener> {
public:
    explicit SliderSlidedMessage(Slider& slider) : slider(slider) {}
    Slider& slider;
};

} // namespace ferun::gui
