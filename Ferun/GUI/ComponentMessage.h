#pragma once

#include "Ferun/Core/Message.h"
#include "Ferun/GUI/ComponentListener.h"

namespace ferun::gui {

class Component;

namespace effect {
class Effect;
}

// Carries the component it is about; focus messages carry the GUI root.
class ComponentMessage : public ferun::core::Message<ComponentListener> {
public:
    explicit ComponentMessage(Component& component) : component(component) {}
    Component& component;
};

class ComponentEffectMessage : public ComponentMessage {
public:
    ComponentEffectMessage(Component& component, effect::Effect& effect) : ComponentMessage(component), effect(effect) {}
    effect::Effect& effect;
};

class ComponentUnhoveredMessage : public ComponentMessage {
public:
    using ComponentMessage::ComponentMessage;
};

class ComponentUnfocusedMessage : public ComponentMessage {
public:
    using ComponentMessage::ComponentMessage;
};

class ComponentShownMessage : public ComponentMessage {
public:
    using ComponentMessage::ComponentMessage;
};

class ComponentRightReleasedMessage : public ComponentMessage {
public:
    using ComponentMessage::ComponentMessage;
};

class ComponentRightPressedMessage : public ComponentMessage {
public:
    using ComponentMessage::ComponentMessage;
};

class ComponentResizedMessage : public ComponentMessage {
public:
    using ComponentMessage::ComponentMessage;
};

class ComponentReleasedMessage : public ComponentMessage {
public:
    using ComponentMessage::ComponentMessage;
};

class ComponentPressedMessage : public ComponentMessage {
public:
    using ComponentMessage::ComponentMessage;
};

class ComponentMiddleReleasedMessage : public ComponentMessage {
public:
    using ComponentMessage::ComponentMessage;
};

class ComponentMiddlePressedMessage : public ComponentMessage {
public:
    using ComponentMessage::ComponentMessage;
};

class ComponentHoveredMessage : public ComponentMessage {
public:
    using ComponentMessage::ComponentMessage;
};

class ComponentHintChangedMessage : public ComponentMessage {
public:
    using ComponentMessage::ComponentMessage;
};

class ComponentHiddenMessage : public ComponentMessage {
public:
    using ComponentMessage::ComponentMessage;
};

class ComponentFocusedMessage : public ComponentMessage {
public:
    using ComponentMessage::ComponentMessage;
};

class ComponentDoublePressedMessage : public ComponentMessage {
public:
    using ComponentMessage::ComponentMessage;
};

class ComponentClickedMessage : public ComponentMessage {
public:
    using ComponentMessage::ComponentMessage;
};

class ComponentEffectUpdatedMessage : public ComponentEffectMessage {
public:
    using ComponentEffectMessage::ComponentEffectMessage;
};

class ComponentEffectEndedMessage : public ComponentEffectMessage {
public:
    using ComponentEffectMessage::ComponentEffectMessage;
};

} // namespace ferun::gui
