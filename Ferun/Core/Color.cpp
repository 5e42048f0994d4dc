#include "Ferun/Core/Color.h"

#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/LexicalCast.h"

#include <algorithm>
#include <locale>
#include <sstream>

namespace ferun::core {

Color::Color(const ColorManager& colors, const std::string& text)
{
    if (!text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '-')) {
        std::istringstream stream(text);
        stream.imbue(std::locale::classic());
        float* channels[] = {&r, &g, &b, &a};
        for (float* channel : channels) {
            // A failed read would zero its target; channels not read keep their start values.
            float value = 0.0f;
            if (!(stream >> value)) {
                break;
            }
            *channel = value;
        }
    } else {
        *this = colors.get(text, true);
    }
}

Color::Color(const Core& core, const std::string& text) : Color(core.getColorManager(), text) {}

std::string Color::toString() const
{
    return ferun::core::toString(r) + " " + ferun::core::toString(g) + " " + ferun::core::toString(b) + " " +
           ferun::core::toString(a);
}

Color Color::toHSL() const
{
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    const float l = (max + min) / 2.0f;
    if (max == min) {
        return Color(0.0f, 0.0f, l, 1.0f);
    }
    const float d = max - min;
    const float s = l > 0.5f ? d / (2.0f - max - min) : d / (max + min);
    float h = 0.0f;
    if (max == r) {
        h = ((g - b) / d + (b > g ? 6.0f : 0.0f)) / 6.0f;
    } else if (max == g) {
        h = ((b - r) / d + 2.0f) / 6.0f;
    } else {
        h = ((r - g) / d + 4.0f) / 6.0f;
    }
    return Color(h, s, l, 1.0f);
}

Color Color::fromHSL() const
{
    const float h = r;
    const float s = g;
    const float l = b;
    if (s == 0.0f) {
        return Color(l, l, l, 1.0f);
    }
    const float q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float p = 2.0f * l - q;
    constexpr float third = 1.0f / 3.0f;
    return Color(hueToRGB(p, q, h + third), hueToRGB(p, q, h), hueToRGB(p, q, h - third), 1.0f);
}

float Color::hueToRGB(float p, float q, float t)
{
    if (t < 0.0f) {
        t += 1.0f;
    } else if (t > 1.0f) {
        t -= 1.0f;
    }
    if (t < 1.0f / 6.0f) {
        return p + (q - p) * 6.0f * t;
    }
    if (t < 1.0f / 2.0f) {
        return q;
    }
    if (t < 2.0f / 3.0f) {
        return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    }
    return p;
}

} // namespace ferun::core
