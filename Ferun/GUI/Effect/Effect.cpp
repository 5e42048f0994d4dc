#include "Ferun/GUI/Effect/Effect.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/XMLLoader.h"
#include "Ferun/GUI/Effect/Affector.h"
#include "Ferun/GUI/Effect/AffectorFactory.h"
#include "Ferun/GUI/Effect/EffectManager.h"

#include <boost/property_tree/ptree.hpp>

#include <charconv>
#include <cmath>

namespace ferun::gui::effect {

Effect::Effect(EffectManager& manager, const std::string& name, const std::filesystem::path& path)
    : XMLResource(name, path), manager(&manager)
{
}

Effect::Effect(const std::string& name, double duration, std::uint32_t loops)
    : XMLResource(name, {}), duration(duration), loops(loops)
{
}

Effect::~Effect() = default;

void Effect::load()
{
    unload();
    try {
        ferun::core::XMLLoader("effect").load(*this);
    } catch (...) {
        affectors.clear();
        duration = 0.0;
        loops = 1;
        throw;
    }
    ferun::core::XMLResource::load();
}

void Effect::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    const std::string& value = getNodeText(node);
    if (key == "affectors") {
        readAffectors(node);
    } else if (key == "duration") {
        const double seconds = node.second.get_value<double>();
        // Progress divides by the duration and finishing multiplies it by the loops.
        if (!std::isfinite(seconds) || seconds < 0) {
            FERUN_THROW("Invalid duration \"" + value + "\".");
        }
        duration = seconds;
    } else if (key == "loops") {
        std::uint32_t count = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
        if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
            FERUN_THROW("Invalid loops \"" + value + "\".");
        }
        loops = count;
    } else if (key == "buildManually") {
        buildManually = node.second.get_value<bool>();
    } else {
        ferun::core::Serializable::deserializeNode(node);
    }
}

void Effect::readAffectors(const Node& node)
{
    affectors.clear();
    for (const Node& child : node.second) {
        if (child.first == "<xmlattr>" || child.first == "<xmlcomment>") {
            continue;
        }
        std::unique_ptr<Affector> affector =
            manager != nullptr ? manager->getAffectorFactory().create(child) : nullptr;
        if (affector == nullptr) {
            FERUN_LOG_WARNING("Invalid affector \"" + child.first + "\".");
            continue;
        }
        affector->deserialize(child);
        // Nothing lies between fewer than two keys: such an affector would fail every frame
        // of every model that runs the effect.
        if (affector->getKeys().size() < 2) {
            FERUN_LOG_WARNING("Affector \"" + child.first + "\" of effect \"" + getName() +
                              "\" has fewer than two keys.");
            continue;
        }
        affectors.push_back(std::move(affector));
    }
}

void Effect::addAffector(std::unique_ptr<Affector> affector) { affectors.push_back(std::move(affector)); }

void Effect::affect(EffectModel& model) const
{
    for (const std::unique_ptr<Affector>& affector : affectors) {
        affector->affect(model);
    }
}

} // namespace ferun::gui::effect
