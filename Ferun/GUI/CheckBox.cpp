#include "Ferun/GUI/CheckBox.h"

#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Image.h"

namespace ferun::gui {

CheckBox::CheckBox(GUI& gui) : ImageButton(gui, WithoutBlueprint{})
{
    Component::getListeners().add(*this);
    applyOwnBlueprint(gui.getBlueprintManager().find("CheckBox"));
}

CheckBox::~CheckBox() = default;

void CheckBox::showCheckMark()
{
    if (image != nullptr) {
        image->setVisible(checked, true, true);
    }
}

void CheckBox::onMessage(const ComponentClickedMessage& message)
{
    if (&message.component != this || !isEnabled()) {
        return;
    }
    checked = !checked;
    showCheckMark();
    getCheckBoxListeners().send(CheckBoxCheckedMessage(*this));
}

void CheckBox::setChecked(bool value, bool notify)
{
    checked = value;
    showCheckMark();
    if (notify) {
        getCheckBoxListeners().send(CheckBoxCheckedMessage(*this));
    }
}

} // namespace ferun::gui
