#include "Brennix/GUI/Tip/ShownTips.h"
#include "Ferun/Core/Configuration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using brennix::gui::tip::isTipShown;
using brennix::gui::tip::resetShownTips;
using brennix::gui::tip::setTipShown;

TEST(ShownTips, NumbersCompareAsWholeEntries)
{
    ferun::core::Configuration configuration(nullptr, "configuration");
    configuration.set("General/ShownTips", "17,14");
    const struct {
        int id;
        bool shown;
    } cases[] = {{17, true}, {14, true}, {1, false}, {4, false}, {7, false}, {171, false}};
    for (const auto& entry : cases) {
        EXPECT_EQ(isTipShown(configuration, entry.id), entry.shown) << entry.id;
    }
}

TEST(ShownTips, MarkingAppendsOnceInTheOrderShownAndResetForgetsAll)
{
    ferun::core::Configuration configuration(nullptr, "configuration");
    // Without the key nothing is shown, and forgetting nothing is harmless.
    EXPECT_FALSE(isTipShown(configuration, 5));
    resetShownTips(configuration);
    EXPECT_EQ(configuration.find("General/ShownTips"), nullptr);

    setTipShown(configuration, 5);
    ASSERT_NE(configuration.find("General/ShownTips"), nullptr);
    EXPECT_EQ(*configuration.find("General/ShownTips"), "5");
    setTipShown(configuration, 5);
    setTipShown(configuration, 50);
    EXPECT_EQ(*configuration.find("General/ShownTips"), "5,50");
    EXPECT_TRUE(isTipShown(configuration, 50));

    resetShownTips(configuration);
    EXPECT_EQ(configuration.find("General/ShownTips"), nullptr);
    EXPECT_FALSE(isTipShown(configuration, 5));
}
