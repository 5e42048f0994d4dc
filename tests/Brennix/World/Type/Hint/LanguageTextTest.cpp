#include "Brennix/World/Type/Hint/LanguageText.h"

#include "Brennix/World/Notification/GenericNotification.h"
#include "Brennix/World/Notification/PlayerLostNotification.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Hint/HintBuilder.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Type/Hint/Hintable.h"
#include "Brennix/World/Type/Attribute/ValueFormat.h"
#include "Ferun/Core/Language.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace brennix::world;

namespace {

class Named : public Hintable {
public:
    using Hintable::Hintable;
    std::string getName() const override { return "Relic"; }
};

std::size_t linesNaming(const ferun::test::LogCapture& log, const std::string& key)
{
    const std::vector<std::string> lines = log.getLines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&key](const std::string& line) {
        return line.find("Warning") != std::string::npos && line.find("\"" + key + "\"") != std::string::npos;
    }));
}

} // namespace

// Hints, summaries and panels are formatted again on every frame and tooltip: a translation
// whose placeholders do not fit shows as written each time, and its key is warned of once.
TEST(LanguageText, AnUnfitTextShowsAsWrittenWithOneWarningPerKey)
{
    brennix::test::DataDirectory data;
    std::unique_ptr<brennix::test::TestWorld> world = brennix::test::TestMap::makeWorld(data);
    brennix::test::TestMap map(world->get(), 4, 4);
    Player& player = map.addPlayer("Alpha");
    map.finish();
    ferun::core::Language& language = world->get().getLanguage();
    const Named relic(world->get());
    const GenericNotification<PlayerLostNotification> lost(player);

    struct Case {
        std::string formatter;
        std::string key;
        std::string text;
        std::function<std::string()> format;
    };
    const std::vector<Case> cases{
        {"a language text with an argument too few", "Tests/UnfitLanguageText", "%1% and %2%",
         [&language] { return formatLanguageText(language, "Tests/UnfitLanguageText", {"one"}); }},
        {"a hint format asking for a tenth part", "Tests/UnfitHintFormat", "%1% %10%",
         [&relic] { return relic.getHint(HintParameters("Tests/UnfitHintFormat")); }},
        {"a hint line that is no format", "Tests/UnfitHintLine", "%1",
         [&language] {
             HintBuilder builder(language, ValueFormat(), true);
             builder.addFormatted("Tests/UnfitHintLine", 2);
             return builder.getText();
         }},
        {"a notification's summary that is no format", "Notifications/" + lost.getName() + "Summary", "%1% lost (%",
         [&lost] { return lost.getSummary(); }},
    };
    for (const Case& testCase : cases) {
        language.set(testCase.key, testCase.text);
        const ferun::test::LogCapture log;
        for (int use = 0; use < 3; ++use) {
            EXPECT_EQ(testCase.format(), testCase.text) << testCase.formatter;
        }
        EXPECT_EQ(linesNaming(log, testCase.key), 1u) << testCase.formatter;
    }
}
