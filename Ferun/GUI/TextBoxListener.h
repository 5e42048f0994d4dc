#pragma once

#include "Ferun/Core/Listener.h"
#include "Ferun/Core/Message.h"

namespace ferun::gui {

class TextBox;
class TextBoxEditedMessage;
class TextBoxEditConfirmedMessage;
class TextBoxEditEndedMessage;
class TextBoxEditStartedMessage;

class TextBoxListener : public ferun::core::Listener {
public:
    virtual void onMessage(const TextBoxEditedMessage&) {}
    virtual void onMessage(const TextBoxEditConfirmedMessage&) {}
    virtual void onMessage(const TextBoxEditEndedMessage&) {}
    virtual void onMessage(const TextBoxEditStartedMessage&) {}
};

class TextBoxMessage : public ferun::core::Message<TextBoxListener> {
public:
    explicit TextBoxMessage(TextBox& textBox) : textBox(textBox) {}
    TextBox& textBox;
};

class TextBoxEditedMessage : public TextBoxMessage {
public:
    using TextBoxMessage::TextBoxMessage;
};

class TextBoxEditConfirmedMessage : public TextBoxMessage {
public:
    using TextBoxMessage::TextBoxMessage;
};

class TextBoxEditEndedMessage : public TextBoxMessage {
public:
    using TextBoxMessage::TextBoxMessage;
};

class TextBoxEditStartedMessage : public TextBoxMessage {
public:
    using TextBoxMessage::TextBoxMessage;
};

} // namespace ferun::gui
