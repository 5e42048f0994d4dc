#include "Ferun/Core/LogThrottle.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/ScopedTimer.h"
#include "Ferun/Core/TickrateLimiter.h"
#include "Ferun/Core/Timer.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using ferun::core::Packet;
using ferun::core::Timer;

namespace {

// Writes "<kind>@<elapsed>" for every message.
class TimerRecorder : public ferun::core::TimerListener {
public:
    void onMessage(const ferun::core::TimerTriggeredMessage& message) override { note("triggered", message); }
    void onMessage(const ferun::core::TimerStoppedMessage& message) override { note("stopped", message); }
    void onMessage(const ferun::core::TimerStartedMessage& message) override { note("started", message); }
    void onMessage(const ferun::core::TimerProgressedMessage& message) override { note("progressed", message); }

    std::vector<std::string> take()
    {
        std::vector<std::string> result;
        result.swap(log);
        return result;
    }

private:
    void note(const std::string& kind, const ferun::core::TimerMessage& message)
    {
        log.push_back(kind + "@" + std::to_string(static_cast<int>(message.getTimer().getElapsedTime())));
    }

    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST(Timer, ProgressThenOneTrigger)
{
    Timer timer(2.0);
    TimerRecorder recorder;
    timer.getListeners().add(recorder);
    EXPECT_TRUE(timer.isRunning());
    timer.update(1.0);
    timer.update(1.0);
    timer.update(1.0);
    EXPECT_EQ(recorder.take(), (Lines{"progressed@1", "triggered@2"}));
    EXPECT_TRUE(timer.isTriggered());
    EXPECT_EQ(timer.getElapsedTime(), 3.0); // still counting after the trigger

    // A reset lets it trigger again; running is not touched and nothing is sent.
    timer.reset();
    EXPECT_FALSE(timer.isTriggered());
    EXPECT_EQ(recorder.take(), Lines{});
    timer.update(2.5);
    EXPECT_EQ(recorder.take(), Lines{"triggered@2"});
}

TEST(Timer, ProgressIntervalThrottlesMessages)
{
    Timer timer(10.0);
    timer.setProgressInterval(3.0);
    TimerRecorder recorder;
    timer.getListeners().add(recorder);
    for (int step = 0; step < 12; ++step) {
        timer.update(1.0);
    }
    EXPECT_EQ(recorder.take(), (Lines{"progressed@3", "progressed@6", "progressed@9", "triggered@10"}));
}

TEST(Timer, StoppedTimerIgnoresAdvances)
{
    Timer timer(1.0);
    TimerRecorder recorder;
    timer.getListeners().add(recorder);
    timer.update(2.0);
    timer.stop();
    timer.stop(); // sent again although nothing changes
    EXPECT_FALSE(timer.isTriggered());
    timer.update(5.0);
    timer.updateFromClock();
    EXPECT_EQ(timer.getElapsedTime(), 2.0);
    timer.start();
    EXPECT_TRUE(timer.isTriggered());
    EXPECT_EQ(recorder.take(), (Lines{"triggered@2", "stopped@2", "stopped@2", "started@2"}));

    Timer countdown(30.0);
    EXPECT_EQ(countdown.setRemainingTime(5.0), 25.0);
    EXPECT_EQ(countdown.getElapsedTime(), 25.0);
    EXPECT_EQ(countdown.getRemainingTime(), 5.0);
}

// Builds a timer record by hand: five doubles and two flag bytes.
Packet makeRecord(std::vector<double> times, unsigned char running, unsigned char triggered)
{
    Packet packet;
    for (double value : times) {
        packet.encode(value);
    }
    packet.encode(running);
    packet.encode(triggered);
    return packet;
}

TEST(Timer, PacketFormRoundTrips)
{
    Packet written = makeRecord({1.5, 4.0, 0.25, 1.25, 12.5}, 1, 0);
    ASSERT_EQ(written.getSize(), 42u);
    Timer timer(99.0);
    timer.deserialize(written);
    ASSERT_TRUE(written.isValid());
    EXPECT_EQ(timer.getElapsedTime(), 1.5);
    EXPECT_EQ(timer.getDuration(), 4.0);
    EXPECT_EQ(timer.getProgressInterval(), 0.25);
    EXPECT_EQ(timer.getStartTime().time_since_epoch(), std::chrono::nanoseconds(12'500'000'000));
    EXPECT_TRUE(timer.isRunning());
    EXPECT_FALSE(timer.isTriggered());

    Packet rewritten;
    timer.serialize(rewritten);
    EXPECT_EQ(rewritten.getData(), written.getData());

    // The start time comes back truncated toward zero to whole nanoseconds.
    Packet fractional = makeRecord({0, 1, 0, 0, 1.0000000017}, 0, 1);
    timer.deserialize(fractional);
    EXPECT_EQ(timer.getStartTime().time_since_epoch(), std::chrono::nanoseconds(1'000'000'001));
    EXPECT_FALSE(timer.isRunning());
}

TEST(Timer, HostileRecordsChangeNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        Packet packet;
    };
    Packet shortPacket = makeRecord({1, 2, 3, 4, 5}, 1, 1);
    shortPacket.getData().pop_back();
    const std::vector<Case> cases = {
        {"41 bytes", shortPacket},
        {"NaN elapsed", makeRecord({nan, 2, 3, 4, 5}, 1, 0)},
        {"infinite duration", makeRecord({1, infinity, 3, 4, 5}, 1, 0)},
        {"NaN interval", makeRecord({1, 2, nan, 4, 5}, 1, 0)},
        {"negative infinite last progress", makeRecord({1, 2, 3, -infinity, 5}, 1, 0)},
        {"NaN start", makeRecord({1, 2, 3, 4, nan}, 1, 0)},
        {"start beyond the clock", makeRecord({1, 2, 3, 4, 1e10}, 1, 0)},
        {"start far before the clock", makeRecord({1, 2, 3, 4, -9.3e9}, 1, 0)},
        {"running flag 2", makeRecord({1, 2, 3, 4, 5}, 2, 0)},
        {"triggered flag 255", makeRecord({1, 2, 3, 4, 5}, 1, 255)},
    };
    testing::internal::CaptureStderr();
    for (Case testCase : cases) {
        SCOPED_TRACE(testCase.what);
        Timer timer(7.0);
        timer.update(0.5);
        Packet before;
        timer.serialize(before);
        timer.deserialize(testCase.packet);
        EXPECT_FALSE(testCase.packet.isValid());
        Packet after;
        timer.serialize(after);
        EXPECT_EQ(after.getData(), before.getData());
    }
    testing::internal::GetCapturedStderr();
}

TEST(Timer, UpdateFromClockCountsFromTheStartTime)
{
    // A start time 100 s in the past: the clock cannot have moved less than that.
    const auto past = Timer::Clock::now().time_since_epoch() - std::chrono::seconds(100);
    const double pastSeconds = static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(past).count()) / 1e9;
    Packet packet = makeRecord({0, 1000, 0, 0, pastSeconds}, 1, 0);
    Timer timer(1.0);
    timer.deserialize(packet);
    ASSERT_TRUE(packet.isValid());
    TimerRecorder recorder;
    timer.getListeners().add(recorder);
    timer.updateFromClock();
    EXPECT_GE(timer.getElapsedTime(), 99.9);
    EXPECT_LT(timer.getElapsedTime(), 1000.0);
    EXPECT_EQ(recorder.take(), Lines{"progressed@" + std::to_string(static_cast<int>(timer.getElapsedTime()))});
}

TEST(ScopedTimer, LogsOnlyAboveItsThreshold)
{
    ferun::test::LogCapture capture;
    testing::internal::CaptureStdout();
    { ferun::core::ScopedTimer always("Always", -1.0); }
    { ferun::core::ScopedTimer never("Never", 1e9); }
    testing::internal::GetCapturedStdout();
    const std::vector<std::string> lines = capture.getLines();
    ASSERT_EQ(lines.size(), 1u);
    // The seconds as the lexical cast writes a double: at most six decimals, no trailing zeros.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(Always: \d+(\.\d{0,5}[1-9])? s\.)"))) << lines[0];
}

TEST(LogThrottle, LetsOneLineThroughPerIntervalAndCountsTheOnesHeldBack)
{
    using namespace std::chrono_literals;
    const auto start = std::chrono::steady_clock::time_point() + 1h;
    ferun::core::LogThrottle throttle(10s);
    struct Case {
        std::chrono::milliseconds at;
        bool admitted;
        std::uint64_t held;
    };
    // The interval counts from the last line let through, not from the last one held.
    const Case cases[] = {{0ms, true, 0},     {1ms, false, 1},   {9999ms, false, 2}, {10000ms, true, 2},
                          {15000ms, false, 1}, {19999ms, false, 2}, {20000ms, true, 2}, {60000ms, true, 0}};
    for (const Case& entry : cases) {
        std::uint64_t held = 99;
        EXPECT_EQ(throttle.admit(start + entry.at, held), entry.admitted) << entry.at.count();
        EXPECT_EQ(held, entry.held) << entry.at.count();
    }
}

TEST(ScopedTimer, WithAThrottleLogsOnceInAWhileWithTheCountNotLogged)
{
    using namespace std::chrono_literals;
    ferun::test::LogCapture capture;
    testing::internal::CaptureStdout();
    ferun::core::LogThrottle throttle(300ms);
    ferun::core::LogThrottle other(1h);
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 5; ++frame) {
        ferun::core::ScopedTimer slow("Frame", -1.0, throttle);
        ferun::core::ScopedTimer fast("Fast", 1e9, throttle);
    }
    const bool quick = std::chrono::steady_clock::now() - start < 300ms;
    // Scopes below the threshold are neither logged nor counted.
    { ferun::core::ScopedTimer fast("Fast", 1e9, throttle); }
    // Each throttle keeps its own time.
    { ferun::core::ScopedTimer elsewhere("Elsewhere", -1.0, other); }
    std::this_thread::sleep_for(350ms);
    { ferun::core::ScopedTimer slow("Frame", -1.0, throttle); }
    testing::internal::GetCapturedStdout();
    if (!quick) {
        GTEST_SKIP() << "The first five frames took longer than the interval.";
    }
    const std::vector<std::string> lines = capture.getLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(Frame: [0-9.]+ s\.)"))) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(Elsewhere: [0-9.]+ s\.)"))) << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(Frame: [0-9.]+ s\. 4 more since the last line not logged\.)")))
        << lines[2];
}

TEST(LogThrottle, NamesTheLinesItHeldBack)
{
    EXPECT_EQ(ferun::core::LogThrottle::describeHeld(2), " 2 more since the last line not logged.");
    EXPECT_EQ(ferun::core::LogThrottle::describeHeld(0), "");
}

TEST(TickrateLimiter, SleepsToTheScheduleAndRestartsItAfterAStall)
{
    using Clock = std::chrono::steady_clock;
    ferun::core::TickrateLimiter limiter;
    const auto unlimitedStart = Clock::now();
    limiter.wait(); // rate 0: no limit
    limiter.setTickrate(10);
    limiter.wait();
    // The first tick is due 100 ms after construction; a wait never returns before it.
    EXPECT_GE(Clock::now() - unlimitedStart, std::chrono::milliseconds(100));

    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    const auto beforeStall = Clock::now();
    limiter.wait(); // more than a second late: the schedule restarts from now
    limiter.wait(); // so this one sleeps a full period instead of catching up
    EXPECT_GE(Clock::now() - beforeStall, std::chrono::milliseconds(100));
}

} // namespace
