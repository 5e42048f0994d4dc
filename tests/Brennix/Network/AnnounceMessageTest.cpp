#include "Brennix/Network/AnnounceMessage.h"

#include "Ferun/Core/Language.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brennix::network {
namespace {

// Keys and arguments come from the host, texts from the data: the text is shown formatted when
// the arguments fit it, and as it stands, with one warning, when they do not.
TEST(AnnounceMessageTest, ArgumentsThatDoNotFitTheirTextShowTheTextRawWithAWarning)
{
    struct Case {
        std::string text;
        std::vector<std::string> arguments;
        std::string shown;
        bool warned;
    };
    const std::vector<Case> cases = {
        {"%1% has joined.", {"Cid"}, "Cid has joined.", false},
        {"%2% after %1%", {"a", "b"}, "b after a", false},
        {"%s paused at %d", {"Ann", "7"}, "Ann paused at 7", false},
        {"The lobby is full.", {}, "The lobby is full.", false},
        // Mark-up in a player's name is shown, not obeyed.
        {"<b>%1%</b>", {"A<i>"}, "\\<b>A\\<i>\\</b>", false},
        {"%1% and %2% have joined.", {"Cid"}, "%1% and %2% have joined.", true},
        {"%1% has left.", {"Cid", "extra"}, "%1% has left.", true},
        {"The game is over.", {"Cid"}, "The game is over.", true},
        {"%1% won 100%", {"Cid"}, "%1% won 100%", true},
        {"%3% is out of range", {"Cid"}, "%3% is out of range", true},
        {"<%1%", {}, "\\<%1%", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        ferun::core::Language language(nullptr, "Language");
        language.set("Messages/Test", test.text);
        ferun::test::LogCapture capture;
        const AnnounceMessage message(nullptr, -1, "Messages/Test", test.arguments);
        EXPECT_EQ(message.getText(language), test.shown);
        const std::vector<std::string> warnings = ferun::test::getWarnings(capture);
        ASSERT_EQ(warnings.size(), test.warned ? 1u : 0u);
        if (test.warned) {
            EXPECT_NE(warnings[0].find("Announcement \"Messages/Test\" with " + std::to_string(test.arguments.size()) +
                                       " arguments does not fit its text"),
                      std::string::npos)
                << warnings[0];
        }
    }
}

} // namespace
} // namespace brennix::network
