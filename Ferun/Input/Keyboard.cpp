#include "Ferun/Input/Keyboard.h"

namespace ferun::input {

Keyboard::Keyboard(EventQueue& events) : events(events) {}

} // namespace ferun::input
