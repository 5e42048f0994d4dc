#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Model/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <cstdint>

using brennix::world::readAttribute;
using brennix::world::readValue;

namespace {

boost::property_tree::ptree valueOf(const std::string& text) { return boost::property_tree::ptree(text); }

// The conversion error's text, or "" when the value reads.
template <typename T>
std::string failure(const std::string& text)
{
    try {
        readValue<T>(valueOf(text));
    } catch (const boost::property_tree::ptree_bad_data& error) {
        return error.what();
    }
    return "";
}

} // namespace

TEST(XMLValue, ReadsAsTheTreeDoesWithoutItsStreams)
{
    EXPECT_TRUE(readValue<bool>(valueOf("true")));
    EXPECT_TRUE(readValue<bool>(valueOf(" 1 ")));
    EXPECT_FALSE(readValue<bool>(valueOf("false")));
    EXPECT_FALSE(readValue<bool>(valueOf("0")));
    EXPECT_EQ(readValue<std::int32_t>(valueOf("+5")), 5);
    EXPECT_EQ(readValue<std::int32_t>(valueOf(" -7\t")), -7);
    EXPECT_EQ(readValue<std::uint32_t>(valueOf("4294967295")), 4294967295u);
    EXPECT_EQ(readValue<double>(valueOf("1.5e3")), 1500.0);
    EXPECT_EQ(readValue<float>(valueOf("0.25")), 0.25f);

    for (const std::string text : {"yes", "TRUE", "2", ""}) {
        EXPECT_EQ(failure<bool>(text), "conversion of data to type \"b\" failed") << text;
    }
    for (const std::string text : {"5x", "1.5", "2147483648", "+-3", ""}) {
        EXPECT_EQ(failure<std::int32_t>(text), "conversion of data to type \"i\" failed") << text;
    }
    EXPECT_EQ(failure<std::uint32_t>("-1"), "conversion of data to type \"j\" failed");
    for (const std::string text : {"inf", "nan", "1e999", "1,5"}) {
        EXPECT_EQ(failure<double>(text), "conversion of data to type \"d\" failed") << text;
    }

    const auto element = brennix::test::parseXML("<area radius=\"3\" excludeRadius=\"x\"/>").begin()->second;
    EXPECT_EQ(readAttribute<std::uint32_t>(element, "radius", 0), 3u);
    EXPECT_EQ(readAttribute<std::int32_t>(element, "excludeRadius", -1), -1);
    EXPECT_EQ(readAttribute<std::int32_t>(element, "radiusMax", -1), -1);
    EXPECT_EQ(readAttribute<std::uint32_t>(element, "radius"), 3u);
    EXPECT_THROW(readAttribute<std::uint32_t>(element, "shape"), boost::property_tree::ptree_bad_path);
}
