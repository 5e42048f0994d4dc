#include "Ferun/GUI/Effect/AffectorFactory.h"

#include "Ferun/GUI/Effect/Affector.h"

namespace ferun::gui::effect {

std::unique_ptr<Affector> AffectorFactory::create(const ferun::core::Serializable::Node& node)
{
    const std::string& name = ferun::core::Serializable::getNodeName(node);
    if (name == "colorAffector") {
        return std::make_unique<ColorAffector>();
    }
    if (name == "scaleAffector") {
        return std::make_unique<ScaleAffector>();
    }
    if (name == "translationAffector") {
        return std::make_unique<TranslationAffector>();
    }
    return nullptr;
}

} // namespace ferun::gui::effect
