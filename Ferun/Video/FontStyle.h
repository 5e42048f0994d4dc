#pragma once

#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Vector.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ferun::video {

// Which hinting the font engine applies when it loads a glyph.
enum class FontHinting : std::int32_t { Native = 0, Engine = 1, None = 2 };

// How glyphs are rasterised: every field may be left unset, so that a label style can take
// what it does not set from its parent (merge). Equal styles share one glyph atlas per font;
// the order keys a font's atlases.
class FontStyle {
public:
    FontStyle() = default;
    FontStyle(const FontStyle&) = default;
    FontStyle& operator=(const FontStyle&) = default;
    virtual ~FontStyle() = default;

    // Fields unset here take the other style's value; fields set here stay.
    virtual void merge(const FontStyle& other);
    // The six fields in key order, joined by ", "; an unset field is empty.
    virtual std::string toString() const;

    // Unset against set counts as different; floats compare numerically (NaN never equal).
    bool operator==(const FontStyle& other) const;
    // Size, hinting, stroke size, oblique, weight, transformation: the first field that
    // differs decides, an unset one ordering first.
    bool operator<(const FontStyle& other) const;

    const std::optional<std::uint32_t>& getSize() const { return size; }

    std::optional<FontHinting> hinting;
    std::optional<bool> oblique;
    std::optional<std::uint32_t> size;
    std::optional<float> strokeSize;
    // Never set from data: code that draws text in perspective sets it.
    std::optional<ferun::core::Matrix> transformation;
    // Emboldening in pixels along x and y; z and w take no part.
    std::optional<ferun::core::Vector> weight;
};

} // namespace ferun::video
