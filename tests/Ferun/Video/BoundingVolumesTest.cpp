#include "Ferun/Video/BoundingVolumes.h"

#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Packet.h"

#include "Support/LogCapture.h"

#include <boost/property_tree/ptree.hpp>
#include <gtest/gtest.h>

#include <cstring>

using ferun::core::Packet;
using ferun::core::Vector;
using ferun::video::BoundingVolumes;
using ferun::video::OrientedBoundingBox;

namespace {

void putVector(Packet& packet, const Vector& vector)
{
    packet.encode(vector.x);
    packet.encode(vector.y);
    packet.encode(vector.z);
    packet.encode(vector.w);
}

void putBox(Packet& packet, const std::string& name, const Vector& min, const Vector& max)
{
    packet.encode(name);
    putVector(packet, min);
    putVector(packet, max);
}

void putOrientedBox(Packet& packet, const std::string& name, float length, float width, float height)
{
    packet.encode(name);
    putVector(packet, Vector(1, 2, 3));
    putVector(packet, Vector(0, 0, 0, 1));
    packet.encode(length);
    packet.encode(width);
    packet.encode(height);
}

} // namespace

TEST(BoundingVolumes, DefaultSetWritesItsRecordAndReadsBack)
{
    BoundingVolumes defaults;
    Packet written;
    defaults.serialize(written);
    // One unnamed volume of each kind: a box with both corners (0, 0, 0, 1), an oriented box of
    // zero sizes at (0, 0, 0, 1) turned by the identity, a unit sphere at (0, 0, 0, 1).
    Packet expected;
    expected.encode(std::uint32_t(1));
    putBox(expected, "", Vector(0, 0, 0, 1), Vector(0, 0, 0, 1));
    expected.encode(std::uint32_t(1));
    expected.encode("");
    putVector(expected, Vector(0, 0, 0, 1));
    putVector(expected, Vector(0, 0, 0, 1));
    expected.encode(0.0f);
    expected.encode(0.0f);
    expected.encode(0.0f);
    expected.encode(std::uint32_t(1));
    expected.encode("");
    putVector(expected, Vector(0, 0, 0, 1));
    expected.encode(1.0f);
    EXPECT_EQ(written.getData(), expected.getData());

    BoundingVolumes read;
    read.deserialize(written);
    EXPECT_TRUE(written.isValid());
    EXPECT_EQ(written.getRemainingSize(), 0u);
    EXPECT_TRUE(read == defaults);
    EXPECT_TRUE(read.getAxisAlignedBoundingBoxIndices().empty());
}

TEST(BoundingVolumes, RecordsReplaceTheListsAndTheFirstNameWins)
{
    Packet record;
    record.encode(std::uint32_t(3));
    putBox(record, "Hull", Vector(-1, -2, -3), Vector(1, 2, 3));
    putBox(record, "", Vector(0, 0, 0), Vector(1, 1, 1));
    putBox(record, "Hull", Vector(5, 5, 5), Vector(6, 6, 6));
    record.encode(std::uint32_t(2));
    putOrientedBox(record, "Turret", 4, 5, 6);
    putOrientedBox(record, "Barrel", 7, 8, 9);
    record.encode(std::uint32_t(0));

    BoundingVolumes volumes;
    volumes.deserialize(record);
    ASSERT_TRUE(record.isValid());
    ASSERT_EQ(volumes.getAxisAlignedBoundingBoxes().size(), 3u);
    EXPECT_EQ(volumes.getAxisAlignedBoundingBoxes()[0].getMin(), Vector(-1, -2, -3));
    EXPECT_EQ(volumes.getAxisAlignedBoundingBoxes()[0].getMax(), Vector(1, 2, 3));
    EXPECT_EQ(volumes.getAxisAlignedBoundingBoxIndices(), (std::unordered_map<std::string, std::uint32_t>{{"Hull", 0}}));
    ASSERT_EQ(volumes.getOrientedBoundingBoxes().size(), 2u);
    EXPECT_EQ(volumes.getOrientedBoundingBoxes()[1].length, 7.0f);
    EXPECT_EQ(volumes.getOrientedBoundingBoxes()[1].width, 8.0f);
    EXPECT_EQ(volumes.getOrientedBoundingBoxes()[1].height, 9.0f);
    EXPECT_EQ(volumes.getOrientedBoundingBoxes()[1].position, Vector(1, 2, 3));
    EXPECT_EQ(volumes.getOrientedBoundingBoxIndices().at("Barrel"), 1u);
    EXPECT_TRUE(volumes.getBoundingSpheres().empty());

    // Written again, the set gives the same bytes.
    Packet again;
    volumes.serialize(again);
    EXPECT_EQ(again.getData(), record.getData());

    // Added oriented boxes follow the default one; a taken name keeps its first box.
    BoundingVolumes added;
    OrientedBoundingBox box;
    box.name = "Left";
    added.addOrientedBoundingBox(box);
    box.name = "Right";
    added.addOrientedBoundingBox(box);
    box.name = "Left";
    added.addOrientedBoundingBox(box);
    EXPECT_EQ(added.getOrientedBoundingBoxes().size(), 4u);
    EXPECT_EQ(added.getOrientedBoundingBoxIndices(),
              (std::unordered_map<std::string, std::uint32_t>{{"Left", 1}, {"Right", 2}}));
}

TEST(BoundingVolumes, DamagedRecordsLeaveTheSetAsItWas)
{
    ferun::test::LogCapture log;
    Packet good;
    good.encode(std::uint32_t(1));
    putBox(good, "Hull", Vector(-1, -1, -1), Vector(1, 1, 1));
    good.encode(std::uint32_t(0));
    good.encode(std::uint32_t(0));

    struct Case {
        const char* name;
        Packet record;
    };
    std::vector<Case> cases;
    // Cut anywhere.
    for (std::size_t size : {std::size_t(2), std::size_t(9), good.getSize() - 1}) {
        Packet cut;
        cut.getData().assign(good.getData().begin(), good.getData().begin() + static_cast<std::ptrdiff_t>(size));
        cases.push_back({"cut", std::move(cut)});
    }
    // A count the bytes left cannot hold: refused before a list is sized.
    Packet lying;
    lying.encode(std::uint32_t(0xFFFFFFFF));
    lying.encodeData(std::string(100, 'x').data(), 100);
    cases.push_back({"lying count", std::move(lying)});
    // More volumes of one kind than any model has, every one present.
    Packet many;
    many.encode(std::uint32_t(ferun::core::limits::maxBoundingVolumes + 1));
    for (std::uint32_t index = 0; index <= ferun::core::limits::maxBoundingVolumes; ++index) {
        putBox(many, "", Vector(), Vector());
    }
    many.encode(std::uint32_t(0));
    many.encode(std::uint32_t(0));
    cases.push_back({"too many", std::move(many)});
    // A name without its terminating zero.
    Packet name;
    name.encode(std::uint32_t(0));
    name.encode(std::uint32_t(1));
    name.encodeData(std::string(60, 'n').data(), 60);
    cases.push_back({"unterminated name", std::move(name)});

    for (Case& test : cases) {
        SCOPED_TRACE(test.name);
        BoundingVolumes volumes;
        volumes.addOrientedBoundingBox(OrientedBoundingBox());
        const BoundingVolumes before = volumes;
        volumes.deserialize(test.record);
        EXPECT_FALSE(test.record.isValid());
        EXPECT_TRUE(volumes == before);
    }
}
