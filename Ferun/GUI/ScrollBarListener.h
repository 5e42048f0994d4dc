#pragma once

#include "Ferun/Core/Listener.h"
#include "Ferun/Core/Message.h"

namespace ferun::gui {

class ScrollBar;
class ScrollBarScrolledMessage;

class ScrollBarListener : public ferun::core::Listener {
public:
    virtual void onMessage(const ScrollBarScrolledMessage&) {}
};

// The bar's position changed; listeners read it from the bar.
class ScrollBarScrolledMessage : public ferun::core::Message<ScrollBarListener> {
public:
    explicit ScrollBarScrolledMessage(ScrollBar& scrollBar) : scrollBar(scrollBar) {}
    ScrollBar& scrollBar;
};

} // namespace ferun::gui
