#pragma once

#include "Ferun/Core/Vector.h"

#include <string>

namespace ferun::core {

// The nine placements of an item inside an area; their names are the text form of GUI
// blueprints ("alignment") and particle systems ("particleAlignment").
enum class Alignment {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

class Aligner {
public:
    // The alignment of exactly that name (case counts); any other name throws.
    static Alignment getAlignmentFromName(const std::string& name);
    // The item's offset from the area's left edge; centred offsets are whole numbers,
    // halves rounded away from zero, so text does not land between pixels.
    static float getHorizontalOffset(float item, float area, Alignment alignment);
    // The item's offset from the area's top edge, rounded like the horizontal one.
    static float getVerticalOffset(float item, float area, Alignment alignment);
    // (horizontal offset, vertical offset, 0, 1) from the x and y of both sizes.
    static Vector getOffset(const Vector& item, const Vector& area, Alignment alignment);
};

} // namespace ferun::core
