#include "Ferun/GUI/LabelStyleManager.h"

namespace ferun::gui {

LabelStyleManager::LabelStyleManager(GUI& gui)
    : ferun::core::ResourceManager<LabelStyle>(std::make_unique<ResourceFactory<LabelStyle>>(gui))
{
    fileExtensions.insert(".ext");
    fileExtensions.insert(".xml");
}

} // namespace ferun::gui
