#pragma once

#include "Ferun/Core/Listenable.h"
#include "Ferun/GUI/CheckBoxListener.h"
#include "Ferun/GUI/ImageButton.h"

namespace ferun::gui {

// An image button whose image is the check mark, shown while checked: a click toggles it and
// tells the listeners.
class CheckBox : public ImageButton, public ferun::core::Listenable<CheckBoxListener> {
public:
    explicit CheckBox(GUI& gui);
    ~CheckBox() override;

    void onMessage(const ComponentClickedMessage& message) override;
    using ComponentListener::onMessage;

    // Sends the message whenever notify is set, also when the state stays the same.
    void setChecked(bool value, bool notify);
    bool isChecked() const { return checked; }
    ferun::core::Listeners<CheckBoxListener>& getCheckBoxListeners()
    {
        return ferun::core::Listenable<CheckBoxListener>::getListeners();
    }
    ferun::core::Listeners<ComponentListener>& getListeners() { return Component::getListeners(); }

private:
    void showCheckMark();

    bool checked = false;
};

} // namespace ferun::gui
