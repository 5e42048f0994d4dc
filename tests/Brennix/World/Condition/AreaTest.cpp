#include "Brennix/World/Type/Area.h"
#include "Brennix/World/Type/Areas.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Unit/Target.h"
#include "Brennix/World/Unit/Targets.h"
#include "Brennix/World/Map/Tile.h"
#include "Support/ExceptionChain.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <algorithm>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

class Ranked : public ModifierParameters {
public:
    explicit Ranked(double rank, Player* player = nullptr)
    {
        t = rank;
        sourcePlayer = player;
    }
};

class AreaTest : public testing::Test {
protected:
    AreaTest() : world(TestMap::makeWorld(data)), map(getWorld(), 9, 9)
    {
        player = &map.addPlayer("Testers");
        map.finish();
    }

    World& getWorld() const { return world->get(); }

    std::unique_ptr<Area> area(const std::string& xml) const
    {
        auto made = std::make_unique<Area>(getWorld());
        const auto tree = brennix::test::parseXML(xml);
        made->load(*tree.begin());
        return made;
    }

    std::unique_ptr<Targets> targets(const std::string& xml) const
    {
        auto made = std::make_unique<Targets>(getWorld());
        const auto tree = brennix::test::parseXML(xml);
        made->load(*tree.begin());
        return made;
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
};

} // namespace

TEST_F(AreaTest, ReadingRefusesWhatCannotBeDrawn)
{
    EXPECT_NE(ferun::test::anyMessageOf([&] { area(R"(<area radius="1"/>)"); }), "(no exception)");
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { area(R"(<area affects="Sky"/>)"); }),
                                      "Invalid affects \"Sky\"."));
    for (const std::string shape : {"Cone", "Line", "circle"}) {
        EXPECT_TRUE(ferun::test::endsWith(
            ferun::test::messageOf([&] { area(R"(<area affects="Tile" shape=")" + shape + R"("/>)"); }),
            "Invalid shape \"" + shape + "\"."));
    }
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { area(R"(<area affects="Tile"><effects/></area>)"); }),
                                      "Invalid element \"effects\"."));
    // A negative radius is refused rather than wrapped into billions of tiles.
    EXPECT_NE(ferun::test::anyMessageOf([&] { area(R"(<area affects="Tile" radius="-1"/>)"); }), "(no exception)");
    EXPECT_EQ(area(R"(<area affects="Tile" radius="wide"/>)")->getRadius(Ranked(-1)), 0);
}

TEST_F(AreaTest, RadiusTilesAndTexts)
{
    struct Case {
        std::string xml;
        double t;
        int radius;
        std::string text;
    };
    const std::vector<Case> cases = {
        {R"(<area affects="Tile"/>)", -1, 0, ""},
        {R"(<area affects="Tile" radius="1"/>)", -1, 1, "Radius: 1 tile"},
        {R"(<area affects="Tile" radiusMin="1" radiusMax="3"/>)", 0, 1, "Radius: 1 tile"},
        {R"(<area affects="Tile" radiusMin="1" radiusMax="3"/>)", 0.5, 2, "Radius: 2 tiles"},
        {R"(<area affects="Tile" radiusMin="1" radiusMax="3"/>)", 1, 3, "Radius: 3 tiles"},
        {R"(<area affects="Tile" radiusMin="1" radiusMax="3"/>)", -0.5, 0, "Radius: 1...3 tiles"},
        // The area's own modifiers may narrow the radius, but never below 0.
        {R"(<area affects="Tile" radius="2"><modifiers><modifier><effects><radius add="-5"/></effects></modifier></modifiers></area>)",
         -1, 0, ""},
    };
    for (const Case& testCase : cases) {
        const auto read = area(testCase.xml);
        if (testCase.t > -1.0 && testCase.t < 0.0) {
            EXPECT_EQ(read->getRadiusText(Ranked(testCase.t)), testCase.text) << testCase.xml;
            continue;
        }
        EXPECT_EQ(read->getRadius(Ranked(testCase.t)), testCase.radius) << testCase.xml << " t=" << testCase.t;
        EXPECT_EQ(read->getDescription(Ranked(testCase.t)), testCase.text) << testCase.xml;
    }

    const Tile& centre = map.tile(4, 4);
    const ModifierParameters& none = ModifierParameters::getDefault();
    EXPECT_EQ(area(R"(<area affects="Tile"/>)")->getTiles(centre, none), std::vector<Tile*>{&map.tile(4, 4)});
    const auto ring = area(R"(<area affects="Tile" radius="1" excludeRadius="0"/>)");
    const std::vector<Tile*> neighbours = ring->getTiles(centre, none);
    EXPECT_EQ(neighbours.size(), 6u);
    EXPECT_TRUE(std::find(neighbours.begin(), neighbours.end(), &map.tile(4, 4)) == neighbours.end());
    EXPECT_FALSE(ring->contains(centre, centre, none));
    EXPECT_TRUE(ring->contains(*neighbours.front(), centre, none));
    const auto outer = area(R"(<area affects="Tile" radius="3" excludeRadius="1"/>)");
    for (const Tile* tile : outer->getTiles(centre, none)) {
        EXPECT_GE(tile->getDistance(centre), 2u);
        EXPECT_LE(tile->getDistance(centre), 3u);
    }
}

// Each affected thing gets the area's modifiers; the caller's condition parameters come back,
// also when a modifier fails in the middle.
TEST_F(AreaTest, ModifiersActOnWhatTheAreaAffects)
{
    Unit& near = map.addUnit(4, 4, *player, "Trooper");
    Unit& far = map.addUnit(7, 7, *player, "Trooper");
    near.setHitpoints(1.0);
    far.setHitpoints(1.0);
    const auto heal = area(R"(<area affects="Unit" radius="1"><modifiers><modifier><effects><hitpoints add="1"/></effects></modifier></modifiers></area>)");
    Ranked parameters(-1, player);
    const ConditionParameters* own = parameters.conditionParameters;
    heal->modify(map.tile(4, 5), parameters, nullptr);
    EXPECT_DOUBLE_EQ(near.getHitpoints(), 2.0);
    EXPECT_DOUBLE_EQ(far.getHitpoints(), 1.0);
    EXPECT_EQ(parameters.conditionParameters, own);

    const auto grant = area(R"(<area affects="Tile" radius="1"><modifiers><modifier><effects><addTrait name="Broken"/></effects></modifier></modifiers></area>)");
    Ranked nobody(-1);
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { grant->modify(map.tile(2, 2), nobody, nullptr); }),
                                      "Assertion \"modifierParameters.getSourcePlayer()\" failed."));
    EXPECT_EQ(nobody.conditionParameters, &UniversalConditionParameters::getInstance());
}

TEST_F(AreaTest, TargetsReadTheirRangesAndDescribeThem)
{
    const auto read = targets(R"(<beginTargets>
		<target rangeMin="2" rangeMax="4"><areas><area affects="Unit" radius="1"/></areas></target>
		<target rangeMax="-1"/>
		<target/>
		<selfTarget/>
	</beginTargets>)");
    ASSERT_EQ(read->getAll().size(), 4u);
    EXPECT_TRUE(read->isSelectable());
    const auto& all = read->getAll();
    EXPECT_EQ(all[0]->getRangeText(), "Range: 2 to 4 tiles");
    EXPECT_EQ(all[1]->getRangeMax(), Target::unbounded);
    EXPECT_EQ(all[1]->getRangeText(), "");
    EXPECT_EQ(all[2]->getRangeMax(), 1u);
    EXPECT_EQ(all[2]->getRangeText(), "Range: up to 1 tiles");
    EXPECT_EQ(all[3]->getRangeMax(), 0u);
    EXPECT_EQ(all[3]->getRangeText(), "Range: self");
    EXPECT_EQ(all[0]->getDescription(Ranked(-1)), "Range: 2 to 4 tiles<br/>Radius: 1 tile");
    EXPECT_EQ(read->getDescription(Ranked(-1)),
              "Range: 2 to 4 tiles<br/>Radius: 1 tile<br/><br/>Range: up to 1 tiles<br/>Range: self");

    EXPECT_FALSE(targets("<endTargets><selfTarget/></endTargets>")->isSelectable());
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { targets("<endTargets><area/></endTargets>"); }),
                                      "Invalid element \"area\"."));

    Unit& unit = map.addUnit(3, 3, *player, "Trooper");
    EXPECT_EQ(all[2]->getTile(unit), &map.tile(3, 3));
    EXPECT_EQ(all[3]->getTile(unit), &map.tile(3, 3));
}
