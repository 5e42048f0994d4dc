#pragma once

#include "Ferun/Core/Listener.h"

namespace ferun::gui {

class ComponentUnhoveredMessage;
class ComponentUnfocusedMessage;
class ComponentShownMessage;
class ComponentRightReleasedMessage;
class ComponentRightPressedMessage;
class ComponentResizedMessage;
class ComponentReleasedMessage;
class ComponentPressedMessage;
class ComponentMiddleReleasedMessage;
class ComponentMiddlePressedMessage;
class ComponentHoveredMessage;
class ComponentHintChangedMessage;
class ComponentHiddenMessage;
class ComponentFocusedMessage;
class ComponentEffectUpdatedMessage;
class ComponentEffectEndedMessage;
class ComponentDoublePressedMessage;
class ComponentClickedMessage;

// Hears what happens to a component: input, visibility, size, hints and effects.
class ComponentListener : public ferun::core::Listener {
public:
    virtual void onMessage(const ComponentUnhoveredMessage&) {}
    virtual void onMessage(const ComponentUnfocusedMessage&) {}
    virtual void onMessage(const ComponentShownMessage&) {}
    virtual void onMessage(const ComponentRightReleasedMessage&) {}
    virtual void onMessage(const ComponentRightPressedMessage&) {}
    virtual void onMessage(const ComponentResizedMessage&) {}
    virtual void onMessage(const ComponentReleasedMessage&) {}
    virtual void onMessage(const ComponentPressedMessage&) {}
    virtual void onMessage(const ComponentMiddleReleasedMessage&) {}
    virtual void onMessage(const ComponentMiddlePressedMessage&) {}
    virtual void onMessage(const ComponentHoveredMessage&) {}
    virtual void onMessage(const ComponentHintChangedMessage&) {}
    virtual void onMessage(const ComponentHiddenMessage&) {}
    virtual void onMessage(const ComponentFocusedMessage&) {}
    virtual void onMessage(const ComponentEffectUpdatedMessage&) {}
    virtual void onMessage(const ComponentEffectEndedMessage&) {}
    virtual void onMessage(const ComponentDoublePressedMessage&) {}
    virtual void onMessage(const ComponentClickedMessage&) {}
};

} // namespace ferun::gui
