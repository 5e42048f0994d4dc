#include "Ferun/Core/Logger.h"
#include "Ferun/Core/WarningThrottle.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

void warnAboutTheBody() { FERUN_LOG_WARNING("a short body"); }
void warnAboutTheName() { FERUN_LOG_WARNING("a long name"); }

} // namespace

// The warnings of a thread inside a scope pass its throttle, named by its prefix: one place's
// warning repeated is held back, another place's first one is written; an inner scope's throttle
// counts apart, and after the scopes warnings are written as before.
TEST(WarningThrottle, AScopeHoldsBackAPlacesRepeatedWarningsAndNamesWhomTheyAreAbout)
{
    using namespace std::chrono_literals;
    ferun::test::LogCapture capture;
    testing::internal::CaptureStderr();
    ferun::core::WarningThrottle peer("Peer 3: ", 1h);
    ferun::core::WarningThrottle other({}, 1h);
    {
        const ferun::core::WarningThrottle::Scope scope(peer);
        warnAboutTheBody();
        warnAboutTheBody();
        warnAboutTheName();
        {
            const ferun::core::WarningThrottle::Scope inner(other);
            warnAboutTheBody();
        }
        warnAboutTheBody();
        warnAboutTheName();
    }
    EXPECT_FALSE(ferun::core::WarningThrottle::isThrottling());
    warnAboutTheBody();
    warnAboutTheBody();
    testing::internal::GetCapturedStderr();
    std::vector<std::string> texts;
    for (const std::string& line : capture.getLines()) {
        texts.push_back(line.substr(line.find("Warning: ") + 9));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Peer 3: a short body", "Peer 3: a long name", "a short body",
                                               "a short body", "a short body"}));
}
