#include "FaultCourier/UploadPolicy.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using faultcourier::UploadPolicy;
using Decision = UploadPolicy::Decision;

namespace {

constexpr std::int64_t secondsNow = 1'797'000'000;

UploadPolicy::Clock::time_point at(std::int64_t seconds, std::chrono::milliseconds fraction = {})
{
    return UploadPolicy::Clock::time_point(std::chrono::seconds(seconds)) + fraction;
}

} // namespace

TEST(UploadPolicyTest, OptOutThrottlingAndMalformedSettings)
{
    struct Case {
        std::optional<std::string> autoSend;
        std::optional<std::string> sentAt;
        std::chrono::milliseconds fraction;
        Decision decision;
        std::string line;
    };
    const std::string optedOut = "User opted out of automatically sending reports.";
    const std::string throttled = "Last report was sent recently. Throttling.";
    const std::string malformed = "Warning: Ignoring the malformed value ";
    const auto max = std::to_string(std::numeric_limits<std::int64_t>::max());
    const auto min = std::to_string(std::numeric_limits<std::int64_t>::min());
    using std::nullopt;
    using std::to_string;
    const Case cases[] = {
        {nullopt, nullopt, {}, Decision::Send, ""},
        {"1", "0", {}, Decision::Send, ""},
        {"0", nullopt, {}, Decision::OptedOut, optedOut},
        // Opting out wins over everything else.
        {"0", to_string(secondsNow - 10), {}, Decision::OptedOut, optedOut},
        {"1", to_string(secondsNow - 120), {}, Decision::Throttled, throttled},
        {"1", to_string(secondsNow - 120), std::chrono::milliseconds(1), Decision::Send, ""},
        {"1", to_string(secondsNow - 121), {}, Decision::Send, ""},
        {nullopt, to_string(secondsNow), {}, Decision::Throttled, throttled},
        // A clock set back: throttled until it has passed the stored time by the pause.
        {nullopt, to_string(secondsNow + 1000), {}, Decision::Throttled, throttled},
        {nullopt, max, {}, Decision::Throttled, throttled},
        {nullopt, min, {}, Decision::Send, ""},
        {"yes", nullopt, {}, Decision::Send, malformed + "\"yes\" of General/AutoSendReports."},
        {"", nullopt, {}, Decision::Send, malformed + "\"\" of General/AutoSendReports."},
        {"1", "soon", {}, Decision::Send, malformed + "\"soon\" of General/ErrorReportSentAt."},
        {"1", "", {}, Decision::Send, malformed + "\"\" of General/ErrorReportSentAt."},
        {"1", " 12", {}, Decision::Send, malformed + "\" 12\" of General/ErrorReportSentAt."},
        {"1", "1797000000.5", {}, Decision::Send, malformed + "\"1797000000.5\" of General/ErrorReportSentAt."},
        {"1", "99999999999999999999", {}, Decision::Send,
         malformed + "\"99999999999999999999\" of General/ErrorReportSentAt."},
    };
    for (const Case& entry : cases) {
        ferun::test::LogCapture log;
        const Decision decision = UploadPolicy::decide(entry.autoSend ? &*entry.autoSend : nullptr,
                                                       entry.sentAt ? &*entry.sentAt : nullptr,
                                                       at(secondsNow, entry.fraction));
        EXPECT_EQ(decision, entry.decision) << entry.autoSend.value_or("-") << " " << entry.sentAt.value_or("-");
        if (entry.line.empty()) {
            EXPECT_EQ(log.getText(), "");
        } else {
            EXPECT_TRUE(log.contains(entry.line)) << log.getText();
        }
    }
}

TEST(UploadPolicyTest, TimesAreWholeSecondsSince1970)
{
    EXPECT_EQ(UploadPolicy::toSeconds(at(secondsNow, std::chrono::milliseconds(999))), secondsNow);
    EXPECT_EQ(UploadPolicy::toSeconds(at(0)), 0);
    EXPECT_EQ(UploadPolicy::parseSeconds("-5"), -5);
    EXPECT_EQ(UploadPolicy::parseSeconds("+5"), std::nullopt);
    EXPECT_EQ(UploadPolicy::parseSeconds("0x10"), std::nullopt);
}
