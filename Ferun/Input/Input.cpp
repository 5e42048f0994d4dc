#include "Ferun/Input/Input.h"

#include "Ferun/Input/ControlManager.h"
#include "Ferun/Input/EventQueue.h"
#include "Ferun/Input/Keyboard.h"
#include "Ferun/Input/Mouse.h"

namespace ferun::input {

Input::Input(ferun::core::Core& core)
    : core(core), controlManager(std::make_unique<ControlManager>(*this)), eventQueue(std::make_unique<EventQueue>(*this)), keyboard(std::make_unique<Keyboard>(*eventQueue)),
      mouse(std::make_unique<Mouse>(*eventQueue))
{
}

Input::~Input()
{
    mouse.reset();
    keyboard.reset();
    eventQueue.reset();
    controlManager.reset();
}

} // namespace ferun::input
