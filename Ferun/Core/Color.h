#pragma once

#include <string>

namespace ferun::core {

class ColorManager;
class Core;

// The engine's colour value: red, green, blue and alpha as floats, nominally 0 to 1 but never
// clamped. The default is opaque black.
class Color {
public:
    Color() = default;
    Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
    // From its text form: up to four numbers ("1 0 0" is opaque red), or the name of a colour
    // registered in colors ("GUI/Text"), copied by value.
    Color(const ColorManager& colors, const std::string& text);
    // The same with the core's colour registry.
    Color(const Core& core, const std::string& text);

    // The four channels separated by single blanks.
    std::string toString() const;
    // Hue (a fraction of a turn), saturation and lightness in the first three channels; alpha 1.
    Color toHSL() const;
    // The RGB colour of hue, saturation and lightness held in the first three channels; alpha 1.
    Color fromHSL() const;

    static float hueToRGB(float p, float q, float t);

    bool operator==(const Color&) const = default;

    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

} // namespace ferun::core
