#include "FaultCourier/UploadPolicy.h"

#include "Ferun/Core/Logger.h"

#include <charconv>

namespace faultcourier {

using ferun::core::logger;

std::optional<std::int64_t> UploadPolicy::parseSeconds(const std::string& text)
{
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [position, error] = std::from_chars(text.data(), end, value, 10);
    if (error != std::errc() || position != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::int64_t UploadPolicy::toSeconds(Clock::time_point time)
{
    return std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count();
}

UploadPolicy::Decision UploadPolicy::decide(const std::string* autoSendReports, const std::string* errorReportSentAt,
                                            Clock::time_point now)
{
    if (autoSendReports != nullptr) {
        if (*autoSendReports == "0") {
            logger.log("User opted out of automatically sending reports.");
            return Decision::OptedOut;
        }
        if (*autoSendReports != "1") {
            FERUN_LOG_WARNING(std::string("Ignoring the malformed value \"") + *autoSendReports + "\" of " +
                              autoSendKey + ".");
        }
    }
    if (errorReportSentAt != nullptr) {
        const std::optional<std::int64_t> sentAt = parseSeconds(*errorReportSentAt);
        if (!sentAt) {
            FERUN_LOG_WARNING(std::string("Ignoring the malformed value \"") + *errorReportSentAt + "\" of " +
                              sentAtKey + ".");
        } else {
            // Strictly more than the pause, fraction of the current second included. Wide
            // arithmetic, since the stored value may be anything up to the 64-bit limit.
            const auto nowSeconds = std::chrono::floor<std::chrono::seconds>(now.time_since_epoch());
            const bool fraction = now.time_since_epoch() > nowSeconds;
            const __int128 earliest = static_cast<__int128>(*sentAt) + pauseSeconds;
            const __int128 current = nowSeconds.count();
            if (current < earliest || (current == earliest && !fraction)) {
                logger.log("Last report was sent recently. Throttling.");
                return Decision::Throttled;
            }
        }
    }
    return Decision::Send;
}

} // namespace faultcourier
