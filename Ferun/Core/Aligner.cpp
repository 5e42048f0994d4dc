#include "Ferun/Core/Aligner.h"

#include "Ferun/Core/Exception.h"

#include <cmath>
#include <utility>

namespace ferun::core {

namespace {

const std::pair<const char*, Alignment> names[] = {
    {"TopLeft", Alignment::TopLeft},
    {"TopCenter", Alignment::TopCenter},
    {"TopRight", Alignment::TopRight},
    {"MiddleLeft", Alignment::MiddleLeft},
    {"MiddleCenter", Alignment::MiddleCenter},
    {"MiddleRight", Alignment::MiddleRight},
    {"BottomLeft", Alignment::BottomLeft},
    {"BottomCenter", Alignment::BottomCenter},
    {"BottomRight", Alignment::BottomRight},
};

// Columns: 0 left, 1 center, 2 right; rows: 0 top, 1 middle, 2 bottom.
float place(float item, float area, int position)
{
    if (position == 1) {
        return std::round((area - item) * 0.5f);
    }
    return position == 2 ? area - item : 0.0f;
}

} // namespace

Alignment Aligner::getAlignmentFromName(const std::string& name)
{
    for (const auto& [text, alignment] : names) {
        if (name == text) {
            return alignment;
        }
    }
    FERUN_THROW("Unknown alignment \"" + name + "\".");
}

float Aligner::getHorizontalOffset(float item, float area, Alignment alignment)
{
    return place(item, area, static_cast<int>(alignment) % 3);
}

float Aligner::getVerticalOffset(float item, float area, Alignment alignment)
{
    return place(item, area, static_cast<int>(alignment) / 3);
}

Vector Aligner::getOffset(const Vector& item, const Vector& area, Alignment alignment)
{
    return {getHorizontalOffset(item.x, area.x, alignment), getVerticalOffset(item.y, area.y, alignment), 0.0f, 1.0f};
}

} // namespace ferun::core
