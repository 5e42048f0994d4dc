#include "Ferun/Input/ControlManager.h"

#include <memory>

namespace ferun::input {

ControlManager::ControlManager(Input& input) : input(input) {}

Control& ControlManager::addControl(const std::string& name, bool shareable)
{
    return *insert(name, std::make_unique<Control>(name, shareable, input));
}

Control* ControlManager::takeBinding()
{
    for (Control* control : getAll()) {
        if (control->isShareable()) {
            continue;
        }
        std::vector<Binding>& bindings = control->getBindings();
        for (auto binding = bindings.begin(); binding != bindings.end(); ++binding) {
            if (binding->matchesEvent()) {
                bindings.erase(binding);
                return control;
            }
        }
    }
    return nullptr;
}

} // namespace ferun::input
