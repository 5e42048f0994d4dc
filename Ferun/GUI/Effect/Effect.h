#pragma once

#include <cstdint>
#include <string>

namespace ferun::gui::effect {

// A named GUI effect: its timing. The affectors that change how the component looks while it
// runs are added with effect loading.
class Effect {
public:
    explicit Effect(std::string name, double duration = 0.0, std::uint32_t loops = 1)
        : name(std::move(name)), duration(duration), loops(loops)
    {
    }
    virtual ~Effect() = default;

    const std::string& getName() const { return name; }
    // Seconds of one pass.
    double getDuration() const { return duration; }
    void setDuration(double seconds) { duration = seconds; }
    // Passes; 0 repeats without end.
    std::uint32_t getLoops() const { return loops; }
    void setLoops(std::uint32_t count) { loops = count; }

private:
    std::string name;
    double duration;
    std::uint32_t loops;
};

} // namespace ferun::gui::effect
