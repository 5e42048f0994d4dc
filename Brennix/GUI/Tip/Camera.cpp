#include "Brennix/GUI/Tip/Camera.h"

namespace brennix::gui::tip {

bool Camera::isApplicable() const
{
    return true;
}

} // namespace brennix::gui::tip
