#include "Ferun/Core/Vector.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Packet.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <locale>
#include <numbers>
#include <sstream>
#include <string_view>

namespace ferun::core {

namespace {

// The reading of a classic-locale stream, for the rare text the fast reading leaves to it.
void readVectorThroughStream(std::string_view text, Vector& vector)
{
    std::istringstream stream{std::string(text)};
    stream.imbue(std::locale::classic());
    for (float* component : {&vector.x, &vector.y, &vector.z, &vector.w}) {
        float value;
        if (!(stream >> value)) {
            break;
        }
        *component = value;
    }
}

} // namespace

Vector& Vector::operator=(const std::string& text)
{
    // Exponents, commas and tabs are rejected outright: a blueprint value with one is a
    // typo, and reading it half would place a widget somewhere unexpected without a word.
    const bool valid = std::all_of(text.begin(), text.end(), [](char character) {
        return (character >= '0' && character <= '9') || character == '+' || character == '-' || character == '.'
            || character == ' ';
    });
    if (!valid) {
        FERUN_THROW("Invalid Vector string \"" + text + "\"");
    }
    // Read as a classic-locale stream reads numbers, without building one per call (a screen's
    // blueprint reads a thousand of these): blanks are skipped, a sign is taken only before a
    // digit or a point, and each number ends where the next character cannot continue it, so
    // "1-2" is two numbers and "1.2.3" is 1.2 and .3.
    const char* at = text.data();
    const char* const end = at + text.size();
    for (float* component : {&x, &y, &z, &w}) {
        while (at != end && *at == ' ') {
            ++at;
        }
        if (at == end) {
            break;
        }
        const bool negative = *at == '-';
        if (*at == '+' || *at == '-') {
            ++at;
        }
        if (at == end || (*at != '.' && (*at < '0' || *at > '9'))) {
            break;
        }
        float value = 0;
        const auto [next, error] = std::from_chars(at, end, value, std::chars_format::fixed);
        if (error == std::errc::result_out_of_range) {
            // A stream fails on a number too large for a float but keeps one too small as
            // it rounds; the stream itself decides both for the rare text that gets here.
            readVectorThroughStream(text, *this);
            return *this;
        }
        if (error != std::errc()) {
            break;
        }
        *component = negative ? -value : value;
        at = next;
    }
    return *this;
}

Vector& Vector::normalize()
{
    const float length = getLength();
    FERUN_ASSERT(length > 0);
    const float factor = 1.0f / length;
    x *= factor;
    y *= factor;
    z *= factor;
    return *this;
}

std::string Vector::toString() const
{
    return ferun::core::toString(x) + " " + ferun::core::toString(y) + " " + ferun::core::toString(z) + " "
        + ferun::core::toString(w);
}

float Vector::getAngle(const Vector& other) const
{
    Vector a = *this;
    Vector b = other;
    a.normalize();
    b.normalize();
    // Rounding can push the product of two unit vectors just past 1, where acos has no value.
    const float cosine = std::clamp(a.dot(b), -1.0f, 1.0f);
    return std::acos(cosine) * 180.0f / std::numbers::pi_v<float>;
}

void Vector::scaleToFit(const Vector& bounds)
{
    float factor = 1.0f;
    for (const auto& [value, bound] : {std::pair{x, bounds.x}, std::pair{y, bounds.y}, std::pair{z, bounds.z}}) {
        if (value > 0 && bound > 0 && bound / value < factor) {
            factor = bound / value;
        }
    }
    x *= factor;
    y *= factor;
    z *= factor;
}

Vector Vector::lerp(const Vector& a, const Vector& b, float t)
{
    return {(1 - t) * a.x + t * b.x, (1 - t) * a.y + t * b.y, (1 - t) * a.z + t * b.z, 1.0f};
}

void Vector::serialize(Packet& packet) const
{
    packet.encode(x);
    packet.encode(y);
    packet.encode(z);
    packet.encode(w);
}

void Vector::deserialize(Packet& packet)
{
    // All four or none: a short packet must not leave a half-read position behind.
    float components[4];
    packet.decodeData(components, sizeof(components));
    if (packet.isValid()) {
        x = components[0];
        y = components[1];
        z = components[2];
        w = components[3];
    }
}

} // namespace ferun::core
