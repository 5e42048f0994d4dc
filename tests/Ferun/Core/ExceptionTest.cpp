#include "Ferun/Core/CPU.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/SystemErrorInterpreter.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

using ferun::core::Exception;

namespace {

void failPlainly() { FERUN_THROW("inner failure"); }

void failWithContext()
{
    try {
        failPlainly();
    } catch (const std::exception&) {
        FERUN_THROW("while loading");
    }
}

void assertPositive(int value) { FERUN_ASSERT(value > 0); }
void assertExplained(int value) { FERUN_ASSERT_MSG(value > 0, "values are counts"); }

} // namespace

TEST(Exception, ConstructionWritesOneRawLine)
{
    ferun::test::LogCapture capture;
    testing::internal::CaptureStderr();
    { Exception unused("never thrown"); }
    const Exception original("copied");
    const Exception copy(original); // NOLINT: copying writes nothing
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(capture.getLines(), (std::vector<std::string>{"never thrown", "copied"}));
    EXPECT_STREQ(copy.what(), "copied");
}

TEST(Exception, MessageNamesFileLineAndFunction)
{
    testing::internal::CaptureStderr();
    try {
        failPlainly();
        FAIL();
    } catch (const Exception& exception) {
        const std::string message = exception.what();
        EXPECT_EQ(message.rfind("ExceptionTest.cpp:", 0), 0u) << message;
        EXPECT_NE(message.find(": void {anonymous}::failPlainly(): inner failure"), std::string::npos) << message;
        // Outside a handler nothing is nested.
        const auto* nested = dynamic_cast<const std::nested_exception*>(&exception);
        ASSERT_NE(nested, nullptr);
        EXPECT_EQ(nested->nested_ptr(), nullptr);
    }
    testing::internal::GetCapturedStderr();
}

TEST(Exception, ThrowInsideAHandlerNestsTheHandledOne)
{
    testing::internal::CaptureStderr();
    try {
        failWithContext();
        FAIL();
    } catch (const Exception& outer) {
        EXPECT_NE(std::string(outer.what()).find("while loading"), std::string::npos);
        try {
            std::rethrow_if_nested(outer);
            FAIL();
        } catch (const Exception& inner) {
            EXPECT_NE(std::string(inner.what()).find("inner failure"), std::string::npos);
        }
    }
    testing::internal::GetCapturedStderr();
}

TEST(Exception, AssertionTexts)
{
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(assertPositive(1));
    try {
        assertPositive(0);
        FAIL();
    } catch (const Exception& exception) {
        const std::string message = exception.what();
        EXPECT_NE(message.find(": Assertion \"value > 0\" failed."), std::string::npos) << message;
    }
    try {
        assertExplained(0);
        FAIL();
    } catch (const Exception& exception) {
        const std::string message = exception.what();
        EXPECT_TRUE(message.ends_with(": Assertion \"value > 0\" failed: values are counts")) << message;
    }
    testing::internal::GetCapturedStderr();
}

TEST(SystemErrorInterpreter, Texts)
{
    using ferun::core::SystemErrorInterpreter;
    EXPECT_EQ(SystemErrorInterpreter::getErrorMessage(ENOENT), "No such file or directory");
    EXPECT_EQ(SystemErrorInterpreter::getErrorMessage(99999), "Could not get error message.");
    EXPECT_EQ(SystemErrorInterpreter::getErrorMessage(0xFFFFFFFFu), "Could not get error message.");
    errno = EACCES;
    EXPECT_EQ(SystemErrorInterpreter::getLastErrorMessage(), "Permission denied");
}

TEST(CPU, HardwareConcurrencyIsAtLeastOne) { EXPECT_GE(ferun::core::CPU::getHardwareConcurrency(), 1u); }

#if defined(__linux__)
// The thread pools are sized to the processors the process may run on, not the machine's: a
// thread held to one processor counts one.
TEST(CPU, HardwareConcurrencyCountsTheProcessorsTheThreadMayRunOn)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    EXPECT_EQ(ferun::core::CPU::getHardwareConcurrency(), static_cast<unsigned>(CPU_COUNT(&allowed)));
    int first = 0;
    while (first < CPU_SETSIZE && !CPU_ISSET(first, &allowed)) {
        ++first;
    }
    ASSERT_LT(first, CPU_SETSIZE);
    int held = -1;
    unsigned counted = 0;
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        held = sched_setaffinity(0, sizeof(one), &one);
        counted = ferun::core::CPU::getHardwareConcurrency();
    }).join();
    ASSERT_EQ(held, 0);
    EXPECT_EQ(counted, 1u);
}
#endif
