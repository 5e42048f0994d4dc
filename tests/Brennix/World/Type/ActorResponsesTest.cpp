#include "Brennix/World/Type/ActorResponses.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Ferun/Core/Random.h"
#include "Support/ExceptionChain.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <set>

using brennix::world::ActorResponses;

namespace {

std::unique_ptr<ActorResponses> read(const std::string& xml)
{
    const auto tree = brennix::test::parseXML(xml);
    auto responses = std::make_unique<ActorResponses>();
    responses->deserialize(*tree.begin());
    return responses;
}

} // namespace

TEST(ActorResponsesTest, VariantsAreTheStemWithAnIndexDrawnBelowTheCount)
{
    const auto responses = read(R"(<responses>
	<select sound="Voices/Scout/Select" soundCount="3"/>
	<move sound="Voices/Scout/Move" soundCount="0"/>
	<attack sound="Voices/Scout/Attack" soundCount="1"/>
	<action name="Dig"/>
</responses>)");
    ferun::core::Random::seed(7);
    std::set<std::string> played;
    for (int draw = 0; draw < 60; ++draw) {
        played.insert(responses->getSelect()->chooseSound());
    }
    EXPECT_EQ(played, (std::set<std::string>{"Voices/Scout/Select0", "Voices/Scout/Select1", "Voices/Scout/Select2"}));
    EXPECT_EQ(responses->getMove()->chooseSound(), "Voices/Scout/Move");
    EXPECT_EQ(responses->getAttack()->chooseSound(), "Voices/Scout/Attack");
    EXPECT_EQ(responses->getActionResponse("Dig")->chooseSound(), "");
    EXPECT_EQ(responses->getActionResponse("Dig")->getSoundCount(), 1U);
}

TEST(ActorResponsesTest, BadInputFailsTheRecord)
{
    using ferun::test::anyMessageOf;
    using ferun::test::endsWith;
    using ferun::test::messageOf;
    // A negative count would wrap round to billions of variants.
    EXPECT_NE(anyMessageOf([] { read(R"(<responses><select sound="S" soundCount="-1"/></responses>)"); }),
              "(no exception)");
    EXPECT_NE(anyMessageOf([] { read(R"(<responses><action sound="S"/></responses>)"); }), "(no exception)");
    EXPECT_TRUE(endsWith(messageOf([] { read(R"(<responses><select volume="2"/></responses>)"); }),
                         "Invalid node \"volume\"."));
    EXPECT_TRUE(endsWith(messageOf([] { read(R"(<responses loud="1"/>)"); }), "Invalid node \"loud\"."));
    EXPECT_TRUE(endsWith(messageOf([] { read(R"(<responses><cheer/></responses>)"); }), "Invalid node \"cheer\"."));
}
