#include "Brennix/World/Type/Attribute/AttributeSet.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;

TEST(AttributeSetTest, OneWalkGivesEachKindTheFiguresOfItsOwnWalk)
{
    // A deposit (a multiplier among its yields) under a forest; a grove whose area feeds its
    // neighbours but not itself; plain ground beside the grove; bare ground.
    DataDirectory data;
    const auto world = TestMap::makeWorld(data);
    TestMap map(world->get(), 12, 10);
    map.addFeature(5, 5, "Deposit");
    map.addFeature(5, 5, "Forest");
    map.addFeature(6, 5, "Grove");
    map.addFeature(7, 5, "Plain");
    map.finish();
    const std::vector<AttributeKind> kinds = {AttributeKind::Production, AttributeKind::Food, AttributeKind::Ore,
                                              AttributeKind::Loyalty};
    for (const auto& [column, row] : {std::pair{5, 5}, {6, 5}, {7, 5}, {9, 8}}) {
        const Tile& tile = map.tile(column, row);
        AttributeSet set(kinds);
        tile.modify(set);
        ASSERT_EQ(set.size(), kinds.size());
        for (std::size_t index = 0; index < kinds.size(); ++index) {
            Attribute alone(kinds[index]);
            tile.modify(alone);
            const std::string where = tile.getCoordinatesText() + " " + attribute::getName(kinds[index]);
            EXPECT_EQ(set[index].getKind(), kinds[index]) << where;
            EXPECT_EQ(set[index].add, alone.add) << where;
            EXPECT_EQ(set[index].mult, alone.mult) << where;
            EXPECT_EQ(set[index].min, alone.min) << where;
            EXPECT_EQ(set[index].max, alone.max) << where;
            EXPECT_EQ(set[index].getValue(), alone.getValue()) << where;
        }
    }
    EXPECT_EQ(AttributeSet(kinds)[0].getValue(), 0.0) << "nothing folded in yet";
    EXPECT_EQ(map.tile(5, 5).getAttributeValue<attribute::Production>(), 1.25) << "the deposit's multiplier counts";
}

TEST(AttributeSetTest, KindsMustBeDistinctAndTakeTheSameShortcuts)
{
    // A yield and building slots: a tile's deposit alone gives yields, everything gives slots,
    // so one walk cannot serve both.
    const std::initializer_list<std::vector<AttributeKind>> refused = {
        {},
        {AttributeKind::Food, AttributeKind::BuildingSlots},
        {AttributeKind::Food, AttributeKind::Ore, AttributeKind::Food},
        {AttributeKind::Biomass, AttributeKind::Energy, AttributeKind::Food, AttributeKind::Influence,
         AttributeKind::Loyalty, AttributeKind::Ore, AttributeKind::Production, AttributeKind::Requisitions,
         AttributeKind::Research},
    };
    for (const std::vector<AttributeKind>& kinds : refused) {
        EXPECT_THROW({ const AttributeSet set(kinds); }, std::exception) << kinds.size() << " kinds";
    }
    // Every kind a site's yield asks for fits in one set.
    EXPECT_NO_THROW({
        const AttributeSet set(std::vector<AttributeKind>{AttributeKind::Energy, AttributeKind::Food, AttributeKind::Influence,
                                                          AttributeKind::Loyalty, AttributeKind::Ore, AttributeKind::Production,
                                                          AttributeKind::Requisitions, AttributeKind::Research});
    });
}
