#include "Ferun/Input/Control.h"

#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Input/Input.h"

#include <utility>

namespace ferun::input {

Control::Control(std::string name, bool shareable, Input& input)
    : name(std::move(name)), shareable(shareable), input(input)
{
    load();
}

void Control::load()
{
    std::vector<Binding> loaded;
    const std::string value = input.getCore().getConfiguration().get(name);
    std::size_t begin = 0;
    while (begin <= value.size()) {
        std::size_t end = value.find(' ', begin);
        if (end == std::string::npos) {
            end = value.size();
        }
        if (end > begin) {
            loaded.emplace_back(input, value.substr(begin, end - begin));
        }
        begin = end + 1;
    }
    bindings = std::move(loaded);
}

void Control::save()
{
    std::string value;
    for (const Binding& binding : bindings) {
        if (!value.empty()) {
            value += ' ';
        }
        value += binding.toString();
    }
    input.getCore().getConfiguration().set(name, value);
}

bool Control::isPressed() const
{
    for (const Binding& binding : bindings) {
        if (binding.isPressed()) {
            return true;
        }
    }
    return false;
}

bool Control::isReleased() const
{
    for (const Binding& binding : bindings) {
        if (binding.isReleased()) {
            return true;
        }
    }
    return false;
}

bool Control::isInputReleased() const
{
    for (const Binding& binding : bindings) {
        if (binding.isInputReleased()) {
            return true;
        }
    }
    return false;
}

std::string Control::getBindingName(std::uint32_t index) const
{
    return index < bindings.size() ? bindings[index].getDisplayName() : std::string();
}

} // namespace ferun::input
