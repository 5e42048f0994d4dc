#pragma once

#include "Ferun/Core/Listener.h"
#include "Ferun/Core/Message.h"

namespace ferun::gui {

class CheckBox;
class CheckBoxCheckedMessage;

class CheckBoxListener : public ferun::core::Listener {
public:
    virtual void onMessage(const CheckBoxCheckedMessage&) {}
};

// The check box was set or toggled; listeners read the state from it.
class CheckBoxCheckedMessage : public ferun::core::Message<CheckBoxListener> {
public:
    explicit CheckBoxCheckedMessage(CheckBox& checkBox) : checkBox(checkBox) {}
    CheckBox& checkBox;
};

} // namespace ferun::gui
