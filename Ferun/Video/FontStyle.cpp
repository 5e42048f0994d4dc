#include "Ferun/Video/FontStyle.h"

#include "Ferun/Core/LexicalCast.h"

namespace ferun::video {

namespace {

// -1, 0 or 1 for two set values of one field. Floats compare by < both ways, so values that
// are neither less nor greater (a NaN against anything) are treated as equal by the order,
// as a strict weak order needs; equality proper stays numeric.
template<class T>
int compareValues(const T& left, const T& right)
{
    if (left < right) {
        return -1;
    }
    if (right < left) {
        return 1;
    }
    return 0;
}

int compareValues(const ferun::core::Vector& left, const ferun::core::Vector& right)
{
    const float leftValues[] = {left.x, left.y, left.z, left.w};
    const float rightValues[] = {right.x, right.y, right.z, right.w};
    for (int index = 0; index < 4; ++index) {
        const int result = compareValues(leftValues[index], rightValues[index]);
        if (result != 0) {
            return result;
        }
    }
    return 0;
}

int compareValues(const ferun::core::Matrix& left, const ferun::core::Matrix& right)
{
    for (int index = 0; index < 16; ++index) {
        const int result = compareValues(left[index], right[index]);
        if (result != 0) {
            return result;
        }
    }
    return 0;
}

int compareValues(FontHinting left, FontHinting right)
{
    return compareValues(static_cast<std::int32_t>(left), static_cast<std::int32_t>(right));
}

template<class T>
int compareFields(const std::optional<T>& left, const std::optional<T>& right)
{
    if (left.has_value() != right.has_value()) {
        return left.has_value() ? 1 : -1;
    }
    return left.has_value() ? compareValues(*left, *right) : 0;
}

template<class T>
void mergeField(std::optional<T>& field, const std::optional<T>& other)
{
    if (!field.has_value()) {
        field = other;
    }
}

std::string decimal(float value) { return ferun::core::formatDecimal(value, 6, false); }

} // namespace

void FontStyle::merge(const FontStyle& other)
{
    mergeField(hinting, other.hinting);
    mergeField(oblique, other.oblique);
    mergeField(size, other.size);
    mergeField(strokeSize, other.strokeSize);
    mergeField(transformation, other.transformation);
    mergeField(weight, other.weight);
}

std::string FontStyle::toString() const
{
    std::string text;
    if (size) {
        text += ferun::core::toString(*size);
    }
    text += ", ";
    if (hinting) {
        text += ferun::core::toString(static_cast<unsigned int>(*hinting));
    }
    text += ", ";
    if (strokeSize) {
        text += decimal(*strokeSize);
    }
    text += ", ";
    if (oblique) {
        text += *oblique ? "1" : "0";
    }
    text += ", ";
    if (weight) {
        text += decimal(weight->x) + " " + decimal(weight->y) + " " + decimal(weight->z) + " " + decimal(weight->w);
    }
    text += ", ";
    if (transformation) {
        for (int index = 0; index < 16; ++index) {
            text += (index == 0 ? "" : " ") + decimal((*transformation)[index]);
        }
    }
    return text;
}

bool FontStyle::operator==(const FontStyle& other) const
{
    return hinting == other.hinting && oblique == other.oblique && size == other.size &&
           strokeSize == other.strokeSize && transformation == other.transformation && weight == other.weight;
}

bool FontStyle::operator<(const FontStyle& other) const
{
    const int results[] = {compareFields(size, other.size),           compareFields(hinting, other.hinting),
                           compareFields(strokeSize, other.strokeSize), compareFields(oblique, other.oblique),
                           compareFields(weight, other.weight),         compareFields(transformation, other.transformation)};
    for (const int result : results) {
        if (result != 0) {
            return result < 0;
        }
    }
    return false;
}

} // namespace ferun::video
