#include "Brennix/GUI/Texts.h"

#include "Brennix/GUI/GUI.h"

#include "Ferun/Core/Core.h"
#include "Ferun/Core/Language.h"
#include "Ferun/GUI/Component.h"
#include "Ferun/Input/Control.h"
#include "Ferun/Input/ControlManager.h"
#include "Ferun/Input/Input.h"

namespace brennix::gui {

std::string getText(const ferun::gui::Component& component, const std::string& key)
{
    const std::string* value = component.getCore().getLanguage().find(key);
    return value != nullptr ? *value : key;
}

bool isControlPressed(const ferun::gui::Component& component, const std::string& name)
{
    const ferun::input::Control* control = component.getInput().getControlManager().find(name);
    return control != nullptr && control->isPressed();
}

bool isOnMainThread(const ferun::gui::Component& component)
{
    return static_cast<const GUI&>(component.getGUI()).isMainThread();
}

} // namespace brennix::gui
