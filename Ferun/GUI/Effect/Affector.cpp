#include "Ferun/GUI/Effect/Affector.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/GUI/Effect/EffectModel.h"

#include <boost/property_tree/ptree.hpp>

#include <cmath>

namespace ferun::gui::effect {

Affector::Affector(std::string listName, std::string keyName)
    : listName(std::move(listName)), keyName(std::move(keyName))
{
}

Affector::~Affector() = default;

void Affector::deserializeNode(const Node& node)
{
    if (getNodeName(node) != listName) {
        ferun::core::Serializable::deserializeNode(node);
        return;
    }
    for (const Node& child : node.second) {
        // Attributes and comments of the list are not keys.
        if (child.first == "<xmlattr>" || child.first == "<xmlcomment>") {
            continue;
        }
        if (child.first != keyName) {
            FERUN_THROW("Invalid node \"" + child.first + "\".");
        }
        Key key;
        key.value = child.second.get<std::string>("<xmlattr>.value");
        key.progress = child.second.get<float>("<xmlattr>.progress");
        // A key nowhere on the time line would make every value between it and its neighbour
        // a division of infinities.
        if (!std::isfinite(key.progress)) {
            FERUN_THROW("Invalid progress \"" + child.second.get<std::string>("<xmlattr>.progress") + "\".");
        }
        keys.push_back(key);
    }
}

bool Affector::interpolate(double progress, ferun::core::Vector& result) const
{
    for (std::size_t index = 0; index + 1 < keys.size(); ++index) {
        const Key& low = keys[index];
        const Key& high = keys[index + 1];
        if (static_cast<double>(low.progress) <= progress && progress <= static_cast<double>(high.progress)) {
            const double span = static_cast<double>(high.progress) - static_cast<double>(low.progress);
            // Two keys at the same progress: the later one holds from there on.
            const float t = span > 0 ? static_cast<float>((progress - static_cast<double>(low.progress)) / span) : 1.0f;
            result = ferun::core::Vector((1 - t) * low.value.x + t * high.value.x,
                                         (1 - t) * low.value.y + t * high.value.y,
                                         (1 - t) * low.value.z + t * high.value.z,
                                         (1 - t) * low.value.w + t * high.value.w);
            return true;
        }
    }
    return false;
}

void Affector::checkKeys(const char* assertion) const
{
    if (keys.size() < 2) {
        FERUN_THROW(ferun::core::Exception::makeAssertionText(assertion));
    }
}

void ColorAffector::affect(EffectModel& model) const
{
    checkKeys("colors.size() >= 2");
    ferun::core::Vector value = model.getColor();
    if (interpolate(model.getProgress(), value)) {
        model.setColor(value);
    }
}

void ScaleAffector::affect(EffectModel& model) const
{
    checkKeys("scales.size() >= 2");
    ferun::core::Vector value = model.getScale();
    if (interpolate(model.getProgress(), value)) {
        model.setScale(value);
    }
}

void TranslationAffector::affect(EffectModel& model) const
{
    checkKeys("translations.size() >= 2");
    ferun::core::Vector value = model.getTranslation();
    if (interpolate(model.getProgress(), value)) {
        model.setTranslation(value);
    }
}

} // namespace ferun::gui::effect
