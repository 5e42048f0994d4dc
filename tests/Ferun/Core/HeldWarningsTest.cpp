#include "Ferun/Core/HeldWarnings.h"

#include "Ferun/Core/Logger.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using ferun::core::HeldWarnings;

namespace {

// A missing name's warning as a registry gives it: once per key, the first time it is missed.
void warnMissing(std::vector<std::string>& missed, const std::string& name)
{
    bool first = true;
    for (const std::string& known : missed) {
        first = first && known != name;
    }
    if (first) {
        missed.push_back(name);
    }
    HeldWarnings::warnOnce(name, first, __FILE__, __LINE__, __func__, name + " missing");
}

} // namespace

TEST(HeldWarnings, ItemsWarnOnAnyThreadInAnyOrderAndTheLogHasTheOrderOfTheItems)
{
    ferun::test::LogCapture log;
    std::vector<std::string> missed;
    warnMissing(missed, "Before"); // written at once: nothing holds it
    std::vector<HeldWarnings> items(4);
    // The items run last first, the odd ones on another thread.
    for (int item = 3; item >= 0; --item) {
        const auto run = [&, item] {
            const HeldWarnings::Scope hold(items[item]);
            FERUN_LOG_WARNING("item " + std::to_string(item));
            warnMissing(missed, "Shared");
            warnMissing(missed, "Before");
            if (item == 2) {
                // A scope inside takes the warnings until it ends, then the item's own again.
                HeldWarnings inner;
                {
                    const HeldWarnings::Scope innerHold(inner);
                    FERUN_LOG_WARNING("inner");
                }
                FERUN_LOG_WARNING("item 2 again");
                inner.write();
            }
        };
        if (item % 2 == 1) {
            std::thread(run).join();
        } else {
            run();
        }
    }
    EXPECT_FALSE(HeldWarnings::isHolding());
    EXPECT_EQ(ferun::test::getWarnings(log), std::vector<std::string>{"Before missing"});
    HeldWarnings::write(items);
    // "Shared" was first missed by item 3 and is written at item 0's place; "Before" was written
    // before the items and not again.
    EXPECT_EQ(ferun::test::getWarnings(log),
              (std::vector<std::string>{"Before missing", "item 0", "Shared missing", "item 1", "item 2",
                                        "item 2 again", "inner", "item 3"}));
    for (const HeldWarnings& item : items) {
        EXPECT_TRUE(item.empty());
    }
}
