#include "Ferun/Input/Input.h"

namespace ferun::input {

Input::Input(ferun::core::Core* core) : core(core) {}

Input::~Input() = default;

} // namespace ferun::input
