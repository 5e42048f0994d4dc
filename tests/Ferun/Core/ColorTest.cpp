#include "Ferun/Core/Color.h"
#include "Ferun/Core/ColorManager.h"

#include "Ferun/Core/Exception.h"

#include <gtest/gtest.h>

using ferun::core::Color;
using ferun::core::ColorManager;

namespace {

void expectColor(const Color& actual, const Color& expected)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
    EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

} // namespace

TEST(Color, FromNumbersOrName)
{
    ColorManager colors(nullptr, "colors");
    colors.insert("GUI/Text", std::make_unique<Color>(0.1f, 0.2f, 0.3f, 0.4f));
    colors.insert(".5 .5 .5 1", std::make_unique<Color>(0.7f, 0.7f, 0.7f));
    struct Case {
        const char* text;
        Color expected;
    };
    const Case cases[] = {
        {"1 0 0", {1, 0, 0, 1}},
        {"0.5 0.5 0.5 0.5", {0.5f, 0.5f, 0.5f, 0.5f}},
        {"-1 0 0 1", {-1, 0, 0, 1}},
        {"0.25", {0.25f, 0, 0, 1}},
        {"1 2 3 4 5 trailing", {1, 2, 3, 4}},
        {"1\t0.5\n0.25", {1, 0.5f, 0.25f, 1}},
        {"1 0.5 x 0.5", {1, 0.5f, 0, 1}},
        {"1 1e999 1 0.5", {1, 0, 0, 1}},
        {"GUI/Text", {0.1f, 0.2f, 0.3f, 0.4f}},
        {".5 .5 .5 1", {0.7f, 0.7f, 0.7f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expectColor(Color(colors, c.text), c.expected);
    }
    EXPECT_EQ(Color(), Color(0, 0, 0, 1));
    for (const char* missing : {"+1 0 0", "", " 1 0 0", "GUI/text"}) {
        SCOPED_TRACE(missing);
        EXPECT_THROW(Color(colors, missing), ferun::core::Exception);
    }
}

TEST(Color, TextForm)
{
    EXPECT_EQ(Color(1, 0.5f, 0.25f, 1).toString(), "1 0.5 0.25 1");
    EXPECT_EQ(Color(-1, 0.1f, 0, 0.333333f).toString(), "-1 0.1 0 0.333333");
    ColorManager colors(nullptr, "colors");
    const Color odd(0.123456f, 0.9f, 0.000001f, 0.5f);
    expectColor(Color(colors, odd.toString()), odd);
}

TEST(Color, HSLConversions)
{
    struct Case {
        Color rgb;
        Color hsl;
    };
    const Case cases[] = {
        {{1, 0, 0, 1}, {0, 1, 0.5f, 1}},
        {{0, 1, 0, 1}, {1.0f / 3.0f, 1, 0.5f, 1}},
        {{0, 0, 1, 1}, {2.0f / 3.0f, 1, 0.5f, 1}},
        {{0.5f, 0.5f, 0.5f, 1}, {0, 0, 0.5f, 1}},
        {{1, 1, 1, 1}, {0, 0, 1, 1}},
        {{0, 0, 0, 1}, {0, 0, 0, 1}},
        {{1, 0, 1, 1}, {5.0f / 6.0f, 1, 0.5f, 1}},
        {{0.2f, 0.4f, 0.8f, 0.25f}, {0.6111111f, 0.6f, 0.5f, 1}},
        {{0.9f, 0.8f, 0.1f, 1}, {0.1458333f, 0.8f, 0.5f, 1}},
        {{0.1f, 0.3f, 0.2f, 1}, {0.4166667f, 0.5f, 0.2f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rgb.toString());
        expectColor(c.rgb.toHSL(), c.hsl);
        // Round trip: the colour comes back, always opaque.
        expectColor(c.hsl.fromHSL(), Color(c.rgb.r, c.rgb.g, c.rgb.b, 1));
    }
    // Hue corrections of one turn at most.
    EXPECT_FLOAT_EQ(Color::hueToRGB(0.2f, 0.8f, -0.5f), 0.8f);
    EXPECT_FLOAT_EQ(Color::hueToRGB(0.2f, 0.8f, 1.1f), 0.2f + 0.6f * 6.0f * 0.1f);
}
