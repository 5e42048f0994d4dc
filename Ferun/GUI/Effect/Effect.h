#pragma once

#include "Ferun/Core/XMLResource.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ferun::gui::effect {

class Affector;
class EffectManager;
class EffectModel;

// A named GUI effect: how long one pass lasts, how many passes run (0: without end) and the
// affectors that move the model's colour, scale and translation through their keyframes.
// Effects are read from "GUI/Effects"; code may also make one with its timing alone.
class Effect : public ferun::core::XMLResource {
public:
    // An effect of the manager's files, empty until loaded.
    Effect(EffectManager& manager, const std::string& name, const std::filesystem::path& path);
    // An effect made by code, with no affectors.
    explicit Effect(const std::string& name, double duration = 0.0, std::uint32_t loops = 1);
    ~Effect() override;

    // A file that does not read leaves the effect empty and not loaded: no half of it is used.
    void load() override;
    void deserializeNode(const Node& node) override;
    // Every affector writes its property from the model's progress, in file order.
    void affect(EffectModel& model) const;

    void addAffector(std::unique_ptr<Affector> affector);
    const std::vector<std::unique_ptr<Affector>>& getAffectors() const { return affectors; }
    // Seconds of one pass.
    double getDuration() const { return duration; }
    void setDuration(double seconds) { duration = seconds; }
    // Passes; 0 repeats without end.
    std::uint32_t getLoops() const { return loops; }
    void setLoops(std::uint32_t count) { loops = count; }

private:
    void readAffectors(const Node& node);

    std::vector<std::unique_ptr<Affector>> affectors;
    double duration = 0.0;
    EffectManager* manager = nullptr;
    std::uint32_t loops = 1;
};

} // namespace ferun::gui::effect
