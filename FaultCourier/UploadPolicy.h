#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace faultcourier {

// Whether an error report may go out now: the user can switch automatic reports off, and
// after one attempt the next waits two minutes, so a game that crashes again at once does
// not flood the report server. Settings that cannot be read are logged and treated as
// absent: the crash reporter must never fail on its own configuration.
class UploadPolicy {
public:
    enum class Decision { Send, OptedOut, Throttled };

    static constexpr const char* autoSendKey = "General/AutoSendReports";
    static constexpr const char* sentAtKey = "General/ErrorReportSentAt";
    // Seconds after an attempt during which no report is sent.
    static constexpr std::int64_t pauseSeconds = 120;

    using Clock = std::chrono::system_clock;

    // The two settings as stored, null when absent. Logs the line that explains a refusal.
    static Decision decide(const std::string* autoSendReports, const std::string* errorReportSentAt,
                           Clock::time_point now);

    // A signed 64-bit decimal integer, the whole text and nothing else.
    static std::optional<std::int64_t> parseSeconds(const std::string& text);
    // Whole seconds since 1970-01-01 00:00 UTC, the fraction dropped.
    static std::int64_t toSeconds(Clock::time_point time);
};

} // namespace faultcourier
