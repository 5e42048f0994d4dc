#include "Ferun/Video/FontStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using ferun::core::Vector;
using ferun::video::FontHinting;
using ferun::video::FontStyle;

namespace {

FontStyle sizedStyle(std::uint32_t size)
{
    FontStyle style;
    style.size = size;
    return style;
}

} // namespace

TEST(FontStyle, OrdersEveryFieldWithUnsetFirstAndKeysAtlasesByIt)
{
    FontStyle obliqueUnset = sizedStyle(16);
    FontStyle obliqueFalse = sizedStyle(16);
    obliqueFalse.oblique = false;
    FontStyle obliqueTrue = sizedStyle(16);
    obliqueTrue.oblique = true;
    FontStyle hinted = sizedStyle(16);
    hinted.hinting = FontHinting::None;
    FontStyle stroked = sizedStyle(16);
    stroked.strokeSize = 1.5f;
    FontStyle heavy = sizedStyle(16);
    heavy.weight = Vector(1, 1, 0, 1);
    FontStyle heavier = sizedStyle(16);
    heavier.weight = Vector(1, 2, 0, 1);
    FontStyle bare;
    FontStyle transformed = sizedStyle(16);
    transformed.transformation = ferun::core::Matrix();

    // Each style sorts before the next; size decides before hinting, hinting before the
    // stroke, the stroke before oblique, oblique before the weight, the weight before the
    // transformation.
    const FontStyle ascending[] = {bare,         obliqueUnset, transformed, heavy,       heavier,
                                   obliqueFalse, obliqueTrue,  stroked,     hinted,      sizedStyle(17)};
    for (std::size_t left = 0; left < std::size(ascending); ++left) {
        for (std::size_t right = 0; right < std::size(ascending); ++right) {
            SCOPED_TRACE(std::to_string(left) + " against " + std::to_string(right));
            EXPECT_EQ(ascending[left] < ascending[right], left < right);
            EXPECT_EQ(ascending[left] == ascending[right], left == right);
        }
    }

    // Unset and false are two keys; equal styles are one.
    std::map<FontStyle, int> keys;
    keys[obliqueUnset] = 1;
    keys[obliqueFalse] = 2;
    FontStyle copy = obliqueFalse;
    keys[copy] = 3;
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[obliqueFalse], 3);

    // A NaN weight is never equal to itself, yet the order stays usable as a key.
    FontStyle strange = sizedStyle(16);
    strange.weight = Vector(std::nanf(""), 0, 0, 1);
    EXPECT_FALSE(strange == strange);
    EXPECT_FALSE(strange < strange);
}

TEST(FontStyle, MergesUnsetFieldsAndPrintsEveryFieldInKeyOrder)
{
    FontStyle own = sizedStyle(12);
    FontStyle parent = sizedStyle(20);
    parent.strokeSize = 1.5f;
    parent.oblique = true;
    own.merge(parent);
    EXPECT_EQ(own.getSize(), 12u);
    EXPECT_EQ(own.strokeSize, 1.5f);
    EXPECT_EQ(own.oblique, true);
    EXPECT_FALSE(own.hinting.has_value());

    EXPECT_EQ(sizedStyle(16).toString(), "16, , , , , ");
    EXPECT_EQ(FontStyle().toString(), ", , , , , ");
    FontStyle full = sizedStyle(9);
    full.hinting = FontHinting::Engine;
    full.strokeSize = 0.25f;
    full.oblique = false;
    full.weight = Vector(2, 1, 0, 1);
    ferun::core::Matrix identity;
    full.transformation = identity;
    std::string matrix;
    for (int index = 0; index < 16; ++index) {
        matrix += (index == 0 ? "" : " ") + std::string(identity[index] == 1.0f ? "1.000000" : "0.000000");
    }
    EXPECT_EQ(full.toString(), "9, 1, 0.250000, 0, 2.000000 1.000000 0.000000 1.000000, " + matrix);
}
